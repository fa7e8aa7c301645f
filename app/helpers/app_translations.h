#pragma once

#include "app_global.h"
#include "helpers/qt_translations.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

class JsonTranslator;

// The translation tables and the lookup through which every screen shows its
// texts. A key is the English text itself; a key without a translation shows
// itself. Placeholders are "@" + name, filled by trParams.
//
// In QML this is the singleton `Tr`: Tr.tr(key), Tr.trParams(key, {name: value}).
// Fixed texts in QML use qsTr("..."), which reaches the same lookup through
// the installed JsonTranslator. Bind Tr.tr to `Tr.language` so it re-renders:
//     text: Tr.language, Tr.tr(model.message)
// languageChanged() is emitted after every switch; the view calls
// QQmlEngine::retranslate() on it (a LanguageChange event is posted as well).
// Qt's own texts (its file dialog's buttons) switch with the language too:
// a key of these tables wins, Qt's tables (QtTranslations) give the rest.
class APP_EXPORT AppTranslations : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Tr)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    static AppTranslations &instance();
    static AppTranslations *create(QQmlEngine *, QJSEngine *);

    // Takes ":/assets/lang/<name>.json" for each name, in order. A table is
    // read when a lookup first needs it (at start only the language shown
    // and the fallback's). A missing or broken file leaves that table empty
    // (its language shows the keys).
    void init(const QStringList &localeNames);
    // Loads one table from a file now (tests point it elsewhere).
    void loadTable(const QString &localeName, const QString &filePath);
    void clear();
    QStringList localeNames() const { return m_order; }
    QHash<QString, QString> table(const QString &localeName) const;

    // The current interface language: a language code without country ("fa").
    QString language() const { return m_language; }
    void setLanguage(const QString &code);
    QString fallbackLanguage() const { return m_fallback; }
    void setFallbackLanguage(const QString &code);

    // The translation of key, or none when no table holds one.
    std::optional<QString> lookup(const QString &key) const;
    Q_INVOKABLE QString tr(const QString &key) const;
    Q_INVOKABLE QString trParams(const QString &key, const QVariantMap &values) const;
    QString trParams(const QString &key, const QList<std::pair<QString, QString>> &values) const;

    // Installs the JsonTranslator in the application (done by init when an
    // application object exists).
    void installTranslator();

signals:
    void languageChanged();

private:
    explicit AppTranslations(QObject *parent = nullptr);
    std::optional<QString> lookupIn(const QString &locale, const QString &key) const;
    // The table of a name, read first if it is still waiting; call with m_lock held.
    const QHash<QString, QString> &loaded(const QString &localeName) const;
    static QHash<QString, QString> readTable(const QString &filePath);
    void reinstallTranslator();
    // The table name of a language code ("fa" -> "fa_IR"), the code itself when none.
    QString localeNameOf(const QString &code) const;

    // Lookups come from other threads too (Qt's own texts, translated in
    // its network thread), and tables are read on first use.
    mutable QMutex m_lock;
    mutable QHash<QString, QHash<QString, QString>> m_tables;
    mutable QHash<QString, QString> m_waiting; // locale name -> file not read yet
    QStringList m_order;
    QString m_language;
    QString m_fallback;
    JsonTranslator *m_translator = nullptr;
    QtTranslations m_qtTables;
};

// The lookup of the process-wide tables.
APP_EXPORT QString tr(const QString &key);
APP_EXPORT QString trParams(const QString &key, const QList<std::pair<QString, QString>> &values);
