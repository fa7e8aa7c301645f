/*
 * Merges settings in layers into one hash, the bundled resource file first and then the user's
 * file, where later keys replace earlier ones. value() checks overrides and VOCABY_ environment
 * variables before that hash. Service addresses come from [services], or else from the root of
 * server/base_url, from which a trailing "api" segment is removed; pushUrl turns that root into a
 * WebSocket address.
 */
#include "config/app_config.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcConfig, "vocaby.config")

AppConfig &AppConfig::instance()
{
    // A function-local static is built on first use, and its constructor loads the files.
    static AppConfig config;
    return config;
}

AppConfig::AppConfig()
{
    reload();
}

void AppConfig::reload()
{
    // Clearing first keeps a key that has since been removed from a file from lingering.
    m_values.clear();
    loadFile(QStringLiteral(":/assets/config/vocaby.conf"));
    // The user's file loads second, so its keys replace the bundled ones.
    loadFile(userConfigPath());
}

QString AppConfig::userConfigPath() const
{
    const QString explicitPath = qEnvironmentVariable("VOCABY_CONFIG");
    if (!explicitPath.isEmpty())
        return explicitPath;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vocaby/vocaby.conf");
}

void AppConfig::loadFile(const QString &path)
{
    // A missing file is skipped silently; only a file that exists but cannot be read is logged.
    if (!QFile::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(lcConfig) << "cannot read settings file" << path;
        return;
    }
    // allKeys gives nested keys as "group/key", the form value() is asked for.
    for (const QString &key : file.allKeys())
        m_values.insert(key, file.value(key).toString());
}

QString AppConfig::value(const QString &key, const QString &fallback) const
{
    // Lookup order: override, environment, file values, then fallback.
    if (auto it = m_overrides.constFind(key); it != m_overrides.constEnd())
        return *it;
    // Example: "server/base_url" becomes VOCABY_SERVER_BASE_URL. Only isSet is checked, so a
    // variable that is set but empty still wins.
    QString envName = QStringLiteral("VOCABY_") + key.toUpper();
    envName.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (qEnvironmentVariableIsSet(envName.toLatin1().constData()))
        return qEnvironmentVariable(envName.toLatin1().constData());
    return m_values.value(key, fallback);
}

void AppConfig::override(const QString &key, const QString &value)
{
    m_overrides.insert(key, value);
}

void AppConfig::clearOverrides()
{
    m_overrides.clear();
}

QString AppConfig::expandHome(const QString &path)
{
    // Only a leading "~/" is expanded, and mid(1) keeps its slash: "~/t" becomes the home path
    // plus "/t". A lone "~" stays as it is.
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString AppConfig::serverBaseUrl() const
{
    return value(QStringLiteral("server/base_url"));
}

QString AppConfig::clientToken() const
{
    // A token given in the settings wins; the file is read only when that value is empty after
    // trimming.
    const QString token = value(QStringLiteral("server/client_token")).trimmed();
    if (!token.isEmpty())
        return token;
    QString path = expandHome(value(QStringLiteral("server/client_token_file")));
    if (path.isEmpty())
        path = localServerTokenFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig) << "no client token: set server/client_token or start a local vocaby-server";
        return QString();
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString AppConfig::localServerTokenFile()
{
    // vocaby-server's own default data folder: $XDG_DATA_HOME/vocaby-server.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/vocaby-server/client-token");
}

QUrl AppConfig::serverRoot() const
{
    QUrl root(serverBaseUrl().trimmed());
    // A URL without a host gives an empty QUrl, which leaves every derived service address empty.
    if (!root.isValid() || root.host().isEmpty())
        return QUrl();
    QString path = root.path();
    // Example: "/v1/api/" loses 4 characters and "/v1/api" loses 3, and both end as "/v1/".
    if (path.endsWith(QStringLiteral("/api/")))
        path.chop(4);
    else if (path.endsWith(QStringLiteral("/api")))
        path.chop(3);
    // The path always ends in "/", so a service path such as "privacy" can simply be appended.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    root.setPath(path);
    // Query, fragment and user info are dropped so that they do not sit between the root and an
    // appended path.
    return root.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QString AppConfig::configuredService(const QString &key) const
{
    return value(QStringLiteral("services/") + key).trimmed();
}

QString AppConfig::serviceUrl(const QString &key, const QString &path) const
{
    const QString configured = configuredService(key);
    if (!configured.isEmpty())
        return configured;
    const QUrl root = serverRoot();
    // With no usable root the result is an empty string, not a bare path.
    return root.isEmpty() ? QString() : root.toString() + path;
}

QString AppConfig::dictionaryUrl() const
{
    // An empty path makes the fallback the server root itself.
    return serviceUrl(QStringLiteral("dictionary_url"), QString());
}
QString AppConfig::imageSearchUrl() const
{
    return serviceUrl(QStringLiteral("image_search_url"), QString());
}
QString AppConfig::privacyUrl() const
{
    return serviceUrl(QStringLiteral("privacy_url"), QStringLiteral("privacy"));
}
QString AppConfig::serverIconUrl() const
{
    return serviceUrl(QStringLiteral("server_icon_url"), QStringLiteral("icon.png"));
}

QString AppConfig::pushUrl() const
{
    const QString configured = configuredService(QStringLiteral("push_url"));
    if (!configured.isEmpty())
        return configured;
    // vocaby-server listens for the push channel on its own port + 1; a server
    // reached on the scheme's port sits behind a proxy that passes /push on.
    QUrl push = serverRoot();
    if (push.isEmpty())
        return QString();
    // https maps to wss; every other scheme maps to ws.
    push.setScheme(push.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    if (push.port() != -1) {
        push.setPort(push.port() + 1);
        push.setPath(QStringLiteral("/push"));
    } else {
        push.setPath(push.path() + QStringLiteral("push"));
    }
    return push.toString();
}
