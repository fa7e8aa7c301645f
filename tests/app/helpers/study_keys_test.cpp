/*
 * Tests StudyKeys, the singleton that maps a key event in a context ("flashcard", "exam" or
 * "screen") to an action name. It also turns events into stored sequence names and lets the
 * learner reassign keys. initTestCase must load the store over the in-memory m_prefs, because
 * chosen keys are saved there. cleanup calls resetAll so every test starts from the built-in keys.
 */
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"
#include "helpers/study_keys.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Which key event asks for which action: by key code, by the physical key of
// another script's layout, with Shift only where the key names it, arrows
// swapped when mirrored; and the keys a learner chooses instead.
class StudyKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_env = std::make_unique<IsolatedEnvironment>();
        QVERIFY(loadStore(&m_prefs));
    }
    // resetAll after each test undoes any assignment, so the order in which tests run cannot
    // change what matches.
    void cleanup() { StudyKeys::instance()->resetAll(); }

    // Each row is one event: the Qt key code, the modifiers, the native scan code, whether the
    // layout is mirrored, and the expected action. An empty action means nothing matches. The scan
    // codes pair with keys as in the rows, for example 26 with E and 52 with Z, so a non-Latin
    // code point sent with one of these scan codes is matched as that key.
    void eventsMatchActions_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QString>("action");
        const int none = Qt::NoModifier;
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("space shows") << "flashcard" << int(Qt::Key_Space) << none << 65u << false << "show";
        QTest::newRow("keypad enter shows")
            << "flashcard" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 104u << false << "show";
        QTest::newRow("1 does not know") << "flashcard" << int(Qt::Key_1) << none << 10u << false << "dontKnow";
        QTest::newRow("Persian 2 knows") << "flashcard" << 0x06F2 << none << 11u << false << "know";
        QTest::newRow("Russian E edits") << "flashcard" << 0x0423 << none << 26u << false << "edit";
        QTest::newRow("Persian R reads") << "flashcard" << 0x0642 << none << 27u << false << "speak";
        // Ctrl+Z is found through scan code 52 even though the key code is a Persian letter. The
        // same key without Ctrl matches nothing, and adding Ctrl to E stops it matching edit.
        QTest::newRow("Ctrl+Z on a Persian layout") << "flashcard" << 0x0638 << ctrl << 52u << false << "undo";
        QTest::newRow("Z alone is nothing") << "flashcard" << int(Qt::Key_Z) << none << 52u << false << "";
        QTest::newRow("Ctrl+E is not E") << "flashcard" << int(Qt::Key_E) << ctrl << 26u << false << "";
        QTest::newRow("Right knows") << "flashcard" << int(Qt::Key_Right) << none << 114u << false << "know";
        // When mirrored is true, Left and Right swap actions: Left means know and Right means
        // dontKnow. Digit 1 keeps dontKnow either way.
        QTest::newRow("mirrored: Left knows") << "flashcard" << int(Qt::Key_Left) << none << 113u << true << "know";
        QTest::newRow("mirrored: Right does not")
            << "flashcard" << int(Qt::Key_Right) << none << 114u << true << "dontKnow";
        QTest::newRow("mirrored digits stay") << "flashcard" << int(Qt::Key_1) << none << 10u << true << "dontKnow";
        QTest::newRow("? is Shift+/") << "flashcard" << int(Qt::Key_Question) << shift << 61u << false << "help";
        // On this layout, the key at scan code 61 types ؟ with Shift and a full stop without it.
        // Only the shifted form asks for help, just as ? does on a Latin layout.
        QTest::newRow("Persian ؟ with Shift") << "exam" << 0x061F << shift << 61u << false << "help";
        QTest::newRow("Persian / without Shift") << "exam" << 0x002E << none << 61u << false << "";
        QTest::newRow("Esc leaves the exam") << "exam" << int(Qt::Key_Escape) << none << 9u << false << "leave";
        QTest::newRow("exam: 3 is the third option") << "exam" << int(Qt::Key_3) << none << 12u << false << "option3";
        QTest::newRow("exam: Persian Y") << "exam" << 0x063A << none << 29u << false << "yes";
        // N held with Shift still means no in the exam, so Shift does not stop a letter key from
        // matching there.
        QTest::newRow("exam: N") << "exam" << int(Qt::Key_N) << shift << 57u << false << "no";
        QTest::newRow("Ctrl+N adds on a screen") << "screen" << int(Qt::Key_N) << ctrl << 57u << false << "add";
        QTest::newRow("Ctrl+F on a Russian layout") << "screen" << 0x0410 << ctrl << 41u << false << "search";
        QTest::newRow("Ctrl+I imports") << "screen" << int(Qt::Key_I) << ctrl << 31u << false << "import";
        // Plain E matches nothing in the screen context, because study actions such as edit are
        // not looked up there.
        QTest::newRow("screens take no study keys") << "screen" << int(Qt::Key_E) << none << 26u << false << "";
    }
    void eventsMatchActions()
    {
        QFETCH(QString, context);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(bool, mirrored);
        QFETCH(QString, action);
        QCOMPARE(StudyKeys::instance()->match(context, key, modifiers, scanCode, mirrored), action);
    }

    // sequenceOf names an event by its physical key. A Persian letter at scan code 45 becomes "K",
    // and Ctrl with a Russian letter at 52 becomes "Ctrl+Z", so stored sequences do not depend on
    // the active layout. Shift is dropped where it produces the symbol, as with "?", but kept with
    // F2. A lone modifier gets an empty name.
    void eventsAreNamedPortably_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<QString>("sequence");
        QTest::newRow("letter") << int(Qt::Key_K) << int(Qt::NoModifier) << 45u << "K";
        QTest::newRow("Persian letter") << 0x0646 << int(Qt::NoModifier) << 45u << "K";
        QTest::newRow("Ctrl and a Russian letter") << 0x042F << int(Qt::ControlModifier) << 52u << "Ctrl+Z";
        QTest::newRow("question mark") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << 61u << "?";
        QTest::newRow("Shift with a key that types nothing")
            << int(Qt::Key_F2) << int(Qt::ShiftModifier) << 68u << "Shift+F2";
        QTest::newRow("a lone modifier") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 37u << "";
    }
    void eventsAreNamedPortably()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(uint, scanCode);
        QFETCH(QString, sequence);
        QCOMPARE(StudyKeys::sequenceOf(key, modifiers, scanCode), sequence);
    }

    // A chosen key replaces the action's keys, is taken from the actions of
    // the same screens only, is kept in the preferences and can be undone.
    void chosenKeysReplaceAndAreKept()
    {
        StudyKeys *keys = StudyKeys::instance();
        QSignalSpy changed(keys, &StudyKeys::keysChanged);
        // Assigning 1 to know emits keysChanged exactly once. It replaces know's built-in keys
        // instead of adding to them, while dontKnow keeps Left.
        QVERIFY(keys->assign("know", Qt::Key_1, Qt::NoModifier, 10));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(keys->keysOf("know"), QStringList{"1"});
        QCOMPARE(keys->keysOf("dontKnow"), QStringList{"Left"});
        QCOMPARE(keys->keysOf("option1"), QStringList{"1"}); // the exam is another screen
        QCOMPARE(keys->match("flashcard", Qt::Key_1, Qt::NoModifier, 10), QStringLiteral("know"));
        // The choice is saved as a string list under "study_key_" followed by the action name.
        QCOMPARE(storage().readStringList("study_key_know"), QStringList{"1"});
        // shownKeys joins an action's keys with " / " and shows Enter as ↵. The name Space is
        // passed through tr.
        QCOMPARE(keys->shownKeys("show"), ::tr("Space") + QStringLiteral(" / ↵"));

        // A lone modifier cannot be assigned, so assign returns false.
        QVERIFY(!keys->assign("know", Qt::Key_Shift, Qt::ShiftModifier, 50));
        // Taken back: an action may be left without a key.
        QVERIFY(keys->assign("dontKnow", 0x06F1, Qt::NoModifier, 10));
        QCOMPARE(keys->keysOf("dontKnow"), QStringList{"1"});
        // know is left holding one empty sequence, which shows as empty text. Its default key 2 no
        // longer matches, because the earlier assignment replaced it.
        QCOMPARE(keys->keysOf("know"), QStringList{""});
        QCOMPARE(keys->shownKeys("know"), QString());
        QCOMPARE(keys->match("flashcard", Qt::Key_2, Qt::NoModifier, 11), QString());

        // resetAll restores know's defaults, 2 and Right, and clears its saved list.
        keys->resetAll();
        QCOMPARE(keys->keysOf("know"), QStringList({"2", "Right"}));
        QVERIFY(storage().readStringList("study_key_know").isEmpty());
    }

private:
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
};

QTEST_MAIN(StudyKeysTest)
#include "study_keys_test.moc"
