/*
 * Tests the translation singleton: it loads one JSON table per locale name, looks texts up by
 * language with a fallback, fills placeholders, and answers Qt's own lookups through its
 * translator. init clears every table and empties the language and the fallback, so each test
 * loads only the fixtures it names. The later tests load the shipped tables through init with the
 * helper's locale names. They compare every other table with the English one key by key, and they
 * scan the QML screens so that every text a screen names is a key of the English table.
 */
#include "app_test_paths.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {
// The directory macro and the literal join at compile time into a single string.
QString fixture(const QString &name)
{
    return QStringLiteral(VOCABY_TEST_DATA_DIR "/lang/") + name;
}
} // namespace

class AppTranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The tables are cleared first and then the fallback and language are emptied, so no
        // lookup can reach a table or fallback left by an earlier test. The local is named tr, so
        // the free function is written ::tr below.
        auto &tr = AppTranslations::instance();
        tr.clear();
        tr.setFallbackLanguage(QString());
        tr.setLanguage(QString());
    }

    void onlyTextMembersAreTaken()
    {
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        const auto table = tr.table("fa_IR");
        // The fixture also holds members that are not text; only 3 entries are kept, and any key
        // that was not kept comes back from ::tr unchanged.
        QCOMPARE(table.size(), 3);
        QCOMPARE(table.value("Delete"), QStringLiteral("حذف"));
        // "fa" finds the table stored under "fa_IR" through its language part.
        tr.setLanguage("fa");
        QCOMPARE(::tr("Delete"), QStringLiteral("حذف"));
        for (const char *key : {"number", "flag", "nothing", "list", "object", "Close"})
            QCOMPARE(::tr(key), QString::fromLatin1(key));
    }

    void unreadableFilesLeaveAnEmptyTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << fixture("no_such_file.json");
        QTest::newRow("broken JSON") << fixture("broken.json");
        QTest::newRow("not an object") << fixture("not_an_object.json");
    }
    void unreadableFilesLeaveAnEmptyTable()
    {
        QFETCH(QString, file);
        auto &tr = AppTranslations::instance();
        // ignoreMessage both silences the warning and requires it to appear, so each unreadable
        // case has to report it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("showing the keys"));
        tr.loadTable("de_DE", file);
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        // A failed load still registers the locale with an empty table, so "de" exists as a
        // language but shows every key as itself, while the table loaded afterwards is unaffected.
        QVERIFY(tr.localeNames().contains("de_DE"));
        QVERIFY(tr.table("de_DE").isEmpty());
        tr.setLanguage("de");
        QCOMPARE(::tr("Delete"), QStringLiteral("Delete"));
        // The other languages still load and work.
        tr.setLanguage("fa");
        QCOMPARE(::tr("Delete"), QStringLiteral("حذف"));
    }

    void lookupOrder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        // Trace of the lookup order. An empty language shows the key even with fallback "fa". Both
        // "fa" and "fa_IR" reach the fa_IR table. "xx" has xx_AA (which gives the Persian text for
        // this key) and xx_BB; it expects "later", so the later table of the group wins. "ru" has
        // no table and falls back to "fa". "pl" has no table either, so the key itself is shown.
        QTest::newRow("no language shows the key") << ""
                                                   << "fa"
                                                   << "Delete";
        QTest::newRow("language part") << "fa"
                                       << ""
                                       << "حذف";
        QTest::newRow("full locale name") << "fa_IR"
                                          << ""
                                          << "حذف";
        QTest::newRow("later table of a group counts") << "xx"
                                                       << ""
                                                       << "later";
        QTest::newRow("unknown language uses fallback") << "ru"
                                                        << "fa"
                                                        << "حذف";
        QTest::newRow("nothing anywhere shows the key") << "ru"
                                                        << "pl"
                                                        << "Delete";
    }
    void lookupOrder()
    {
        QFETCH(QString, language);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        tr.loadTable("xx_AA", fixture("mixed_members.json"));
        tr.loadTable("xx_BB", fixture("later_table.json"));
        tr.setFallbackLanguage(fallback);
        tr.setLanguage(language);
        QCOMPARE(::tr("Delete"), expected);
    }

    void trParamsFillsPlaceholders_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // English has no table loaded here, so the key itself is filled ("Words @count" becomes
        // "Words 12"). The Persian text moves the value in front, and a key without placeholders
        // returns the plain translation.
        QTest::newRow("english") << "en"
                                 << "Words @count"
                                 << "Words 12";
        QTest::newRow("persian") << "fa"
                                 << "Words @count"
                                 << "12 واژه";
        QTest::newRow("two values") << "fa"
                                    << "@count of @total"
                                    << "12 از 30";
        QTest::newRow("no placeholder") << "fa"
                                        << "Delete"
                                        << "حذف";
    }
    void trParamsFillsPlaceholders()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        tr.setLanguage(language);
        // The free function takes text values, while the member takes a QVariantMap of ints; both
        // must produce the same text, so the ints are turned into their decimal form.
        QCOMPARE(::trParams(key, {{"count", "12"}, {"total", "30"}}), expected);
        QCOMPARE(tr.trParams(key, QVariantMap{{"count", 12}, {"total", 30}}), expected);
    }

    void qtTranslationGoesThroughTheLookup()
    {
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        // Once the translator is installed, QCoreApplication::translate reaches the tables in any
        // context, here "AnyPage"; a source text found in no table comes back unchanged, and each
        // setLanguage emits languageChanged once.
        tr.installTranslator();
        QSignalSpy changed(&tr, &AppTranslations::languageChanged);
        tr.setLanguage("fa");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(QCoreApplication::translate("AnyPage", "Delete"), QStringLiteral("حذف"));
        QCOMPARE(QCoreApplication::translate("AnyPage", "Untranslated"), QStringLiteral("Untranslated"));
        tr.setLanguage("en");
        QCOMPARE(QCoreApplication::translate("AnyPage", "Delete"), QStringLiteral("Delete"));
    }

    // Qt's own texts (the buttons of its file dialog) switch with the
    // interface language: Qt's table of the language gives them, a key of
    // these tables wins over it, and a language Qt has no table for keeps
    // Qt's English.
    void qtOwnTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("qtTable"); // empty: none
        QTest::newRow("Persian") << "fa"
                                 << "qtbase_fa";
        QTest::newRow("German") << "de"
                                << "qtbase_de";
        QTest::newRow("Chinese (China)") << "zh"
                                         << "qtbase_zh_CN";
        QTest::newRow("Bengali: no table") << "bn"
                                           << "";
        QTest::newRow("English") << "en"
                                 << "";
    }
    void qtOwnTextsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, qtTable);
        QString discard = QStringLiteral("Discard");
        // Qt's table is loaded directly to find the expected text, and that text must differ from
        // English so the check proves something; rows with no Qt table expect the English source.
        if (!qtTable.isEmpty()) {
            QTranslator qt;
            QVERIFY2(qt.load(qtTable, QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                     "Qt's translations are missing: scripts/bootstrap installs qt6-translations-l10n");
            discard = qt.translate("QPlatformTheme", "Discard");
            QVERIFY(!discard.isEmpty() && discard != QLatin1String("Discard"));
        }
        auto &tr = AppTranslations::instance();
        tr.init(LanguageHelper::localeNames());
        tr.installTranslator();
        // The English table lacks "Discard", so the text can only come from Qt's table. Switching
        // to "fa" first leaves a Qt table installed, which the switch to the row's language must
        // replace, back to English for Bengali and English.
        QVERIFY(!tr.table("en_US").contains("Discard"));
        tr.setLanguage("fa"); // a language before, whose Qt table must go
        tr.setLanguage(language);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Discard"), discard);
        // Whatever ::tr returns for these texts, Qt's own contexts must return the same.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), ::tr("Cancel"));
        QCOMPARE(QCoreApplication::translate("FileDialog", "File name"), ::tr("File name"));
    }

    void shippedTablesAreLoaded()
    {
        auto &tr = AppTranslations::instance();
        const QStringList names = LanguageHelper::localeNames();
        QCOMPARE(names.size(), 24);
        // failOnWarning turns any load warning into a failure, so every shipped file must parse as
        // an object.
        QTest::failOnWarning(QRegularExpression("showing the keys"));
        tr.init(names);
        // The registered names keep the order and count they were given.
        QCOMPARE(tr.localeNames(), names);
        QCOMPARE(tr.table("en_US").value("app.title"), QStringLiteral("Vocaby"));
        tr.setLanguage("fa");
        QCOMPARE(::tr("Change Language"), QStringLiteral("تغییر زبان"));
        tr.setLanguage("ar");
        QCOMPARE(::tr("Close"), QStringLiteral("إغلاق"));
        tr.setLanguage("de");
        QCOMPARE(::trParams("Words @count", {{"count", "12"}}), QStringLiteral("12 Wörter"));
    }

    // Every shipped table translates every key of the English table, and
    // nothing else: no key missing, none extra, the same placeholders, and
    // no text left in English except names, symbols and the words listed
    // below as written alike in that language.
    void shippedTableIsComplete_data()
    {
        QTest::addColumn<QString>("locale");
        // One row per locale except en_US, the reference table; with the 24 names checked
        // elsewhere, that makes 23 rows.
        for (const QString &name : LanguageHelper::localeNames()) {
            if (name != QLatin1String("en_US"))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void shippedTableIsComplete()
    {
        QFETCH(QString, locale);
        auto &tr = AppTranslations::instance();
        tr.init(LanguageHelper::localeNames());
        const auto english = tr.table("en_US");
        const auto table = tr.table(locale);
        QVERIFY(!english.isEmpty());

        QStringList problems;
        // The first pass finds English keys the table lacks; the second finds table keys English
        // lacks and checks each shared key. For example, a value for "Words @count" without
        // "@count" reports "placeholders differ". A blank value reports "empty", and a value equal
        // to the English one is allowed only if mayStayAsInEnglish accepts it. All problems are
        // collected, so one run reports them all.
        for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
            if (!table.contains(it.key()))
                problems << "missing: " + it.key();
        }
        for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
            const QString key = it.key();
            if (!english.contains(key)) {
                problems << "not in English: " + key;
                continue;
            }
            if (placeholders(it.value()) != placeholders(english.value(key)))
                problems << "placeholders differ: " + key + " -> " + it.value();
            if (it.value().trimmed().isEmpty())
                problems << "empty: " + key;
            else if (it.value() == english.value(key) && !mayStayAsInEnglish(locale, it.value()))
                problems << "left in English: " + key;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(locale + ":\n  " + problems.join("\n  ")));
    }

    // The screens show texts through the tables: every text a screen names
    // is a key of the English table (qsTr("..."), Tr.trParams("...") and the
    // "label" and "heading" of menu and section models, which are looked up
    // in turn), and no text, title or placeholder is set to plain words.
    void screenTextsAreKeys()
    {
        auto &tr = AppTranslations::instance();
        tr.init(LanguageHelper::localeNames());
        const auto english = tr.table("en_US");
        QVERIFY(!english.isEmpty());

        // lookedUp captures the literal after qsTr(, Tr.trParams( or a label:/heading: property,
        // including escaped quotes, and an escaped \n is turned into a newline to match the table
        // keys. listed catches labels: arrays, whose quoted items are keys. plain catches text,
        // title, placeholderText or ToolTip.text set straight to a literal containing a letter, at
        // a line start or after { or ;.
        static const QRegularExpression lookedUp(
            "(?:qsTr\\(|Tr\\.trParams\\(|\\b(?:label|heading):\\s*)\"((?:[^\"\\\\]|\\\\.)*)\"");
        static const QRegularExpression listed("\\blabels:\\s*\\[([^\\]]*)\\]");
        static const QRegularExpression quoted("\"([^\"]*)\"");
        static const QRegularExpression plain(
            "(?:^|[{;])\\s*(?:text|title|placeholderText|ToolTip\\.text):\\s*\"([^\"]*[A-Za-z][^\"]*)\"",
            QRegularExpression::MultilineOption);
        // The one text a screen may set as plain words.
        static const QSet<QString> names{"Vocaby"};

        QStringList problems;
        int files = 0;
        // The screens' directory is reached from the test data directory, two levels up, and every
        // .qml file beneath it is read.
        QDirIterator it(QStringLiteral(VOCABY_TEST_DATA_DIR "/../../app/view"), {"*.qml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            const QString name = it.fileInfo().fileName();
            ++files;
            QStringList keys;
            for (const auto &match : lookedUp.globalMatch(source))
                keys << match.captured(1).replace("\\n", "\n");
            for (const auto &list : listed.globalMatch(source)) {
                for (const auto &match : quoted.globalMatch(list.captured(1)))
                    keys << match.captured(1);
            }
            for (const QString &key : keys) {
                if (!english.contains(key))
                    problems << name + ": no key " + key;
            }
            for (const auto &match : plain.globalMatch(source)) {
                if (!names.contains(match.captured(1)))
                    problems << name + ": plain text " + match.captured(1);
            }
        }
        // With fewer files, the path has probably resolved to the wrong place, and an empty scan
        // would otherwise pass with no problems.
        QVERIFY(files > 30);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

private:
    // The placeholders of a text: "@" and an ASCII name, as trParams fills
    // them ("@count" also where a script's letters follow directly).
    static QStringList placeholders(const QString &text)
    {
        // The list is sorted, so placeholders in a different order still match, while a missing or
        // extra one does not; for example, "@count of @total" gives "@count", "@total".
        static const QRegularExpression placeholder("@[A-Za-z_][A-Za-z0-9_]*");
        QStringList found;
        for (const auto &match : placeholder.globalMatch(text))
            found << match.captured();
        found.sort();
        return found;
    }

    // Accepts a text that is a shared name, a word listed for this locale, or a language name from
    // the Latin list when the locale's default script is Latin. For example, "Hindi" passes for
    // fr_FR through the script rule but is reported for fa_IR, whose script is Arabic.
    static bool mayStayAsInEnglish(const QString &locale, const QString &text)
    {
        // Names and symbols, the same in every table.
        static const QSet<QString> names{"Vocaby", "OK", "name@example.com"};
        // Names of languages that tables in Latin script write as English does.
        static const QSet<QString> latinLanguageNames{
            "Afrikaans", "Cebuano", "Filipino",    "Hausa",  "Hindi",     "Hmong",  "Igbo",
            "Kannada",   "Khmer",   "Kinyarwanda", "Lao",    "Malayalam", "Maori",  "Marathi",
            "Punjabi",   "Shona",   "Sindhi",      "Somali", "Swahili",   "Tamil",  "Tatar",
            "Telugu",    "Thai",    "Urdu",        "Xhosa",  "Yiddish",   "Yoruba", "Zulu"};
        // Words that really are the same in one language.
        static const QHash<QString, QSet<QString>> sameWords{
            {"cs_CZ", {"Import"}},
            {"de_DE", {"Name", "Import", "Filter", "Gujarati", "Malagasy"}},
            {"es_ES", {"Error", "No"}},
            {"fr_FR",
             {"Notification", "Date", "Description", "Type", "Image", "Basque", "Bengali", "Catalan", "Kazakh", "Latin",
              "Samoan"}},
            {"id_ID",
             {"Email", "Edit", "Edit Set", "Folder", "Filter", "Azerbaijani", "Basque", "Bengali", "Kazakh", "Latin",
              "Nepali", "Pashto", "Sinhala", "Slovak", "Tajik", "Turkmen", "Uyghur", "Uzbek"}},
            {"it_IT", {"Email", "Password", "No", "Gujarati", "Maltese", "Pashto", "Sundanese"}},
            {"ms_MY",
             {"Folder", "Import", "Basque", "Czech", "Latin", "Malagasy", "Pashto", "Sinhala", "Slovak", "Tajik",
              "Turkmen", "Uyghur"}},
            {"nl_NL", {"Flashcards", "Filter", "Gujarati", "Welsh"}},
            {"pl_PL", {"Folder", "Import"}},
            {"sk_SK", {"Import", "Filter"}},
            {"vi_VN", {"Email"}},
        };
        if (names.contains(text) || sameWords.value(locale).contains(text))
            return true;
        // QLocale derives the script from the locale name, so no per-locale script list is needed.
        return QLocale(locale).script() == QLocale::LatinScript && latinLanguageNames.contains(text);
    }
};

QTEST_GUILESS_MAIN(AppTranslationsTest)
#include "app_translations_test.moc"
