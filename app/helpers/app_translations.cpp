#include "helpers/app_translations.h"

#include "helpers/json_translator.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcTranslations, "vocaby.translations")

namespace {
QString languagePart(const QString &name)
{
    return name.section(QLatin1Char('_'), 0, 0);
}
} // namespace

AppTranslations &AppTranslations::instance()
{
    static AppTranslations *translations = new AppTranslations;
    return *translations;
}

AppTranslations *AppTranslations::create(QQmlEngine *, QJSEngine *)
{
    AppTranslations *translations = &instance();
    QJSEngine::setObjectOwnership(translations, QJSEngine::CppOwnership);
    return translations;
}

AppTranslations::AppTranslations(QObject *parent)
    : QObject(parent)
{}

void AppTranslations::clear()
{
    QMutexLocker locker(&m_lock);
    m_tables.clear();
    m_waiting.clear();
    m_order.clear();
}

void AppTranslations::init(const QStringList &localeNames)
{
    {
        QMutexLocker locker(&m_lock);
        for (const QString &name : localeNames) {
            if (!m_order.contains(name))
                m_order.append(name);
            m_tables.remove(name);
            m_waiting.insert(name, QStringLiteral(":/assets/lang/") + name + QStringLiteral(".json"));
        }
    }
    if (QCoreApplication::instance())
        installTranslator();
}

void AppTranslations::loadTable(const QString &localeName, const QString &filePath)
{
    QHash<QString, QString> table = readTable(filePath);
    QMutexLocker locker(&m_lock);
    if (!m_order.contains(localeName))
        m_order.append(localeName);
    m_waiting.remove(localeName);
    m_tables.insert(localeName, std::move(table));
}

QHash<QString, QString> AppTranslations::table(const QString &localeName) const
{
    QMutexLocker locker(&m_lock);
    return loaded(localeName);
}

const QHash<QString, QString> &AppTranslations::loaded(const QString &localeName) const
{
    if (const auto waiting = m_waiting.constFind(localeName); waiting != m_waiting.constEnd()) {
        m_tables.insert(localeName, readTable(*waiting));
        m_waiting.erase(waiting);
    }
    static const QHash<QString, QString> none;
    const auto table = m_tables.constFind(localeName);
    return table == m_tables.constEnd() ? none : *table;
}

QHash<QString, QString> AppTranslations::readTable(const QString &filePath)
{
    QHash<QString, QString> table;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTranslations) << "no translation file" << filePath << "- showing the keys";
        return table;
    }
    const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object()) {
        qCWarning(lcTranslations) << "translation file" << filePath << "is not a JSON object - showing the keys";
        return table;
    }
    for (const auto &[key, value] : json.items()) {
        if (value.is_string())
            table.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return table;
}

void AppTranslations::setLanguage(const QString &code)
{
    if (m_language == code)
        return;
    m_language = code;
    reinstallTranslator();
    emit languageChanged();
}

void AppTranslations::setFallbackLanguage(const QString &code)
{
    m_fallback = code;
}

std::optional<QString> AppTranslations::lookupIn(const QString &locale, const QString &key) const
{
    QMutexLocker locker(&m_lock);
    // The full name first ("fa_IR"); the language has no country part, so
    // this finds a table only when one is named after the bare code.
    if (m_tables.contains(locale) || m_waiting.contains(locale)) {
        const QHash<QString, QString> &table = loaded(locale);
        if (const auto found = table.constFind(key); found != table.constEnd())
            return *found;
    }
    // Then the group of the language part; of two tables with the same part
    // the later one counts.
    const QString language = languagePart(locale);
    for (auto name = m_order.crbegin(); name != m_order.crend(); ++name) {
        if (languagePart(*name) != language)
            continue;
        const QHash<QString, QString> &table = loaded(*name);
        if (const auto found = table.constFind(key); found != table.constEnd())
            return *found;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> AppTranslations::lookup(const QString &key) const
{
    if (m_language.isEmpty())
        return std::nullopt;
    if (auto text = lookupIn(m_language, key))
        return text;
    if (!m_fallback.isEmpty())
        return lookupIn(m_fallback, key);
    return std::nullopt;
}

QString AppTranslations::tr(const QString &key) const
{
    return lookup(key).value_or(key);
}

QString AppTranslations::trParams(const QString &key, const QList<std::pair<QString, QString>> &values) const
{
    QString text = tr(key);
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('@') + name, value);
    return text;
}

QString AppTranslations::trParams(const QString &key, const QVariantMap &values) const
{
    QList<std::pair<QString, QString>> pairs;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        pairs.append({it.key(), it.value().toString()});
    return trParams(key, pairs);
}

void AppTranslations::installTranslator()
{
    if (!m_translator) {
        m_translator = new JsonTranslator(this);
        m_qtTables.switchTo(localeNameOf(m_language));
        QCoreApplication::installTranslator(m_translator);
    }
}

QString AppTranslations::localeNameOf(const QString &code) const
{
    QMutexLocker locker(&m_lock);
    // Of two tables of the language the later one counts, as in lookupIn.
    for (auto name = m_order.crbegin(); name != m_order.crend(); ++name) {
        if (languagePart(*name) == code)
            return *name;
    }
    return code;
}

void AppTranslations::reinstallTranslator()
{
    // Installing again posts a LanguageChange event, which makes a
    // QQmlApplicationEngine retranslate by itself. Qt's tables go in first:
    // the translator installed last is asked first.
    if (m_translator && QCoreApplication::instance()) {
        m_qtTables.switchTo(localeNameOf(m_language));
        QCoreApplication::removeTranslator(m_translator);
        QCoreApplication::installTranslator(m_translator);
    }
}

QString tr(const QString &key)
{
    return AppTranslations::instance().tr(key);
}

QString trParams(const QString &key, const QList<std::pair<QString, QString>> &values)
{
    return AppTranslations::instance().trParams(key, values);
}
