#pragma once

#include "platform/preferences_service.h"

#include <QVariantMap>

// A PreferencesService that keeps its entries in memory, for tests of code
// that reads and writes settings. Register it under Channels::preferences.
class MemoryPreferencesService : public PreferencesService
{
    Q_OBJECT
public:
    using PreferencesService::PreferencesService;

    QVariantMap load() override { return m_values; }
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;

    // What a real store would hold on disk.
    QVariantMap values() const { return m_values; }
    void setValues(const QVariantMap &values) { m_values = values; }
    // Number of setValue and remove calls that reached the service.
    int writes() const { return m_writes; }

private:
    QVariantMap m_values;
    int m_writes = 0;
};
