/*
 * Keeps the interface language: a table of 24 locales, the current code in m_language, and the
 * steps that make a code current. changeLanguage checks the code and saves it under "language". In
 * the save's callback it calls setLanguage, which switches the translation lookup, the default
 * QLocale and the layout direction, and then tells the server when a user id is stored.
 * applyStoredLanguage makes the same switch at start-up without saving.
 */
#include "features/language_helper.h"

#include "api/user_api.h"
#include "core/session.h"
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"

#include <QGuiApplication>
#include <QLocale>
#include <QVariantMap>

LanguageHelper &LanguageHelper::instance()
{
    // The object is created on first use and never deleted, and QML receives the same object
    // through create.
    static LanguageHelper *helper = new LanguageHelper;
    return *helper;
}

LanguageHelper *LanguageHelper::create(QQmlEngine *, QJSEngine *)
{
    LanguageHelper *helper = &instance();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(helper, QJSEngine::CppOwnership);
    return helper;
}

LanguageHelper::LanguageHelper(QObject *parent)
    : QObject(parent)
{
    // The saved language is read only when the store is already loaded; otherwise m_language stays
    // "en" until applyStoredLanguage runs.
    if (storage().isLoaded())
        m_language = storage().readString(QStringLiteral("language"), QStringLiteral("en"));
}

const QList<std::pair<QString, QString>> &LanguageHelper::languages()
{
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("en_US"), QStringLiteral("English")},
        {QStringLiteral("fa_IR"), QStringLiteral("فارسی")},
        {QStringLiteral("ar_SA"), QStringLiteral("العربية")},
        {QStringLiteral("tr_TR"), QStringLiteral("Türkçe")}, // the bare possessive "Türkçesi" reads as "its Turkish"
        {QStringLiteral("de_DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("es_ES"), QStringLiteral("Español")},
        {QStringLiteral("fr_FR"), QStringLiteral("Français")},
        {QStringLiteral("it_IT"), QStringLiteral("Italiano")},
        {QStringLiteral("ja_JP"), QStringLiteral("日本語")},
        {QStringLiteral("ko_KR"), QStringLiteral("한국어")},
        {QStringLiteral("pt_PT"), QStringLiteral("Português")},
        {QStringLiteral("ru_RU"), QStringLiteral("Русский")},
        {QStringLiteral("zh_CN"), QStringLiteral("中文")},
        {QStringLiteral("hi_IN"), QStringLiteral("हिंदी")},
        {QStringLiteral("bn_BD"), QStringLiteral("বাংলা")},
        {QStringLiteral("pa_IN"), QStringLiteral("ਪੰਜਾਬੀ")},
        {QStringLiteral("ms_MY"), QStringLiteral("Bahasa Melayu")},
        {QStringLiteral("th_TH"), QStringLiteral("ไทย")},
        {QStringLiteral("vi_VN"), QStringLiteral("Tiếng Việt")},
        {QStringLiteral("id_ID"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("nl_NL"), QStringLiteral("Nederlands")},
        {QStringLiteral("pl_PL"), QStringLiteral("Polski")},
        {QStringLiteral("cs_CZ"), QStringLiteral("Čeština")},
        {QStringLiteral("sk_SK"), QStringLiteral("Slovenčina")},
    };
    return table;
}

QStringList LanguageHelper::localeNames()
{
    QStringList names;
    for (const auto &entry : languages())
        names.append(entry.first);
    return names;
}

bool LanguageHelper::checkExistLanguage(const QString &code)
{
    // Only the part before the first underscore is compared, lower-cased and with "_" appended:
    // "FA_XX" becomes "fa_" and matches "fa_IR", while "" becomes "_" and matches nothing.
    const QString prefix = code.toLower().section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    for (const auto &entry : languages()) {
        if (entry.first.startsWith(prefix))
            return true;
    }
    return false;
}

bool LanguageHelper::isRtlLanguage(const QString &code)
{
    static const QStringList rightToLeft = {QStringLiteral("ar"), QStringLiteral("fa"), QStringLiteral("he"),
                                            QStringLiteral("ps"), QStringLiteral("ur")};
    // This uses the same language part as checkExistLanguage, so "AR_SA" gives "ar" and is right
    // to left.
    return rightToLeft.contains(code.toLower().section(QLatin1Char('_'), 0, 0));
}

QVariantList LanguageHelper::languageList() const
{
    QVariantList list;
    for (const auto &[locale, name] : languages()) {
        list.append(QVariantMap{{QStringLiteral("locale"), locale},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("code"), locale.section(QLatin1Char('_'), 0, 0).toLower()}});
    }
    return list;
}

void LanguageHelper::setLanguage(const QString &code)
{
    // The lookup, the locale and the direction are reapplied even when code equals m_language;
    // only the signal depends on a change.
    AppTranslations::instance().setLanguage(code);
    QLocale::setDefault(QLocale(code));
    // The layout direction belongs to QGuiApplication, so a plain core application skips this
    // step.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(isRtlLanguage(code) ? Qt::RightToLeft : Qt::LeftToRight);
    if (m_language != code) {
        m_language = code;
        emit languageChanged();
    }
}

void LanguageHelper::applyStoredLanguage()
{
    const QString code = storage().readString(QStringLiteral("language"), QStringLiteral("en"));
    // Only start-up sets the fallback language; changeLanguage leaves it as it was.
    AppTranslations::instance().setFallbackLanguage(code);
    setLanguage(code);
}

void LanguageHelper::changeLanguage(const QString &code)
{
    changeLanguage(code, {});
}

void LanguageHelper::changeLanguage(const QString &code, std::function<void()> done)
{
    // An unknown code returns before anything is saved, so done is never called.
    if (!checkExistLanguage(code))
        return;
    // The switch waits for the save's callback and runs whatever bool the save reports, because
    // that bool is ignored.
    storage().save(QStringLiteral("language"), code, [this, code, done = std::move(done)](bool) {
        setLanguage(code);
        // The user id is read when the save completes, not when the change was asked for.
        const QString userId = Session::userId();
        if (!userId.isEmpty())
            Users::changeLanguage(userId, code); // not awaited; a failure is not reported
        if (done)
            done();
    });
}
