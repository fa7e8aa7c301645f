#pragma once

#include "app_global.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class PreferencesService;

// The local settings of the learner. One process-wide instance, storage().
//
// Plain keys live in the host's PreferencesService (channel
// Channels::preferences); with no service registered they are kept in memory
// only (with a warning). Secret keys ("firebase_auth_token", "session_token")
// never go there: they are kept in protected credential storage (QtKeychain,
// service "vocaby"), or, when no Secret Service is reachable or
// VOCABY_SECRET_STORE=file is set, in an owner-only (0600) file under the XDG
// data folder. Secret values are never logged.
//
// init() loads everything (secrets included) once; after it every read is
// synchronous. A read before init returns the default. save and remove
// complete asynchronously; their callbacks run on the event loop.
class APP_EXPORT StoreHelper : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void()>;
    using Written = std::function<void(bool ok)>;
    enum class SecretBackend { Undecided, Keychain, File };

    explicit StoreHelper(QObject *parent = nullptr);
    ~StoreHelper() override;

    static bool isSecretKey(const QString &key);
    static QStringList secretKeys();
    // Owner-only file that holds the secrets when no keychain is reachable.
    static QString secretFilePath();

    bool isLoaded() const { return m_loaded; }
    // Loads the preferences and the secrets if not yet loaded; done runs when
    // they are (also when init had already completed).
    void init(Done done = {});

    // Typed reads; the default when not loaded, absent or not of that kind.
    QString readString(const QString &key, const QString &fallback = QString()) const;
    bool readBool(const QString &key, bool fallback = false) const;
    int readInt(const QString &key, int fallback = 0) const;
    double readDouble(const QString &key, double fallback = 0.0) const;
    QStringList readStringList(const QString &key, const QStringList &fallback = {}) const;
    template<typename T>
    T read(const QString &key, const T &fallback) const;

    // Texts are stored as texts, booleans as booleans, anything else as its
    // text form (the integer 5 is stored as "5"). done(ok) runs once written.
    void save(const QString &key, const QVariant &value, Written done = {});
    void remove(const QString &key, Written done = {});
    // Several writes one after the other, in the order given; done(ok) runs
    // once the last is written, ok when every one was.
    void saveAll(const QList<std::pair<QString, QVariant>> &values, Written done = {});
    void removeAll(const QStringList &keys, Written done = {});

    SecretBackend secretBackend() const { return m_backend; }

signals:
    void loaded();

private:
    QVariant rawValue(const QString &key) const;
    void loadPlain();
    void decideBackend();
    void useFileBackend(const QString &reason);
    void loadSecretFile();
    bool writeSecretFile();
    void writeSecret(const QString &key, const QString *value, Written done);
    void finishInit();
    static void later(QObject *context, Written done, bool ok);

    bool m_loaded = false;
    bool m_loading = false;
    bool m_warnedMemoryOnly = false;
    QList<Done> m_waiting;
    QPointer<PreferencesService> m_service;
    QVariantMap m_values;
    QHash<QString, QString> m_secrets;
    SecretBackend m_backend = SecretBackend::Undecided;
};

// Any kind other than the five below reads as the default.
template<typename T>
inline T StoreHelper::read(const QString &, const T &fallback) const
{
    return fallback;
}

template<>
inline QString StoreHelper::read<QString>(const QString &key, const QString &fallback) const
{
    return readString(key, fallback);
}
template<>
inline bool StoreHelper::read<bool>(const QString &key, const bool &fallback) const
{
    return readBool(key, fallback);
}
template<>
inline int StoreHelper::read<int>(const QString &key, const int &fallback) const
{
    return readInt(key, fallback);
}
template<>
inline double StoreHelper::read<double>(const QString &key, const double &fallback) const
{
    return readDouble(key, fallback);
}
template<>
inline QStringList StoreHelper::read<QStringList>(const QString &key, const QStringList &fallback) const
{
    return readStringList(key, fallback);
}

// The process-wide store, created on first use and kept for the whole run.
APP_EXPORT StoreHelper &storage();
