/*
 * Keeps text and boolean preferences in memory and in one JSON file, which is read lazily on the
 * first load, set or remove. Each change is applied to a copy of the map and written first. The
 * copy replaces the in-memory values only after the file has been committed, so a failed write
 * leaves them as they were.
 */
#include "services/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcPreferences, "vocaby.preferences")

PreferencesStore::PreferencesStore(QObject *parent)
    : PreferencesStore(defaultFilePath(), parent)
{}

PreferencesStore::PreferencesStore(const QString &filePath, QObject *parent)
    : PreferencesService(parent)
    , m_path(filePath)
{}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vocaby/preferences.json");
}

// Only QString and bool variants pass; an int or a QByteArray value is refused even though it
// could be turned into text.
static bool isStorable(const QVariant &value)
{
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::Bool;
}

void PreferencesStore::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before reading, so a missing, unreadable or broken file is not tried again on every
    // call; the store then stays empty until a change is written.
    m_loaded = true;
    m_values.clear();

    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcPreferences) << "cannot read" << m_path << file.errorString();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();

    // Both invalid JSON and valid JSON that is not an object, such as an array, count as broken.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString aside = m_path + QStringLiteral(".broken");
        // An earlier .broken copy is removed first so the rename can take its name; if the rename
        // still fails, the file stays in place and the next successful change overwrites it.
        QFile::remove(aside);
        const bool moved = QFile::rename(m_path, aside);
        qCWarning(lcPreferences).noquote()
            << "preferences file" << m_path << "is broken"
            << (error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("(not an object)"))
            << (moved ? "- moved to " + aside : QStringLiteral("- could not be moved aside"))
            << "; starting with empty preferences";
        return;
    }

    const QJsonObject object = document.object();
    // Numbers, nulls and nested values are dropped one by one with a warning; they do not fail the
    // whole load.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isString())
            m_values.insert(it.key(), it->toString());
        else if (it->isBool())
            m_values.insert(it.key(), it->toBool());
        else
            qCWarning(lcPreferences) << "ignoring preference" << it.key() << "that is neither a text nor a boolean";
    }
}

QVariantMap PreferencesStore::load()
{
    ensureLoaded();
    return m_values;
}

bool PreferencesStore::setValue(const QString &key, const QVariant &value)
{
    // An empty key or an unsupported type is refused before the file is read, and nothing is
    // written.
    if (key.isEmpty() || !isStorable(value)) {
        qCWarning(lcPreferences) << "refusing preference" << key << "of type" << value.typeName()
                                 << "(texts and booleans only)";
        return false;
    }
    ensureLoaded();
    QVariantMap next = m_values;
    next.insert(key, value);
    if (!write(next))
        return false;
    m_values = next;
    return true;
}

bool PreferencesStore::remove(const QString &key)
{
    ensureLoaded();
    // Removing an absent key succeeds without touching the file.
    if (!m_values.contains(key))
        return true;
    QVariantMap next = m_values;
    next.remove(key);
    if (!write(next))
        return false;
    m_values = next;
    return true;
}

bool PreferencesStore::write(const QVariantMap &values)
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        qCWarning(lcPreferences) << "cannot create the folder of" << m_path;
        return false;
    }
    QJsonObject object;
    // Only strings and booleans can enter the map, so every value that is not a bool is written as
    // text.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->metaType().id() == QMetaType::Bool)
            object.insert(it.key(), it->toBool());
        else
            object.insert(it.key(), it->toString());
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPreferences) << "cannot write" << m_path << file.errorString();
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        qCWarning(lcPreferences) << "cannot save" << m_path << file.errorString();
        return false;
    }
    return true;
}
