#pragma once

#include "app_global.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <utility>

// The interface languages and the switch between them. QML singleton
// `LanguageHelper`: properties language (code, "en" by default), rtl,
// layoutDirection, languages (list of {locale, name, code}); verbs
// checkExistLanguage(code), changeLanguage(code).
class APP_EXPORT LanguageHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(bool rtl READ rtl NOTIFY languageChanged)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY languageChanged)
    Q_PROPERTY(QVariantList languages READ languageList CONSTANT)
public:
    static LanguageHelper &instance();
    static LanguageHelper *create(QQmlEngine *, QJSEngine *);

    // The 24 interface languages in menu order: locale name → own name.
    static const QList<std::pair<QString, QString>> &languages();
    static QStringList localeNames();
    // True when a locale name starts with the lower-cased language part of
    // code followed by "_" (fa, FA, fa_IR, fa_XX yes; xx and "" no).
    Q_INVOKABLE static bool checkExistLanguage(const QString &code);
    // True for "ar", "fa", "he", "ps", "ur" (language part, any case).
    static bool isRtlLanguage(const QString &code);

    QString language() const { return m_language; }
    bool rtl() const { return isRtlLanguage(m_language); }
    Qt::LayoutDirection layoutDirection() const { return rtl() ? Qt::RightToLeft : Qt::LeftToRight; }
    QVariantList languageList() const;

    // Start-up: the stored "language" (default "en") becomes the current and
    // the fallback language of the lookup. Call after storage().init.
    void applyStoredLanguage();

    // Stores code under "language", switches the lookup, then (when a user id
    // is stored) tells the server without waiting. An unknown code changes
    // nothing. done runs after the switch (not when nothing changed).
    Q_INVOKABLE void changeLanguage(const QString &code);
    void changeLanguage(const QString &code, std::function<void()> done);

signals:
    void languageChanged();

private:
    explicit LanguageHelper(QObject *parent = nullptr);
    void setLanguage(const QString &code);

    QString m_language = QStringLiteral("en");
};
