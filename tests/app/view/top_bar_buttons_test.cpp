/*
 * Loads a small ApplicationWindow that holds the app's ThemeButton and LanguageMenuButton through
 * a real QML engine. It drives them with mouse and key events and checks the theme and language
 * singletons and what they save to an in-memory preferences service. initTestCase builds the
 * environment, store, translations and engine once. The test slots then share that one window, so
 * each slot starts from the theme, language and window height the previous one left. QtTest runs
 * slots in declaration order, which lets noQmlWarnings come last and count every warning raised
 * during the earlier slots.
 */
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"
#include "helpers/theme_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/quick_items.h"
#include "support/store_fixture.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The theme button and the language menu of the top bars, loaded as QML.
class TopBarButtonsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_env = std::make_unique<IsolatedEnvironment>();
        // The in-memory preferences are handed to the store; later checks read m_prefs.values() to
        // see what the theme and language helpers saved.
        QVERIFY(loadStore(&m_prefs));
        AppTranslations::instance().init(LanguageHelper::localeNames());
        // The stored language and theme are applied before any QML is loaded, so the buttons start
        // from them; the first two slots expect English and the light theme at this point.
        LanguageHelper::instance().applyStoredLanguage();
        ThemeHelper::instance().applyStoredTheme();

        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The Vocaby module is looked up in a qml directory two levels above the directory of the
        // test binary.
        m_engine->addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../qml"));
        // The spy is attached before loadData, so warnings from the load itself also reach
        // noQmlWarnings.
        m_warnings = std::make_unique<QSignalSpy>(m_engine.get(), &QQmlEngine::warnings);
        m_engine->loadData(R"(
            import QtQuick
            import QtQuick.Controls
            import Vocaby
            ApplicationWindow {
                width: 400; height: 900; visible: true
                header: ToolBar {
                    Row {
                        ThemeButton {}
                        LanguageMenuButton {}
                    }
                }
            })");
        // Exactly one root object means the inline QML compiled and created its window.
        QCOMPARE(m_engine->rootObjects().size(), 1);
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(m_window);
        // Clicks are sent to this window through QTest, so it has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void themeButtonShowsAndSwitches()
    {
        auto *button = m_window->findChild<QQuickItem *>("themeButton");
        QVERIFY(button);
        // lightTheme is true here only because the stored theme applied in initTestCase is light.
        QVERIFY(button->property("lightTheme").toBool());
        click(button);
        // Each click toggles the theme, light to dark and back to light, so this slot leaves the
        // theme as it found it; QTRY_ polls until the helper reports the change.
        QTRY_COMPARE(ThemeHelper::instance().theme(), QStringLiteral("dark"));
        QCOMPARE(m_prefs.values().value("theme"), QVariant("dark"));
        QVERIFY(!button->property("lightTheme").toBool());
        click(button);
        QTRY_COMPARE(ThemeHelper::instance().theme(), QStringLiteral("light"));
        QCOMPARE(m_prefs.values().value("theme"), QVariant("light"));
    }

    void languageMenuListsAndSwitches()
    {
        auto *button = m_window->findChild<QQuickItem *>("languageMenuButton");
        QVERIFY(button);
        // The menu is taken as a plain QObject because only its properties and invokable methods
        // are used.
        auto *menu = button->findChild<QObject *>("languageMenu");
        QVERIFY(menu);
        click(button);
        QTRY_VERIFY(menu->property("opened").toBool());
        // There are 24 rows, one per entry of LanguageHelper::languages(), in that order, as the
        // loop below checks.
        QCOMPARE(menu->property("count").toInt(), 24);
        // The menu's y equals the button's height, so it opens directly under the button.
        QCOMPARE(menu->property("y").toReal(), button->height());

        // itemAt is called through the meta-object; if the call fails or there is no row at that
        // index, the lambda returns null.
        const auto itemAt = [menu](int index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            return item;
        };
        for (int i = 0; i < 24; ++i) {
            QQuickItem *item = itemAt(i);
            QVERIFY(item);
            QCOMPARE(item->property("text").toString(), LanguageHelper::languages().at(i).second);
            QCOMPARE(item->height(), 30.0);
        }
        QVERIFY(!itemAt(0)->isEnabled()); // English is current
        QVERIFY(itemAt(1)->isEnabled());

        click(itemAt(1)); // فارسی
        // Picking row 1 makes fa the current language, which the helper reports as right-to-left
        // and writes to the preferences.
        QTRY_COMPARE(LanguageHelper::instance().language(), QStringLiteral("fa"));
        QVERIFY(LanguageHelper::instance().rtl());
        QCOMPARE(m_prefs.values().value("language"), QVariant("fa"));
        // Enabled state follows the current language: the newly chosen row turns disabled and
        // English turns enabled again.
        QTRY_VERIFY(!itemAt(1)->isEnabled());
        QVERIFY(itemAt(0)->isEnabled());
        // tr() now goes through the fa translation loaded by AppTranslations, so it returns the
        // translated text.
        QCOMPARE(tr("Change Language"), QStringLiteral("تغییر زبان"));
    }

    // In a short window the menu opens with the current language in view and
    // scrolls; typing filters by own name, English name or code; Enter picks,
    // Escape closes.
    void languageMenuFiltersAndOpensAtTheCurrent()
    {
        m_window->setHeight(400);
        // sk is row 23, the last one; with 30-pixel rows the list is 720 pixels tall, more than a
        // 400-pixel window shows, so sk is in view only if the menu scrolls to it.
        LanguageHelper::instance().changeLanguage("sk");
        QTRY_COMPARE(LanguageHelper::instance().language(), QStringLiteral("sk"));
        auto *button = m_window->findChild<QQuickItem *>("languageMenuButton");
        auto *menu = button->findChild<QObject *>("languageMenu");
        // The menu's contentItem is the list whose contentY is its scroll offset.
        auto *list = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        const auto itemAt = [menu](int index) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
            return item;
        };
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(list->property("interactive").toBool());
        QQuickItem *slovak = itemAt(23);
        QCOMPARE(slovak->objectName(), QStringLiteral("languageItem_sk"));
        // The row's top lies at or below contentY and its bottom at or above contentY plus the
        // list height, so the whole row is visible.
        QTRY_VERIFY(slovak->y() >= list->property("contentY").toReal());
        QVERIFY(slovak->y() + slovak->height() <= list->property("contentY").toReal() + list->height());

        // Each pair gives the text to type and the code of the one row that must remain visible.
        const QList<std::pair<QString, QString>> searches{{"pers", "fa"}, {"日本", "ja"}, {"de", "de"}};
        for (const auto &[typed, code] : searches) {
            // The filter is cleared before each search so the new text does not add to the
            // previous one.
            menu->setProperty("filterText", QString());
            typeText(m_window, typed);
            QStringList shown;
            for (int i = 0; i < 24; ++i) {
                if (itemAt(i)->isVisible())
                    shown << itemAt(i)->objectName().section('_', 1);
            }
            QCOMPARE(shown, QStringList{code});
        }
        // Return picks the one row the last search left, de, and closes the menu.
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(LanguageHelper::instance().language(), QStringLiteral("de"));
        QTRY_VERIFY(!menu->property("opened").toBool());

        // Escape closes the menu and adds nothing to the search.
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
        typeText(m_window, "it");
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());
        // The filter still holds the typed text after closing, so closing does not clear it, and
        // the language stays de.
        QCOMPARE(menu->property("filterText").toString(), QStringLiteral("it"));
        QCOMPARE(LanguageHelper::instance().language(), QStringLiteral("de"));
        // The height is set back to 900 for the slots that follow.
        m_window->setHeight(900);
    }

    // Runs after every other slot, so it counts all warnings from the load and from the
    // interactions.
    void noQmlWarnings() { QCOMPARE(m_warnings->size(), 0); }

    void cleanupTestCase()
    {
        // The spy is dropped before the engine it watches, and both go before the test object
        // itself is destroyed.
        m_warnings.reset();
        m_engine.reset();
    }

private:
    void click(QQuickItem *item)
    {
        // The centre is mapped to scene coordinates because mouseClick takes a position in the
        // window.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QSignalSpy> m_warnings;
    QQuickWindow *m_window = nullptr;
};

QTEST_MAIN(TopBarButtonsTest)
#include "top_bar_buttons_test.moc"
