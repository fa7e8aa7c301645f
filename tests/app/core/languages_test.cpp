/*
 * Checks the language catalogue returned by LanguageCore and the LanguageSelect picker in QML. The
 * catalogue tests call static lookups directly: all() for order and keys, findFromCode() for its
 * fallbacks, isRtl(), flag() against the image each flag resolves to, and ownName(). The picker
 * tests go through loadPicker(). On its first call it sets up an isolated environment, the store,
 * translations and the stored language, then one QQmlApplicationEngine that every later call
 * reuses, so each test reaches its new window as the last root object. Inside a picker the tests
 * find children by objectName and drive the menu with invokeMethod, key clicks and a wheel event.
 */
#include "core/languages.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/quick_items.h"
#include "support/store_fixture.h"

#include <QImage>
#include <QImageReader>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// The language catalogue, its lookup and the language picker.
class LanguagesTest : public QObject
{
    Q_OBJECT
private slots:
    void catalogueOrderAndKeys();
    void findFromCode_data();
    void findFromCode();
    void isRtl();
    void everyFlagIsAFourByThreePicture();
    void pickerWithAll();
    void pickerWithoutAllShowsEnglishForUnknown();
    void ownName_data();
    void ownName();
    void pickerFiltersScrollsAndOpensAtTheChoice();

private:
    QQuickItem *loadPicker(const QString &qml);
    // Made on the first loadPicker call, so the store and translations are set up once for all
    // picker tests.
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
    // Declared after m_prefs and m_env, so it is destroyed before them.
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void LanguagesTest::catalogueOrderAndKeys()
{
    const auto &all = LanguageCore::all();
    // 107 entries, and the set of codes below must reach the same size, so no code appears twice.
    QCOMPARE(all.size(), 107);
    QCOMPARE(all[0].second.name, QStringLiteral("English"));
    QCOMPARE(all[1].second.name, QStringLiteral("Persian"));
    QSet<QString> codes;
    for (int i = 0; i < all.size(); ++i) {
        // Each entry's key must equal its model's code, so lookups by key and by code agree.
        QCOMPARE(all[i].first, all[i].second.code);
        codes.insert(all[i].first);
        // The rest in the alphabetical order of the English names.
        if (i > 2)
            QVERIFY2(all[i - 1].second.name < all[i].second.name, qPrintable(all[i].second.name));
    }
    QCOMPARE(codes.size(), 107);
    // Two names that carry a second name in parentheses, checked word for word.
    QCOMPARE(LanguageCore::findFromCode("my").name, QStringLiteral("Myanmar (Burmese)"));
    QCOMPARE(LanguageCore::findFromCode("or").name, QStringLiteral("Odia (Oriya)"));
}

void LanguagesTest::findFromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<QString>("expectedName");
    // Known codes return their own entry whatever the default, as with ceb under fa.
    QTest::newRow("tr") << "tr"
                        << "en"
                        << "tr"
                        << "Turkish";
    QTest::newRow("uk") << "uk"
                        << "en"
                        << "uk"
                        << "Ukrainian";
    QTest::newRow("rw") << "rw"
                        << "en"
                        << "rw"
                        << "Kinyarwanda";
    QTest::newRow("ky") << "ky"
                        << "en"
                        << "ky"
                        << "Kyrgyz";
    QTest::newRow("ps") << "ps"
                        << "en"
                        << "ps"
                        << "Pashto";
    QTest::newRow("tk") << "tk"
                        << "en"
                        << "tk"
                        << "Turkmen";
    QTest::newRow("ceb") << "ceb"
                         << "fa"
                         << "ceb"
                         << "Cebuano";
    // An unknown code falls back to the default when that is known, and to English when it is not,
    // as in the both unknown row.
    QTest::newRow("unknown, default") << "xx"
                                      << "en"
                                      << "en"
                                      << "English";
    QTest::newRow("unknown, fa") << "xx"
                                 << "fa"
                                 << "fa"
                                 << "Persian";
    // The empty code with All as default gives the all entry, while the code all with en gives
    // English.
    QTest::newRow("empty, All") << ""
                                << "All"
                                << "all"
                                << "All";
    QTest::newRow("all, default") << "all"
                                  << "en"
                                  << "en"
                                  << "English";
    QTest::newRow("ALL, unknown fallback") << "ALL"
                                           << "zz"
                                           << "all"
                                           << "All";
    // Codes are matched as written: EN finds nothing, so it takes the default, and the padded de
    // is not trimmed.
    QTest::newRow("EN, default") << "EN"
                                 << "en"
                                 << "en"
                                 << "English";
    QTest::newRow("EN, fa") << "EN"
                            << "fa"
                            << "fa"
                            << "Persian";
    QTest::newRow("padded") << " de"
                            << "zz"
                            << "en"
                            << "English";
    QTest::newRow("both unknown") << "xx"
                                  << "yy"
                                  << "en"
                                  << "English";
}

void LanguagesTest::findFromCode()
{
    QFETCH(QString, code);
    QFETCH(QString, def);
    QFETCH(QString, expectedCode);
    QFETCH(QString, expectedName);
    const LanguageModel found = LanguageCore::findFromCode(code, def);
    QCOMPARE(found.code, expectedCode);
    QCOMPARE(found.name, expectedName);
}

void LanguagesTest::isRtl()
{
    // Exactly these seven catalogue codes are right-to-left; the loop checks that every other
    // entry is not.
    const QStringList rtl = {"fa", "ar", "he", "ur", "ps", "sd", "ku"};
    for (const auto &entry : LanguageCore::all())
        QCOMPARE(entry.second.isRtl(), rtl.contains(entry.first));
    // ckb is tested as a bare model, outside the catalogue loop; it counts as right-to-left, while
    // upper-case AR does not.
    QVERIFY((LanguageModel{"ckb", "Sorani", "IQ"}).isRtl());
    QVERIFY(!(LanguageModel{"AR", "Arabic", "SA"}).isRtl());
}

void LanguagesTest::everyFlagIsAFourByThreePicture()
{
    // UN is added by hand; the last check shows it is the flag of the All entry.
    QStringList countries{"UN"};
    for (const auto &entry : LanguageCore::all())
        countries.append(entry.second.country);
    for (const QString &country : countries) {
        const QString address = LanguageCore::flag(country);
        QVERIFY2(address.startsWith("qrc:/flags/"), qPrintable(country));
        // mid(3) turns qrc:/flags/... into :/flags/..., the resource path form QImageReader opens.
        QImageReader reader(address.mid(3));
        const QSize size = reader.size();
        // reader.size() reads only the header; an invalid size means the file is missing or
        // unreadable.
        QVERIFY2(size.isValid(), qPrintable(country + ": " + reader.errorString()));
        // Integer check of a 4:3 shape: 640x480 gives 1920 on both sides.
        QCOMPARE(size.width() * 3, size.height() * 4);
    }
    // A country without a flag gives an empty address.
    QCOMPARE(LanguageCore::flag("QQ"), QString());
    QCOMPARE(LanguageCore::findFromCode("", "all").flag(), LanguageCore::flag("UN"));
}

QQuickItem *LanguagesTest::loadPicker(const QString &qml)
{
    if (!m_engine) {
        // The environment comes first, so the store, translations and stored language below are
        // set up inside it.
        m_env = std::make_unique<IsolatedEnvironment>();
        // Any failure returns null, which the caller's QVERIFY(picker) reports.
        if (!loadStore(&m_prefs))
            return nullptr;
        AppTranslations::instance().init(LanguageHelper::localeNames());
        LanguageHelper::instance().applyStoredLanguage();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The Vocaby QML module is looked up two levels above the test binary's folder.
        m_engine->addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../qml"));
    }
    // Each call loads another window into the same engine, so the newest one is the last root
    // object.
    m_engine->loadData(qml.toUtf8());
    if (m_engine->rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().last());
    // Waiting for exposure lets the window show before the test reads sizes and positions.
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window->findChild<QQuickItem *>("picker");
}

void LanguagesTest::pickerWithAll()
{
    QQuickItem *picker = loadPicker(R"(
        import QtQuick
        import QtQuick.Controls
        import Vocaby
        ApplicationWindow {
            width: 300; height: 600; visible: true
            property var changes: []
            QtObject { id: field; objectName: "field"; property string text: "" }
            LanguageSelect {
                objectName: "picker"; controller: field; showAll: true
                onChanged: code => changes.push(code)
            }
        })");
    QVERIFY(picker);
    auto *flag = picker->findChild<QQuickItem *>("languageSelectFlag");
    auto *name = picker->findChild<QQuickItem *>("languageSelectName");
    QCOMPARE(flag->property("source").toString(), LanguageCore::flag("UN"));
    QCOMPARE(name->property("text").toString(), QStringLiteral("All"));

    auto *menu = picker->findChild<QObject *>("languageSelectMenu");
    // 108 items: the All entry plus the 107 languages.
    QCOMPARE(menu->property("count").toInt(), 108);
    // Calls the menu's QML itemAt with the index and returns the item it gives.
    auto itemAt = [menu](int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    };
    // All comes first, then English at 1, and zu closes the list at 107.
    QCOMPARE(itemAt(0)->objectName(), QStringLiteral("languageSelectItem_all"));
    QCOMPARE(itemAt(1)->objectName(), QStringLiteral("languageSelectItem_en"));
    QCOMPARE(itemAt(107)->objectName(), QStringLiteral("languageSelectItem_zu"));
    QCOMPARE(itemAt(1)->height(), 48.0);

    QObject *field = m_engine->rootObjects().last()->findChild<QObject *>("field");
    QMetaObject::invokeMethod(itemAt(26), "triggered"); // French
    // Choosing an item writes its code into the controller's text and updates the shown name and
    // flag.
    QCOMPARE(field->property("text").toString(), QStringLiteral("fr"));
    QCOMPARE(name->property("text").toString(), QStringLiteral("French"));
    QCOMPARE(flag->property("source").toString(), LanguageCore::flag("FR"));
    QMetaObject::invokeMethod(itemAt(0), "triggered");
    // Choosing All writes the empty code, and the name returns to All.
    QCOMPARE(field->property("text").toString(), QString());
    QCOMPARE(name->property("text").toString(), QStringLiteral("All"));
    const QVariantList changes = m_engine->rootObjects().last()->property("changes").toList();
    // changes got one entry per choice, in order, with the code each one wrote.
    QCOMPARE(changes, (QVariantList{"fr", ""}));
}

void LanguagesTest::pickerWithoutAllShowsEnglishForUnknown()
{
    // A TextField works as controller here, where the other tests use a QtObject with a text
    // property.
    QQuickItem *picker = loadPicker(R"(
        import QtQuick
        import QtQuick.Controls
        import Vocaby
        ApplicationWindow {
            width: 300; height: 600; visible: true
            TextField { id: field; text: "xx"; visible: false }
            LanguageSelect { objectName: "picker"; controller: field }
        })");
    QVERIFY(picker);
    // The controller's xx is unknown, so the picker shows English; without showAll there is no All
    // item, so the count is 107.
    QCOMPARE(picker->findChild<QQuickItem *>("languageSelectName")->property("text").toString(),
             QStringLiteral("English"));
    QCOMPARE(picker->findChild<QObject *>("languageSelectMenu")->property("count").toInt(), 107);
}

void LanguagesTest::ownName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // Own names in their own scripts; an unknown or empty code gives an empty string.
    QTest::newRow("de") << "de"
                        << "Deutsch";
    QTest::newRow("ja") << "ja"
                        << "日本語";
    QTest::newRow("fa") << "fa"
                        << "فارسی";
    QTest::newRow("unknown") << "xx"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void LanguagesTest::ownName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(LanguageCore::ownName(code), name);
}

// The picker's menu opens with the choice in view, filters as one types (by
// English name, own name or code), and scrolls with the keys and the wheel.
void LanguagesTest::pickerFiltersScrollsAndOpensAtTheChoice()
{
    QQuickItem *picker = loadPicker(R"(
        import QtQuick
        import QtQuick.Controls
        import Vocaby
        ApplicationWindow {
            width: 300; height: 600; visible: true
            QtObject { id: field; objectName: "field"; property string text: "sv" }
            LanguageSelect { objectName: "picker"; controller: field }
        })");
    QVERIFY(picker);
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().last());
    QObject *field = window->findChild<QObject *>("field");
    auto *menu = picker->findChild<QObject *>("languageSelectMenu");
    // The menu's contentItem is the scrolling list whose contentY the checks below read.
    auto *list = menu->property("contentItem").value<QQuickItem *>();
    QVERIFY(list);
    auto itemAt = [menu](int index) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    };
    // Codes of the visible items, taken from the part of objectName after the underscore:
    // languageSelectItem_sv gives sv.
    auto shown = [&] {
        QStringList codes;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            if (itemAt(i)->isVisible())
                codes << itemAt(i)->objectName().section('_', 1);
        }
        return codes;
    };
    // True only when the whole item lies inside the list's visible height, its top measured from
    // the current scroll position.
    auto inView = [list](QQuickItem *item) {
        const qreal top = item->y() - list->property("contentY").toReal();
        return top >= 0 && top + item->height() <= list->height();
    };
    // Waits until opened is true, since the menu may open with a transition.
    auto open = [&] {
        QMetaObject::invokeMethod(menu, "open");
        QTRY_VERIFY(menu->property("opened").toBool());
    };

    // Swedish, far down the list, is in view when the menu opens.
    open();
    // The list must be interactive for the key and wheel scrolling at the end.
    QVERIFY(list->property("interactive").toBool());
    // QTRY_VERIFY waits for the scroll that brings the current choice into view.
    QTRY_VERIFY(inView(itemAt(89)));
    QCOMPARE(itemAt(89)->objectName(), QStringLiteral("languageSelectItem_sv"));
    // English, at the top, is then out of view, so the list did scroll.
    QVERIFY(!inView(itemAt(0)));

    // Typing filters by the start of a word; Down and Enter pick.
    typeText(window, "fr");
    // Only two entries stay visible; the others are hidden, not removed, since shown() still walks
    // the full count.
    QCOMPARE(shown(), (QStringList{"fr", "fy"}));
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    // The first Down highlights fr and the second fy, so Return picks fy and closes the menu.
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(field->property("text").toString(), QStringLiteral("fy"));
    QTRY_VERIFY(!menu->property("opened").toBool());

    // Reopened, the whole list is back; the own name and the code find a language.
    const QList<std::pair<QString, QString>> searches{{"deu", "de"}, {"日本", "ja"}, {"ko", "ko"}};
    // deu matches the own name Deutsch, 日本 the own name of ja, and ko the code itself.
    for (const auto &[typed, code] : searches) {
        open();
        // Reopening clears the filter left by the last search.
        QCOMPARE(shown().size(), 107);
        typeText(window, typed);
        QCOMPARE(shown(), QStringList{code});
        // Enter picks as Return does, taking the single match without moving the highlight.
        QTest::keyClick(window, Qt::Key_Enter);
        QCOMPARE(field->property("text").toString(), code);
        QTRY_VERIFY(!menu->property("opened").toBool());
    }

    // From the top of the list, Page Down and the wheel scroll.
    field->setProperty("text", "en");
    // With en chosen the list opens at its very top, where contentY equals originY.
    open();
    QCOMPARE(list->property("contentY").toReal(), list->property("originY").toReal());
    QTest::keyClick(window, Qt::Key_PageDown);
    QTRY_VERIFY(list->property("contentY").toReal() > list->property("originY").toReal());
    const qreal before = list->property("contentY").toReal();
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    // An angleDelta of -240 on the y axis is a downward wheel turn, sent at the list's centre in
    // scene coordinates.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    // Compared with the position after Page Down, so the wheel alone must move the list further.
    QTRY_VERIFY(list->property("contentY").toReal() > before);
}

QTEST_MAIN(LanguagesTest)
#include "languages_test.moc"
