/*
 * Tests ThemeHelper, the singleton that holds the current theme name, saves it to the store and
 * drives AppTheme's colours. The store is loaded once over an in-memory preferences service so
 * each saved value can be read back from m_prefs. The singletons are shared and the tests run in
 * declaration order. Each test therefore leaves a theme behind that the next one either relies on,
 * as the toggle test relies on light, or sets explicitly.
 */
#include "config/app_colors.h"
#include "config/app_theme.h"
#include "helpers/store_helper.h"
#include "helpers/theme_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "support/store_fixture.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class ThemeHelperTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_env = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_prefs));
    }

    // With nothing saved, applyStoredTheme settles on "light", and AppTheme follows it.
    void freshInstallationIsLight()
    {
        auto &theme = ThemeHelper::instance();
        theme.applyStoredTheme();
        QCOMPARE(theme.theme(), QStringLiteral("light"));
        QVERIFY(!theme.dark());
        QVERIFY(!AppTheme::instance().dark());
    }

    // toggle saves asynchronously, so QTRY_COMPARE waits for the new name. Two toggles must
    // produce two themeChanged signals and two AppTheme::changed signals, and the saved value
    // follows each one.
    void pressingTwiceReturnsAndStoreFollows()
    {
        auto &theme = ThemeHelper::instance();
        QSignalSpy changed(&theme, &ThemeHelper::themeChanged);
        QSignalSpy colours(&AppTheme::instance(), &AppTheme::changed);
        theme.toggle();
        QTRY_COMPARE(theme.theme(), QStringLiteral("dark"));
        QCOMPARE(m_prefs.values().value("theme"), QVariant("dark"));
        QVERIFY(theme.dark());
        theme.toggle();
        QTRY_COMPARE(theme.theme(), QStringLiteral("light"));
        QCOMPARE(m_prefs.values().value("theme"), QVariant("light"));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(colours.size(), 2);
    }

    // Only "light" counts as light, so "sepia" reads as dark. The second change clears the flag in
    // its callback. Waiting for that keeps the save from running into the next test.
    void anyOtherStoredValueIsDark()
    {
        bool done = false;
        ThemeHelper::instance().changeTheme("sepia", [&done] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(ThemeHelper::instance().dark());
        ThemeHelper::instance().changeTheme("light", [&done] { done = false; });
        QTRY_VERIFY(!done);
    }

    // The dialog, input-fill and card-loading colours differ between light and dark. Loading base
    // and highlight are expected to be the same black or white at alpha 10.
    void themeColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("dialog");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("loading");
        QTest::newRow("light") << false << QColor("#F5F1FF") << QColor(Qt::white) << QColor(0, 0, 0, 10);
        QTest::newRow("dark") << true << QColor("#28272A") << QColor(Qt::black) << QColor(255, 255, 255, 10);
    }
    void themeColours()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, dialog);
        QFETCH(QColor, fill);
        QFETCH(QColor, loading);
        bool done = false;
        ThemeHelper::instance().changeTheme(dark ? "dark" : "light", [&done] { done = true; });
        QTRY_VERIFY(done);
        const AppTheme &theme = AppTheme::instance();
        QCOMPARE(theme.dark(), dark);
        QCOMPARE(theme.dialogBackground(), dialog);
        QCOMPARE(theme.inputFill(), fill);
        QCOMPARE(theme.cardLoadingBase(), loading);
        QCOMPARE(theme.cardLoadingHighlight(), loading);
        // The hint, accent and input-border colours do not depend on the theme. The inputBorder
        // property returns the same value as AppColors::inputBorder.
        QCOMPARE(AppTheme::inputHint(), QColor(0x9E, 0x9E, 0x9E, 150));
        QCOMPARE(AppTheme::accentColor(), QColor("#6750A5"));
        QCOMPARE(AppColors::inputBorder(), QColor(0x67, 0x50, 0xA5, 100));
        QCOMPARE(theme.property("inputBorder").value<QColor>(), AppColors::inputBorder());
    }

private:
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
};

QTEST_GUILESS_MAIN(ThemeHelperTest)
#include "theme_helper_test.moc"
