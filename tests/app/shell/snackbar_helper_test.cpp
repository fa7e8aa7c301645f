/*
 * Tests of SnackbarHelper's static API and the SnackController bars it creates. Only the newest
 * bar is shown, yet earlier ones stay in allSnacks until a button press or closeAll empties the
 * list; closeLast closes and forgets only the newest. The helper is a singleton, so cleanup calls
 * closeAll after every case.
 */
#include "helpers/snackbar_helper.h"

#include <QSignalSpy>
#include <QTest>

class SnackbarHelperTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { SnackbarHelper::closeAll(); }

    void defaults();
    void secondBarDismissesFirst();
    void buttonRunsActionThenClosesAll();
    void buttonWithoutActionStillClosesAll();
    void closeLast();
    void leavesAfterTenSecondsButStaysTracked();
    void qmlOptions();
};

void SnackbarHelperTest::defaults()
{
    SnackController *snack = SnackbarHelper::showSnack("Set deleted", "Success");
    QCOMPARE(snack->message, QStringLiteral("Set deleted"));
    QCOMPARE(snack->title, QStringLiteral("Success"));
    // Defaults when no options are given: red-tinted background, white text, purple "Delete"
    // button, shown at the bottom.
    QCOMPARE(snack->backgroundColor, QColor(0xE5, 0x73, 0x73));
    QCOMPARE(snack->color, QColor(Qt::white));
    QCOMPARE(snack->buttonColor, QColor(0x67, 0x50, 0xA5));
    QCOMPARE(snack->buttonText, QStringLiteral("Delete"));
    QVERIFY(!snack->top);
    QVERIFY(snack->isShown());
    QCOMPARE(SnackbarHelper::instance()->current(), snack);
}

void SnackbarHelperTest::secondBarDismissesFirst()
{
    SnackController *first = SnackbarHelper::showSnack("one", "1");
    SnackController *second = SnackbarHelper::showSnack("two", "2");
    // Showing a second bar hides the first, but both stay tracked.
    QVERIFY(!first->isShown());
    QVERIFY(second->isShown());
    QCOMPARE(SnackbarHelper::instance()->allSnacks().size(), 2);
}

void SnackbarHelperTest::buttonRunsActionThenClosesAll()
{
    int pressed = 0;
    bool shownWhilePressed = false;
    SnackOptions options;
    options.buttonText = "Logout";
    SnackController *snack = nullptr;
    // snack is captured by reference and set once showSnack returns, so when press runs it sees
    // the bar and can record that it was still shown.
    options.onPress = [&] {
        ++pressed;
        shownWhilePressed = snack->isShown();
    };
    // An earlier bar, so the pressed bar's closeAll has more than one bar to remove.
    SnackbarHelper::showSnack("old", "old");
    snack = SnackbarHelper::showSnack("Are you sure?", "Logout!", options);
    SnackbarHelper::instance()->press(snack);
    QCOMPARE(pressed, 1);
    QVERIFY(shownWhilePressed);
    QVERIFY(!snack->isShown());
    QVERIFY(SnackbarHelper::instance()->allSnacks().isEmpty());
}

void SnackbarHelperTest::buttonWithoutActionStillClosesAll()
{
    SnackController *snack = SnackbarHelper::showSnack("m", "t");
    SnackbarHelper::instance()->press(snack);
    QVERIFY(!snack->isShown());
    QVERIFY(SnackbarHelper::instance()->allSnacks().isEmpty());
}

void SnackbarHelperTest::closeLast()
{
    // With nothing tracked, closeLast does nothing.
    SnackbarHelper::closeLast(); // nothing tracked: nothing happens
    QVERIFY(SnackbarHelper::instance()->allSnacks().isEmpty());
    SnackbarHelper::showSnack("a", "a");
    SnackController *last = SnackbarHelper::showSnack("b", "b");
    SnackbarHelper::closeLast();
    QVERIFY(!last->isShown());
    // Only the newest bar is removed; the first stays tracked.
    QCOMPARE(SnackbarHelper::instance()->allSnacks().size(), 1);
}

void SnackbarHelperTest::leavesAfterTenSecondsButStaysTracked()
{
    SnackController *snack = SnackbarHelper::showSnack("m", "t");
    QSignalSpy shown(snack, &SnackController::shownChanged);
    // No change for 1.5 s short of showMilliseconds, then one change within the next 3 s: the bar
    // hides by itself about showMilliseconds after showing.
    QVERIFY(!shown.wait(SnackController::showMilliseconds - 1500));
    QVERIFY(shown.wait(3000));
    QVERIFY(!snack->isShown());
    QCOMPARE(SnackbarHelper::instance()->allSnacks().size(), 1);
    // The signal count stays 1, so closing a bar that is already closed emits nothing.
    snack->close(); // closing a closed bar does nothing
    QCOMPARE(shown.size(), 1);
}

void SnackbarHelperTest::qmlOptions()
{
    // The QML entry point takes a plain map: "position" set to "top" sets top, and a JavaScript
    // function given as onPress is called on press, setting the engine's "pressed" variable.
    QJSEngine engine;
    engine.evaluate("var pressed = false");
    QJSValue press = engine.evaluate("(function() { pressed = true })");
    const QVariantMap options{{"backgroundColor", QColor(0x67, 0x50, 0xA5)},
                              {"color", QColor(Qt::white)},
                              {"buttonText", "Show"},
                              {"position", "top"},
                              {"imageUrl", "http://127.0.0.1/p.png"},
                              {"onPress", QVariant::fromValue(press)}};
    SnackController *snack = SnackbarHelper::instance()->show("text", "title", options);
    QVERIFY(snack->top);
    QCOMPARE(snack->buttonText, QStringLiteral("Show"));
    QCOMPARE(snack->imageUrl, QStringLiteral("http://127.0.0.1/p.png"));
    SnackbarHelper::instance()->press(snack);
    QVERIFY(engine.evaluate("pressed").toBool());
}

QTEST_GUILESS_MAIN(SnackbarHelperTest)
#include "snackbar_helper_test.moc"
