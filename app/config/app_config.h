#pragma once

#include "app_global.h"

#include <QHash>
#include <QString>
#include <QUrl>

// Deployment settings: the file that ships with the program, then the user's
// vocaby.conf, then VOCABY_<GROUP>_<KEY> environment variables, each layer
// overriding the one before. Keys are written "group/key".
class APP_EXPORT AppConfig
{
public:
    static AppConfig &instance();

    QString value(const QString &key, const QString &fallback = QString()) const;
    void reload();
    // For tests and the host's command line: a value that beats every layer.
    void override(const QString &key, const QString &value);
    void clearOverrides();

    QString serverBaseUrl() const;
    QString clientToken() const;
    // The services: each as set in [services], or, when left empty, the one the
    // server of base_url offers itself (see vocaby.conf).
    QString dictionaryUrl() const;
    QString imageSearchUrl() const;
    QString privacyUrl() const;
    QString serverIconUrl() const;
    QString pushUrl() const;
    // The user's own settings file (may not exist yet).
    QString userConfigPath() const;

private:
    AppConfig();
    void loadFile(const QString &path);
    static QString expandHome(const QString &path);
    // The token file a personal vocaby-server started without --data-dir
    // writes (a menu start, the systemd user unit, `make run`).
    static QString localServerTokenFile();
    // [services] `key`, else `path` below the server's root (base_url without
    // its trailing "api/").
    QString serviceUrl(const QString &key, const QString &path) const;
    QString configuredService(const QString &key) const;
    QUrl serverRoot() const;

    QHash<QString, QString> m_values;
    QHash<QString, QString> m_overrides;
};
