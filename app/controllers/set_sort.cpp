#include "controllers/set_sort.h"

#include "helpers/store_helper.h"

#include <algorithm>

SetSort::SetSort(QString keySetting, QString reverseSetting)
    : m_keySetting(std::move(keySetting))
    , m_reverseSetting(std::move(reverseSetting))
    , m_key(storage().read<QString>(m_keySetting, QStringLiteral("date")))
    , m_reverse(storage().read<bool>(m_reverseSetting, true))
{
}

void SetSort::sortTo(QList<SetModel> &sets, const QString &key, bool flip)
{
    if (key == m_key && flip)
        m_reverse = !m_reverse;
    storage().save(m_keySetting, key);
    storage().save(m_reverseSetting, m_reverse);
    m_key = key;
    sort(sets, m_key, m_reverse);
}

void SetSort::sort(QList<SetModel> &sets, const QString &key, bool reverse)
{
    auto ordered = [reverse](const auto &a, const auto &b) { return reverse ? b < a : a < b; };
    if (key == QLatin1String("title")) {
        std::stable_sort(sets.begin(), sets.end(),
                         [&](const SetModel &a, const SetModel &b) { return ordered(a.title, b.title); });
    } else if (key == QLatin1String("date")) {
        std::stable_sort(sets.begin(), sets.end(), [&](const SetModel &a, const SetModel &b) {
            const auto ta = a.createdAt();
            const auto tb = b.createdAt();
            if (!ta || !tb)
                return ta.has_value() && !tb.has_value();
            return ordered(*ta, *tb);
        });
    } else if (key == QLatin1String("words")) {
        std::stable_sort(sets.begin(), sets.end(),
                         [&](const SetModel &a, const SetModel &b) { return ordered(a.wordsCount, b.wordsCount); });
    } else if (key == QLatin1String("process")) {
        std::stable_sort(sets.begin(), sets.end(), [&](const SetModel &a, const SetModel &b) {
            return ordered(a.flashcardPercentage, b.flashcardPercentage);
        });
    }
}
