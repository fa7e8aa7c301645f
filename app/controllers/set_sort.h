#pragma once

#include "app_global.h"
#include "controllers/list_sort.h"
#include "models/set_model.h"

#include <QList>
#include <QString>

// The sort choice of a set list and its orders: "title" (UTF-16 code units,
// case-sensitive), "date" (creation time of the id), "words" (wordsCount),
// "process" (flashcardPercentage); any other key keeps the order. Descending
// when reverse is true. Sets whose id gives no creation time come last under
// "date" in both directions. The choice is kept in the settings store under
// two keys of the owning screen (defaults "date" and true).
class APP_EXPORT SetSort
{
public:
    SetSort(QString keySetting, QString reverseSetting);

    QString key() const { return m_choice.key(); }
    bool reverse() const { return m_choice.reverse(); }

    // Choosing the current key again with flip inverts the direction; the
    // choice is stored, then sets are sorted in place.
    void sortTo(QList<SetModel> &sets, const QString &key, bool flip);

    static void sort(QList<SetModel> &sets, const QString &key, bool reverse);

private:
    SortChoice m_choice;
};
