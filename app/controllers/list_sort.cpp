/*
 * Reads a screen's stored sort key and direction once, at construction, and writes both back on
 * every choice, so the screen reopens with them.
 */
#include "controllers/list_sort.h"

#include "helpers/store_helper.h"

SortChoice::SortChoice(QString keySetting, QString reverseSetting)
    : m_keySetting(std::move(keySetting))
    , m_reverseSetting(std::move(reverseSetting))
    , m_key(storage().read<QString>(m_keySetting, QStringLiteral("date")))
    , m_reverse(storage().read<bool>(m_reverseSetting, true))
{}

void SortChoice::choose(const QString &key, bool flip)
{
    // Example: key "date" descending, choose("date", true) makes it ascending; choose("name",
    // true) keeps it descending.
    if (key == m_key && flip)
        m_reverse = !m_reverse;
    storage().save(m_keySetting, key);
    storage().save(m_reverseSetting, m_reverse);
    m_key = key;
}
