#include "helpers/app_translations.h"
#include "helpers/language_helper.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {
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
        QCOMPARE(table.size(), 3);
        QCOMPARE(table.value("Delete"), QStringLiteral("حذف"));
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
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("showing the keys"));
        tr.loadTable("de_DE", file);
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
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
        QTest::newRow("no language shows the key") << "" << "fa" << "Delete";
        QTest::newRow("language part") << "fa" << "" << "حذف";
        QTest::newRow("full locale name") << "fa_IR" << "" << "حذف";
        QTest::newRow("later table of a group counts") << "xx" << "" << "later";
        QTest::newRow("unknown language uses fallback") << "ru" << "fa" << "حذف";
        QTest::newRow("nothing anywhere shows the key") << "ru" << "pl" << "Delete";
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
        QTest::newRow("english") << "en" << "Words @count" << "Words 12";
        QTest::newRow("persian") << "fa" << "Words @count" << "12 واژه";
        QTest::newRow("two values") << "fa" << "@count of @total" << "12 از 30";
        QTest::newRow("no placeholder") << "fa" << "Delete" << "حذف";
    }
    void trParamsFillsPlaceholders()
    {
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        tr.setLanguage(language);
        QCOMPARE(::trParams(key, {{"count", "12"}, {"total", "30"}}), expected);
        QCOMPARE(tr.trParams(key, QVariantMap{{"count", 12}, {"total", 30}}), expected);
    }

    void qtTranslationGoesThroughTheLookup()
    {
        auto &tr = AppTranslations::instance();
        tr.loadTable("fa_IR", fixture("mixed_members.json"));
        tr.installTranslator();
        QSignalSpy changed(&tr, &AppTranslations::languageChanged);
        tr.setLanguage("fa");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(QCoreApplication::translate("AnyPage", "Delete"), QStringLiteral("حذف"));
        QCOMPARE(QCoreApplication::translate("AnyPage", "Untranslated"), QStringLiteral("Untranslated"));
        tr.setLanguage("en");
        QCOMPARE(QCoreApplication::translate("AnyPage", "Delete"), QStringLiteral("Delete"));
    }

    void shippedTablesAreComplete()
    {
        auto &tr = AppTranslations::instance();
        const QStringList names = LanguageHelper::localeNames();
        QCOMPARE(names.size(), 24);
        QTest::failOnWarning(QRegularExpression("showing the keys"));
        tr.init(names);
        QCOMPARE(tr.localeNames(), names);

        // English holds every key, each as its own English text or a sentence.
        const auto english = tr.table("en_US");
        for (const char *key : {"Change Language", "Change Theme", "Delete", "Close", "Error", "Error Auth!",
                                "Success", "Show", "Notification", "error.unknown", "error.login",
                                "error.login.active", "app.title", "app.description"})
            QVERIFY2(english.contains(key), key);
        QCOMPARE(english.value("app.title"), QStringLiteral("Vocaby"));
        // Persian and Arabic translate every key; the others translate only known keys.
        for (const QString &name : names) {
            const auto table = tr.table(name);
            QVERIFY2(!table.isEmpty(), qPrintable(name));
            for (auto it = table.constBegin(); it != table.constEnd(); ++it)
                QVERIFY2(english.contains(it.key()), qPrintable(name + ": " + it.key()));
            if (name == "fa_IR" || name == "ar_SA")
                QCOMPARE(table.size(), english.size());
        }
        tr.setLanguage("fa");
        QCOMPARE(::tr("Change Language"), QStringLiteral("تغییر زبان"));
        tr.setLanguage("ar");
        QCOMPARE(::tr("Close"), QStringLiteral("إغلاق"));
    }
};

QTEST_GUILESS_MAIN(AppTranslationsTest)
#include "app_translations_test.moc"
