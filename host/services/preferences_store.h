#pragma once

#include "platform/preferences_service.h"

// The learner's preferences in one JSON object file, by default
// $XDG_CONFIG_HOME/vocaby/preferences.json. Values are texts or booleans.
// Every change rewrites the file atomically (QSaveFile), so a crash while
// saving leaves the previous file. A file that cannot be read as a JSON
// object is moved aside to "<file>.broken" and the store starts empty.
class PreferencesStore : public PreferencesService
{
    Q_OBJECT
public:
    explicit PreferencesStore(QObject *parent = nullptr);
    PreferencesStore(const QString &filePath, QObject *parent = nullptr);

    QVariantMap load() override;
    bool setValue(const QString &key, const QVariant &value) override;
    bool remove(const QString &key) override;

    QString filePath() const { return m_path; }
    static QString defaultFilePath();

private:
    void ensureLoaded();
    bool write(const QVariantMap &values);

    QString m_path;
    QVariantMap m_values;
    bool m_loaded = false;
};
