#pragma once

#include "app_global.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// The sort choice of a list screen, kept in the settings store under two keys
// of the screen (defaults "date" and true, i.e. newest first), and the orders
// the screens share.
class APP_EXPORT SortChoice
{
public:
    SortChoice(QString keySetting, QString reverseSetting);

    QString key() const { return m_key; }
    bool reverse() const { return m_reverse; }

    // Choosing the current key again with flip inverts the direction (another
    // key keeps it); the choice is stored.
    void choose(const QString &key, bool flip);

private:
    QString m_keySetting;
    QString m_reverseSetting;
    QString m_key;
    bool m_reverse;
};

namespace ListSort {

// Orders by the value that field gives (texts by their UTF-16 code units, a
// prefix first); descending when reverse is true.
template<typename T, typename Field>
void byField(QList<T> &list, bool reverse, Field field)
{
    std::stable_sort(list.begin(), list.end(), [&](const T &a, const T &b) {
        return reverse ? field(b) < field(a) : field(a) < field(b);
    });
}

// Orders by T::createdAt() (the creation time of the id); records whose id
// gives none come last in both directions.
template<typename T>
void byCreation(QList<T> &list, bool reverse)
{
    std::stable_sort(list.begin(), list.end(), [reverse](const T &a, const T &b) {
        const std::optional<qint64> ta = a.createdAt();
        const std::optional<qint64> tb = b.createdAt();
        if (!ta || !tb)
            return ta.has_value() && !tb.has_value();
        return reverse ? *tb < *ta : *ta < *tb;
    });
}

} // namespace ListSort
