/*
 * Tests the language singleton against a store backed by in-memory preferences, the translation
 * tables and a canned HTTP responder. initTestCase builds an isolated environment, loads the
 * store, loads a table for every locale the helper lists, and points the server settings at the
 * responder. init then removes the stored user and language and reapplies, so each test starts as
 * a fresh English install with no user. The tests cover the language table, code lookup,
 * right-to-left detection, and changeLanguage: it stores the code, retranslates, flips the layout
 * direction, and posts to the server only when a user id is stored.
 */
#include "config/app_config.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "support/canned_http_responder.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include <nlohmann/json.hpp>

class LanguageHelperTest : public QObject
{
    Q_OBJECT
private slots:
    // The store has to be loaded before the tables and the helper are used, and the server
    // settings have to be overridden before any test can send a request; the default 200 reply
    // serves tests that set no reply of their own.
    void initTestCase()
    {
        m_env = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_prefs));
        AppTranslations::instance().init(LanguageHelper::localeNames());
        AppConfig::instance().override("server/base_url", m_http.baseUrl());
        AppConfig::instance().override("server/client_token", "client-token");
        m_http.reply(200, "application/json; charset=utf-8", R"({"success":true})");
    }

    void init()
    {
        // Back to a fresh installation: English, no user.
        bool done = false;
        storage().remove("vocaby_user_id");
        // Removing "language" is asynchronous, so the test waits for its callback before
        // reapplying; otherwise applyStoredLanguage could still read the value left by the
        // previous test.
        storage().remove("language", [&done](bool) { done = true; });
        QTRY_VERIFY(done);
        LanguageHelper::instance().applyStoredLanguage();
    }

    void freshInstallationIsEnglishLeftToRight()
    {
        auto &helper = LanguageHelper::instance();
        QCOMPARE(helper.language(), QStringLiteral("en"));
        QVERIFY(!helper.rtl());
        QCOMPARE(helper.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(AppTranslations::instance().language(), QStringLiteral("en"));
        QCOMPARE(AppTranslations::instance().fallbackLanguage(), QStringLiteral("en"));
        // tr here is the class's own Q_OBJECT tr, so the text passes through Qt's translation
        // lookup, as the screens' texts do.
        QCOMPARE(tr("Change Language"), QStringLiteral("Change Language"));
    }

    void tableHas24LanguagesInMenuOrder()
    {
        const auto &table = LanguageHelper::languages();
        // The table holds full locale names such as "fa_IR", while languageList exposes only the
        // language part as "code" ("fa_IR" becomes "fa") and keeps the same order.
        QCOMPARE(table.size(), 24);
        QCOMPARE(table.first(), std::make_pair(QStringLiteral("en_US"), QStringLiteral("English")));
        QCOMPARE(table.at(1), std::make_pair(QStringLiteral("fa_IR"), QStringLiteral("فارسی")));
        QCOMPARE(table.last(), std::make_pair(QStringLiteral("sk_SK"), QStringLiteral("Slovenčina")));
        const QVariantMap persian = LanguageHelper::instance().languageList().at(1).toMap();
        QCOMPARE(persian.value("code").toString(), QStringLiteral("fa"));
        QCOMPARE(persian.value("name").toString(), QStringLiteral("فارسی"));
        // Arabic shows its own name; its code and stored value stay "ar".
        QCOMPARE(table.at(2), std::make_pair(QStringLiteral("ar_SA"), QStringLiteral("العربية")));
        const QVariantMap arabic = LanguageHelper::instance().languageList().at(2).toMap();
        QCOMPARE(arabic.value("code").toString(), QStringLiteral("ar"));
        QCOMPARE(arabic.value("name").toString(), QStringLiteral("العربية"));
        // Turkish too: "Türkçe", not the possessive "Türkçesi".
        QCOMPARE(table.at(3), std::make_pair(QStringLiteral("tr_TR"), QStringLiteral("Türkçe")));
    }

    void checkExistLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("exists");
        // "FA" and "fa_XX" are accepted, so the match is on the language part regardless of case
        // or region; "_IR", "f" and "eng" are rejected, so an empty or partial language part does
        // not count. newRow needs a non-empty name, which is why the empty code is named "empty".
        for (const char *code : {"fa", "FA", "fa_IR", "fa_XX", "en", "sk", "zh_TW"})
            QTest::newRow(code) << code << true;
        for (const char *code : {"xx", "", "_IR", "f", "eng"})
            QTest::newRow(*code ? code : "empty") << code << false;
    }
    void checkExistLanguage()
    {
        QFETCH(QString, code);
        QFETCH(bool, exists);
        QCOMPARE(LanguageHelper::checkExistLanguage(code), exists);
    }

    void rightToLeftLanguages_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("rtl");
        // "fa_IR" counts as right-to-left, so a region suffix is ignored; "hi" and "pa" stay
        // left-to-right.
        for (const char *code : {"ar", "fa", "he", "ps", "ur", "fa_IR"})
            QTest::newRow(code) << code << true;
        for (const char *code : {"en", "tr", "hi", "pa", ""})
            QTest::newRow(*code ? code : "empty") << code << false;
    }
    void rightToLeftLanguages()
    {
        QFETCH(QString, code);
        QFETCH(bool, rtl);
        QCOMPARE(LanguageHelper::isRtlLanguage(code), rtl);
    }

    void persianStoresSwitchesAndTurnsRightToLeft()
    {
        auto &helper = LanguageHelper::instance();
        QSignalSpy changed(&helper, &LanguageHelper::languageChanged);
        QSignalSpy retranslate(&AppTranslations::instance(), &AppTranslations::languageChanged);
        bool done = false;
        // The callback runs once the change has been stored, and QTRY_VERIFY spins the event loop
        // until then; after that, both the store and the underlying preferences hold "fa", and
        // each signal has fired exactly once.
        helper.changeLanguage("fa", [&done] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(storage().readString("language"), QStringLiteral("fa"));
        QCOMPARE(m_prefs.values().value("language"), QVariant("fa"));
        QCOMPARE(helper.language(), QStringLiteral("fa"));
        QVERIFY(helper.rtl());
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(retranslate.size(), 1);
        QCOMPARE(tr("Change Language"), QStringLiteral("تغییر زبان"));
        QCOMPARE(m_http.requests().size(), 0); // no user: the server is not told

        // This callback sets done back to false, so the wait proves the second change finished; it
        // also restores left-to-right for the tests that follow.
        helper.changeLanguage("en", [&done] { done = false; });
        QTRY_VERIFY(!done);
        QVERIFY(!helper.rtl());
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    void unknownCodeChangesNothing()
    {
        auto &helper = LanguageHelper::instance();
        QSignalSpy changed(&helper, &LanguageHelper::languageChanged);
        // The write count is recorded so the test can show a rejected code writes nothing; with no
        // callback to wait on, queued events are flushed with qWait(0) and processEvents instead.
        const int writes = m_prefs.writes();
        helper.changeLanguage("xx");
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(m_prefs.writes(), writes);
        QCOMPARE(helper.language(), QStringLiteral("en"));
        QCOMPARE(m_http.requests().size(), 0);
    }

    // Both rows expect the same result: the server's answer, even a 500, does not undo the local
    // change.
    void signedInUserTellsTheServer_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused, change stands") << 500;
    }
    void signedInUserTellsTheServer()
    {
        QFETCH(int, status);
        // The body always reports failure, and only the status differs between rows.
        m_http.reply(status, "application/json; charset=utf-8", R"({"success":false,"message":"x"})");
        bool saved = false;
        // A stored user id is what makes changeLanguage contact the server; init removes it again
        // before the next test.
        storage().save("vocaby_user_id", "64b0c0ffee", [&saved](bool) { saved = true; });
        QTRY_VERIFY(saved);
        // Counting from before the change means only the request this change triggers is checked.
        const qsizetype before = m_http.requests().size();
        bool done = false;
        LanguageHelper::instance().changeLanguage("ar", [&done] { done = true; });
        // The callback and the request are awaited separately, so the test assumes nothing about
        // which finishes first.
        QTRY_VERIFY(done);
        QCOMPARE(LanguageHelper::instance().language(), QStringLiteral("ar"));
        QTRY_COMPARE(m_http.requests().size(), before + 1);
        const auto &request = m_http.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        // The path carries the stored user id and ends in an empty query. The body is parsed, so
        // it is compared as JSON, which ignores spacing.
        QCOMPARE(request.target, QByteArray("/api/user/language/64b0c0ffee?"));
        QCOMPARE(nlohmann::ordered_json::parse(request.body.toStdString()),
                 nlohmann::ordered_json({{"language", "ar"}}));
        QCOMPARE(storage().readString("language"), QStringLiteral("ar"));
    }

private:
    // Created in initTestCase and kept alive for the whole run, alongside the preferences handed
    // to loadStore and the responder serving the configured base URL.
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
    CannedHttpResponder m_http;
};

QTEST_MAIN(LanguageHelperTest)
#include "language_helper_test.moc"
