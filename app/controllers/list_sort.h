#pragma once

#include "app_global.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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
    std::stable_sort(list.begin(), list.end(),
                     [&](const T &a, const T &b) { return reverse ? field(b) < field(a) : field(a) < field(b); });
}

// Orders by T::createdAt() (the creation time of the id); records whose id
// gives none come last in both directions. Each record's time is read once,
// not at every comparison.
template<typename T>
void byCreation(QList<T> &list, bool reverse)
{
    std::vector<std::pair<std::optional<qint64>, qsizetype>> keys;
    keys.reserve(std::size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.emplace_back(list.at(i).createdAt(), i);
    std::stable_sort(keys.begin(), keys.end(), [reverse](const auto &a, const auto &b) {
        if (!a.first || !b.first)
            return a.first.has_value() && !b.first.has_value();
        return reverse ? *b.first < *a.first : *a.first < *b.first;
    });
    QList<T> sorted;
    sorted.reserve(list.size());
    for (const auto &key : keys)
        sorted.append(std::move(list[key.second]));
    list = std::move(sorted);
}

} // namespace ListSort
