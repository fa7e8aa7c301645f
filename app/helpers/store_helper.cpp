/*
 * Keeps settings in memory after one load and writes them through to a preferences service, or,
 * for the two secret keys, to QtKeychain or an owner-only JSON file. init loads the plain values
 * and picks the secret backend once. It completes only after every secret has been read, holding
 * callers' callbacks until then. save and remove made before the load queue themselves behind
 * init; afterwards they update the in-memory copy at once and report through a Written callback. A
 * keychain error at load or write switches the backend to the file for the rest of the run.
 */
#include "helpers/store_helper.h"

#include "platform/channels.h"
#include "platform/preferences_service.h"
#include "platform/service_registry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcStore, "vocaby.store")

namespace {
const QString keychainService = QStringLiteral("vocaby");
// Well-known D-Bus name of the freedesktop Secret Service.
const QString secretsService = QStringLiteral("org.freedesktop.secrets");

// The text form of a value that is neither a text nor a boolean.
QString textForm(const QVariant &value)
{
    // Lists become a JSON array of each item's text, so QStringList{"a","b"} is saved as
    // ["a","b"], which readStringList parses back. Anything else takes QVariant's own text form.
    if (value.metaType().id() == QMetaType::QStringList || value.metaType().id() == QMetaType::QVariantList) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const QVariant &item : value.toList())
            list.push_back(item.toString().toStdString());
        return QString::fromStdString(list.dump());
    }
    return value.toString();
}

bool secretServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Counted as reachable when registered now, or activatable so the bus can start it on demand;
    // a failed activatable query counts as unreachable.
    if (bus.interface()->isServiceRegistered(secretsService))
        return true;
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(secretsService);
}
} // namespace

StoreHelper &storage()
{
    // Lives for the whole run; never destroyed, so no exit-order troubles.
    static StoreHelper *store = new StoreHelper;
    return *store;
}

StoreHelper::StoreHelper(QObject *parent)
    : QObject(parent)
{}

StoreHelper::~StoreHelper() = default;

QStringList StoreHelper::secretKeys()
{
    return {QStringLiteral("firebase_auth_token"), QStringLiteral("session_token")};
}

bool StoreHelper::isSecretKey(const QString &key)
{
    return secretKeys().contains(key);
}

QString StoreHelper::secretFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/vocaby/secrets.json");
}

void StoreHelper::init(Done done)
{
    // Already loaded: done is still queued on the event loop, so it never runs inside this call.
    if (m_loaded) {
        if (done)
            QTimer::singleShot(0, this, done);
        return;
    }
    // Queued before the m_loading check, so every caller during a load is called once when that
    // load finishes.
    if (done)
        m_waiting.append(std::move(done));
    if (m_loading)
        return;
    m_loading = true;
    loadPlain();
    decideBackend();
    // The file is read synchronously, so on this path the queued callbacks run before init
    // returns.
    if (m_backend == SecretBackend::File) {
        loadSecretFile();
        finishInit();
        return;
    }

    // Keychain: read every secret before init completes, so reads stay synchronous.
    auto remaining = std::make_shared<int>(int(secretKeys().size()));
    for (const QString &key : secretKeys()) {
        auto *job = new QKeychain::ReadPasswordJob(keychainService, this);
        // Each job deletes itself after finished. With the insecure fallback off, QtKeychain does
        // not fall back to unprotected storage.
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(key);
        connect(job, &QKeychain::Job::finished, this, [this, job, key, remaining] {
            // A missing entry is not an error. Any other error switches to the file once; secrets
            // already read from the keychain stay, and the file's values, if any, replace the same
            // keys.
            if (job->error() == QKeychain::NoError)
                m_secrets.insert(key, job->textData());
            else if (job->error() != QKeychain::EntryNotFound && m_backend == SecretBackend::Keychain)
                useFileBackend(job->errorString());
            if (--*remaining == 0) {
                if (m_backend == SecretBackend::File)
                    loadSecretFile();
                finishInit();
            }
        });
        job->start();
    }
}

void StoreHelper::finishInit()
{
    m_loaded = true;
    m_loading = false;
    // Swapped out before anything runs, so a callback that calls init or save sees m_loaded true
    // and a fresh list. loaded is emitted before the callbacks.
    const QList<Done> waiting = std::exchange(m_waiting, {});
    emit loaded();
    for (const Done &done : waiting)
        done();
}

void StoreHelper::loadPlain()
{
    m_service = ServiceRegistry::instance().get<PreferencesService>(Channels::preferences);
    // m_values is replaced only when a service exists; without one it starts empty and the warning
    // is given once.
    if (m_service) {
        m_values = m_service->load();
    } else if (!m_warnedMemoryOnly) {
        m_warnedMemoryOnly = true;
        qCWarning(lcStore) << "no preferences service: settings are kept in memory only";
    }
}

void StoreHelper::decideBackend()
{
    // Decided once; later calls keep the first choice.
    if (m_backend != SecretBackend::Undecided)
        return;
    if (qEnvironmentVariable("VOCABY_SECRET_STORE") == QLatin1String("file")) {
        m_backend = SecretBackend::File;
        qCInfo(lcStore) << "secrets kept in the owner-only file" << secretFilePath();
        return;
    }
    m_backend = SecretBackend::Keychain;
    if (!secretServiceReachable())
        useFileBackend(QStringLiteral("no Secret Service on the session bus"));
}

void StoreHelper::useFileBackend(const QString &reason)
{
    // Only the first switch logs, with the reason and the path, never a value.
    if (m_backend == SecretBackend::File)
        return;
    m_backend = SecretBackend::File;
    qCWarning(lcStore).noquote() << "protected credential storage unavailable (" + reason
            + "); secrets kept in the owner-only file"
                                 << secretFilePath();
}

void StoreHelper::loadSecretFile()
{
    QFile file(secretFilePath());
    // A missing file just means no secrets yet, with no warning.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "cannot read the secret file" << file.fileName();
        return;
    }
    // Parsed without exceptions: malformed text yields a discarded value, which is not an object
    // and is ignored. Members that are not strings are skipped.
    const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object()) {
        qCWarning(lcStore) << "the secret file is not a JSON object; ignored";
        return;
    }
    for (const auto &[key, value] : json.items()) {
        if (value.is_string())
            m_secrets.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
}

bool StoreHelper::writeSecretFile()
{
    const QString path = secretFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is reset to owner-only (0700) on every write; any failing step returns false.
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFile::exists(path)) {
        // Created empty and owner-only first: QSaveFile keeps the permissions
        // of an existing file, so the secret never sits in a wider file.
        QFile create(path);
        if (!create.open(QIODevice::WriteOnly))
            return false;
        create.setPermissions(ownerOnly);
        create.close();
    }
    // Only keys from secretKeys() are written, whatever else m_secrets holds; a removed secret is
    // simply left out.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const QString &key : secretKeys()) {
        if (m_secrets.contains(key))
            json[key.toStdString()] = m_secrets.value(key).toStdString();
    }
    // QSaveFile writes a temporary file and renames it over the target on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = json.dump();
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
        return false;
    // Permissions are set again after the rename, and their result is the result of the whole
    // write.
    return QFile::setPermissions(path, ownerOnly);
}

void StoreHelper::later(QObject *context, Written done, bool ok)
{
    // Deferred even when the result is already known, so done never runs inside the save or remove
    // call. If context is destroyed first, Qt drops the call.
    if (done)
        QTimer::singleShot(0, context, [done = std::move(done), ok] { done(ok); });
}

void StoreHelper::writeSecret(const QString &key, const QString *value, Written done)
{
    // The in-memory copy changes first, so reads return the new value even when the write below
    // fails.
    if (value)
        m_secrets.insert(key, *value);
    else
        m_secrets.remove(key);

    // The whole file is rewritten from every secret in memory, not only this key.
    if (m_backend != SecretBackend::Keychain) {
        const bool ok = writeSecretFile();
        if (!ok)
            qCWarning(lcStore) << "cannot write the secret file for" << key;
        later(this, std::move(done), ok);
        return;
    }

    QKeychain::Job *job;
    if (value) {
        auto *write = new QKeychain::WritePasswordJob(keychainService, this);
        write->setTextData(*value);
        job = write;
    } else {
        job = new QKeychain::DeletePasswordJob(keychainService, this);
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, job, key, done = std::move(done)] {
        const auto error = job->error();
        // Deleting an entry that was never stored counts as success. done runs directly here,
        // since this handler already runs from the event loop.
        if (error == QKeychain::NoError || (error == QKeychain::EntryNotFound)) {
            if (done)
                done(true);
            return;
        }
        // The keychain went away: keep the secret in the owner-only file.
        useFileBackend(job->errorString());
        const bool ok = writeSecretFile();
        if (!ok)
            qCWarning(lcStore) << "cannot write the secret file for" << key;
        if (done)
            done(ok);
    });
    job->start();
}

QVariant StoreHelper::rawValue(const QString &key) const
{
    // Before the load every key reads as invalid, so each typed read returns its fallback.
    if (!m_loaded)
        return {};
    if (isSecretKey(key)) {
        const auto it = m_secrets.constFind(key);
        return it == m_secrets.constEnd() ? QVariant() : QVariant(*it);
    }
    return m_values.value(key);
}

QString StoreHelper::readString(const QString &key, const QString &fallback) const
{
    const QVariant value = rawValue(key);
    // Numbers and booleans are converted, so true reads as "true" and 5 as "5"; lists and absent
    // keys give the fallback.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toString();
    default:
        return fallback;
    }
}

bool StoreHelper::readBool(const QString &key, bool fallback) const
{
    const QVariant value = rawValue(key);
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    // Only the exact texts "true" and "false" count; "1" or "True" gives the fallback.
    if (value.metaType().id() == QMetaType::QString) {
        if (value.toString() == QLatin1String("true"))
            return true;
        if (value.toString() == QLatin1String("false"))
            return false;
    }
    return fallback;
}

int StoreHelper::readInt(const QString &key, int fallback) const
{
    const QVariant value = rawValue(key);
    bool ok = false;
    int result = 0;
    // A LongLong outside int range fails toInt and gives the fallback, and a Double is not
    // accepted. Text must be a whole number: "5" reads as 5, "5.0" as the fallback.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        result = value.toInt(&ok);
        break;
    case QMetaType::QString:
        result = value.toString().toInt(&ok);
        break;
    default:
        break;
    }
    return ok ? result : fallback;
}

double StoreHelper::readDouble(const QString &key, double fallback) const
{
    const QVariant value = rawValue(key);
    bool ok = false;
    double result = 0;
    // Integers, doubles and text such as "2.5" are read; booleans give the fallback.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        result = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        result = value.toString().toDouble(&ok);
        break;
    default:
        break;
    }
    return ok ? result : fallback;
}

QStringList StoreHelper::readStringList(const QString &key, const QStringList &fallback) const
{
    const QVariant value = rawValue(key);
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList();
    if (value.metaType().id() == QMetaType::QVariantList)
        return value.toStringList();
    // Text "[]" gives an empty list, not the fallback; one item that is not text, as in ["a",1],
    // makes the whole read fall back.
    if (value.metaType().id() != QMetaType::QString)
        return fallback;
    // Lists are saved in their text form: a JSON array of texts.
    const auto json = nlohmann::ordered_json::parse(value.toString().toStdString(), nullptr, false);
    if (!json.is_array())
        return fallback;
    QStringList result;
    for (const auto &item : json) {
        if (!item.is_string())
            return fallback;
        result.append(QString::fromStdString(item.get<std::string>()));
    }
    return result;
}

void StoreHelper::save(const QString &key, const QVariant &value, Written done)
{
    if (!m_loaded) {
        // Before the load the call is replayed once init completes, with key and value copied into
        // the callback.
        init([this, key, value, done = std::move(done)]() mutable { save(key, value, std::move(done)); });
        return;
    }
    QVariant stored;
    // Text and booleans keep their type; a list becomes its JSON text.
    if (value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::Bool)
        stored = value;
    else
        stored = textForm(value);

    if (isSecretKey(key)) {
        const QString text = stored.toString();
        writeSecret(key, &text, std::move(done));
        return;
    }
    // Updated before the service write, so reads see the value even when that write fails. With no
    // service the value lives only in memory and the save reports success.
    m_values.insert(key, stored);
    bool ok = true;
    if (m_service)
        ok = m_service->setValue(key, stored);
    if (!ok)
        qCWarning(lcStore) << "cannot store" << key;
    later(this, std::move(done), ok);
}

void StoreHelper::saveAll(const QList<std::pair<QString, QVariant>> &values, Written done)
{
    if (values.isEmpty()) {
        later(this, std::move(done), true);
        return;
    }
    // Each write starts in the previous one's callback, so the writes run strictly in order. A
    // failure does not stop the rest; it only makes the final ok false. Example: [a,b] saves a,
    // then b, then saveAll([]) reports true later, and done gets okA && okB.
    const QList<std::pair<QString, QVariant>> rest = values.mid(1);
    save(values.first().first, values.first().second, [this, rest, done = std::move(done)](bool ok) mutable {
        saveAll(rest, [ok, done = std::move(done)](bool restOk) {
            if (done)
                done(ok && restOk);
        });
    });
}

void StoreHelper::removeAll(const QStringList &keys, Written done)
{
    if (keys.isEmpty()) {
        later(this, std::move(done), true);
        return;
    }
    const QStringList rest = keys.mid(1);
    // Chained the same way as saveAll, one remove after another.
    remove(keys.first(), [this, rest, done = std::move(done)](bool ok) mutable {
        removeAll(rest, [ok, done = std::move(done)](bool restOk) {
            if (done)
                done(ok && restOk);
        });
    });
}

void StoreHelper::remove(const QString &key, Written done)
{
    if (!m_loaded) {
        // Before the load the removal is replayed once init completes.
        init([this, key, done = std::move(done)]() mutable { remove(key, std::move(done)); });
        return;
    }
    if (isSecretKey(key)) {
        writeSecret(key, nullptr, std::move(done));
        return;
    }
    // Memory is updated first, as in save; with no service the removal reports success.
    m_values.remove(key);
    bool ok = true;
    if (m_service)
        ok = m_service->remove(key);
    later(this, std::move(done), ok);
}
