#include "support/memory_preferences_service.h"

bool MemoryPreferencesService::setValue(const QString &key, const QVariant &value)
{
    ++m_writes;
    m_values.insert(key, value);
    return true;
}

bool MemoryPreferencesService::remove(const QString &key)
{
    ++m_writes;
    m_values.remove(key);
    return true;
}
