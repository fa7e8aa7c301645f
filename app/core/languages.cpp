#include "core/languages.h"

#include <QFile>
#include <QHash>
#include <QLocale>

namespace {
struct Row
{
    const char *code;
    const char *name;
    const char *country;
};

// Catalogue order: English, Persian, then by English name.
constexpr Row rows[] = {
    {"en", "English", "US"},
    {"fa", "Persian", "IR"},
    {"af", "Afrikaans", "ZA"},
    {"sq", "Albanian", "AL"},
    {"am", "Amharic", "ET"},
    {"ar", "Arabic", "SA"},
    {"hy", "Armenian", "AM"},
    {"az", "Azerbaijani", "AZ"},
    {"eu", "Basque", "ES"},
    {"be", "Belarusian", "BY"},
    {"bn", "Bengali", "BD"},
    {"bs", "Bosnian", "BA"},
    {"bg", "Bulgarian", "BG"},
    {"ca", "Catalan", "ES"},
    {"ceb", "Cebuano", "PH"},
    {"ny", "Chichewa", "MW"},
    {"zh", "Chinese", "CN"},
    {"co", "Corsican", "FR"},
    {"hr", "Croatian", "HR"},
    {"cs", "Czech", "CZ"},
    {"da", "Danish", "DK"},
    {"nl", "Dutch", "NL"},
    {"et", "Estonian", "EE"},
    {"tl", "Filipino", "PH"},
    {"fi", "Finnish", "FI"},
    {"fr", "French", "FR"},
    {"fy", "Frisian", "NL"},
    {"gl", "Galician", "ES"},
    {"ka", "Georgian", "GE"},
    {"de", "German", "DE"},
    {"el", "Greek", "GR"},
    {"gu", "Gujarati", "IN"},
    {"ht", "Haitian Creole", "HT"},
    {"ha", "Hausa", "NG"},
    {"haw", "Hawaiian", "US"},
    {"he", "Hebrew", "IL"},
    {"hi", "Hindi", "IN"},
    {"hmn", "Hmong", "CN"},
    {"hu", "Hungarian", "HU"},
    {"is", "Icelandic", "IS"},
    {"ig", "Igbo", "NG"},
    {"id", "Indonesian", "ID"},
    {"ga", "Irish", "IE"},
    {"it", "Italian", "IT"},
    {"ja", "Japanese", "JP"},
    {"jw", "Javanese", "ID"},
    {"kn", "Kannada", "IN"},
    {"kk", "Kazakh", "KZ"},
    {"km", "Khmer", "KH"},
    {"rw", "Kinyarwanda", "RW"},
    {"ko", "Korean", "KR"},
    {"ku", "Kurdish", "IR"},
    {"ky", "Kyrgyz", "KG"},
    {"lo", "Lao", "LA"},
    {"la", "Latin", "VA"},
    {"lv", "Latvian", "LV"},
    {"lt", "Lithuanian", "LT"},
    {"lb", "Luxembourgish", "LU"},
    {"mk", "Macedonian", "MK"},
    {"mg", "Malagasy", "MG"},
    {"ms", "Malay", "MY"},
    {"ml", "Malayalam", "IN"},
    {"mt", "Maltese", "MT"},
    {"mi", "Maori", "NZ"},
    {"mr", "Marathi", "IN"},
    {"mn", "Mongolian", "MN"},
    {"my", "Myanmar (Burmese)", "MM"},
    {"ne", "Nepali", "NP"},
    {"no", "Norwegian", "NO"},
    {"or", "Odia (Oriya)", "IN"},
    {"ps", "Pashto", "AF"},
    {"pl", "Polish", "PL"},
    {"pt", "Portuguese", "PT"},
    {"pa", "Punjabi", "IN"},
    {"ro", "Romanian", "RO"},
    {"ru", "Russian", "RU"},
    {"sm", "Samoan", "WS"},
    {"gd", "Scots Gaelic", "GB"},
    {"sr", "Serbian", "RS"},
    {"st", "Sesotho", "LS"},
    {"sn", "Shona", "ZW"},
    {"sd", "Sindhi", "PK"},
    {"si", "Sinhala", "LK"},
    {"sk", "Slovak", "SK"},
    {"sl", "Slovenian", "SI"},
    {"so", "Somali", "SO"},
    {"es", "Spanish", "ES"},
    {"su", "Sundanese", "ID"},
    {"sw", "Swahili", "KE"},
    {"sv", "Swedish", "SE"},
    {"tg", "Tajik", "TJ"},
    {"ta", "Tamil", "IN"},
    {"tt", "Tatar", "RU"},
    {"te", "Telugu", "IN"},
    {"th", "Thai", "TH"},
    {"tr", "Turkish", "TR"},
    {"tk", "Turkmen", "TM"},
    {"uk", "Ukrainian", "UA"},
    {"ur", "Urdu", "PK"},
    {"ug", "Uyghur", "CN"},
    {"uz", "Uzbek", "UZ"},
    {"vi", "Vietnamese", "VN"},
    {"cy", "Welsh", "GB"},
    {"xh", "Xhosa", "ZA"},
    {"yi", "Yiddish", "IL"},
    {"yo", "Yoruba", "NG"},
    {"zu", "Zulu", "ZA"},
};
} // namespace

LanguageCore::LanguageCore(QObject *parent)
    : QObject(parent)
{}

LanguageCore *LanguageCore::create(QQmlEngine *, QJSEngine *)
{
    return new LanguageCore;
}

const LanguageCore::Catalogue &LanguageCore::all()
{
    static const Catalogue catalogue = [] {
        Catalogue built;
        built.reserve(std::size(rows));
        for (const Row &row : rows) {
            const LanguageModel model{QString::fromLatin1(row.code), QString::fromLatin1(row.name),
                                      QString::fromLatin1(row.country)};
            built.append({model.code, model});
        }
        return built;
    }();
    return catalogue;
}

const LanguageModel &LanguageCore::allLanguage()
{
    static const LanguageModel all{QStringLiteral("all"), QStringLiteral("All"), QStringLiteral("UN")};
    return all;
}

static const LanguageModel *lookup(const QString &code)
{
    static const QHash<QString, const LanguageModel *> index = [] {
        QHash<QString, const LanguageModel *> built;
        for (const auto &entry : LanguageCore::all())
            built.insert(entry.first, &entry.second);
        return built;
    }();
    return index.value(code, nullptr);
}

LanguageModel LanguageCore::findFromCode(const QString &code, const QString &def)
{
    const bool wantsAll = code.toLower() == QLatin1String("all") || def.toLower() == QLatin1String("all");
    if (const LanguageModel *found = lookup(code))
        return *found;
    if (const LanguageModel *fallback = lookup(def))
        return *fallback;
    if (wantsAll)
        return allLanguage();
    return *lookup(QStringLiteral("en"));
}

QString LanguageCore::ownName(const QString &code)
{
    const QLocale locale(code);
    if (code.isEmpty() || locale.language() == QLocale::C)
        return QString();
    return locale.nativeLanguageName();
}

QString LanguageCore::flag(const QString &country)
{
    if (country.isEmpty())
        return QString();
    const QString path = QStringLiteral(":/flags/") + country.toLower() + QStringLiteral(".svg");
    return QFile::exists(path) ? QStringLiteral("qrc") + path : QString();
}

QVariantList LanguageCore::allVariant() const
{
    QVariantList list;
    for (const auto &entry : all())
        list.append(QVariant::fromValue(entry.second));
    return list;
}
