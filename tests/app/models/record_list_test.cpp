/*
 * Checks RecordList<T>, the typed list model built on RecordListModel. Its roles come from the
 * record type's properties plus a "record" role. assign() compares the new records with the
 * current ones by id, so a reload sends only insert, remove, move and dataChanged signals and
 * never a model reset. The tests also cover single edits (append, insert, takeAt, replace,
 * refresh), the from() cast, and ListRow following one row. QAbstractItemModelTester checks the
 * model's consistency while it changes. The sets() helper builds SetModel lists from short
 * "id:title" strings.
 */
#include "core/languages.h"
#include "models/list_row.h"
#include "models/record_list.h"
#include "models/set_model.h"
#include "models/word_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The typed list model the screens show their lists with: its roles, and the
// row signals a reload sends, which decide how much of a view is built again.
class RecordListTest : public QObject
{
    Q_OBJECT
private slots:
    void rolesFollowTheRecordType();
    void reloadChangesOnlyWhatDiffers_data();
    void reloadChangesOnlyWhatDiffers();
    void editsSignalTheirRows();
    void typedAccessFromAnObject();
    void listRowFollowsItsRecord();
};

// "id:title" -> a set; "b*" in a title marks a changed record.
static QList<SetModel> sets(const QStringList &entries)
{
    // section(':', 0, 0) takes the text before the first colon as the id, and section(':', 1)
    // takes the rest as the title. For example, "b:B*" gives id "b" and title "B*", so it has the
    // same id as "b:B" but differs from it.
    QList<SetModel> list;
    for (const QString &entry : entries) {
        SetModel set;
        set.id = entry.section(QLatin1Char(':'), 0, 0);
        set.title = entry.section(QLatin1Char(':'), 1);
        list.append(set);
    }
    return list;
}

void RecordListTest::rolesFollowTheRecordType()
{
    // The argument is the role name the record's id is exposed under; "id" itself is then not a
    // role (see the -1 below).
    RecordList<SetModel> list(QByteArrayLiteral("setId"));
    QSet<QByteArray> names;
    // The role names go into a set, so the check does not depend on role order.
    for (const QByteArray &name : list.roleNames())
        names.insert(name);
    // every property of the record, "id" under the given name, and the record itself
    QCOMPARE(
        names,
        (QSet<QByteArray>{"setId", "title", "description", "email", "from", "to", "isPublic", "flashcardPercentage",
                          "flashcardPassedCount", "wordsCount", "folders", "shortDescription", "record"}));

    SetModel set = SetModel::create(QStringLiteral("Birds"), QStringLiteral("Sea  and\nland birds"),
                                    QStringLiteral("ana@example.org"), LanguageCore::findFromCode("de"),
                                    LanguageCore::findFromCode("fr"));
    set.id = QStringLiteral("65a1b2c3d4e5f60718293a4b");
    set.isPublic = true;
    set.wordsCount = 12;
    list.append(set);
    const QModelIndex row = list.index(0);
    QCOMPARE(list.data(row, list.role("setId")).toString(), set.id);
    QCOMPARE(list.data(row, list.role("title")).toString(), QStringLiteral("Birds"));
    QCOMPARE(list.data(row, list.role("isPublic")).toBool(), true);
    QCOMPARE(list.data(row, list.role("wordsCount")).toInt(), 12);
    // A language role holds the whole LanguageModel in the variant.
    QCOMPARE(list.data(row, list.role("from")).value<LanguageModel>().code, QStringLiteral("de"));
    // a property read through a function
    QCOMPARE(list.data(row, list.role("shortDescription")).toString(), set.shortDescription());
    QCOMPARE(list.data(row, RecordListModel::RecordRole).value<SetModel>(), set);
    // what QML's get() gives: the record, nothing beyond the end
    const RecordListModel &model = list;
    QCOMPARE(model.get(0).value<SetModel>(), set);
    QVERIFY(!model.get(1).isValid());
    QCOMPARE(list.get(1), SetModel());
    QVERIFY(!list.data(list.index(1), list.role("title")).isValid());
    QCOMPARE(list.role("id"), -1);

    WordListModel words;
    // Property roles are numbered right after RecordRole: the role is RecordRole + 1 + the
    // property's index in the record's meta object. For example, a property at index 3 gets role
    // RecordRole + 4.
    QVERIFY(words.role("wordId") > RecordListModel::RecordRole);
    QCOMPARE(words.role("word") - RecordListModel::RecordRole - 1, WordModel::staticMetaObject.indexOfProperty("word"));
}

void RecordListTest::reloadChangesOnlyWhatDiffers_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // signals: rows inserted, removed, moved; rows read again
    QTest::addColumn<QList<int>>("rowSignals");

    // In "one moved and changed", c moves to the front (one move) and its title changes (one
    // dataChanged). In "a run removed at once", b and c are adjacent, so they go in a single
    // removal.
    QTest::newRow("same") << QStringList{"a:A", "b:B", "c:C"} << QStringList{"a:A", "b:B", "c:C"}
                          << QList<int>{0, 0, 0, 0};
    QTest::newRow("one changed") << QStringList{"a:A", "b:B", "c:C"} << QStringList{"a:A", "b:B*", "c:C"}
                                 << QList<int>{0, 0, 0, 1};
    QTest::newRow("one added between") << QStringList{"a:A", "c:C"} << QStringList{"a:A", "b:B", "c:C"}
                                       << QList<int>{1, 0, 0, 0};
    QTest::newRow("one removed") << QStringList{"a:A", "b:B", "c:C"} << QStringList{"a:A", "c:C"}
                                 << QList<int>{0, 1, 0, 0};
    QTest::newRow("a run removed at once")
        << QStringList{"a:A", "b:B", "c:C", "d:D"} << QStringList{"a:A", "d:D"} << QList<int>{0, 1, 0, 0};
    QTest::newRow("one moved and changed")
        << QStringList{"a:A", "b:B", "c:C"} << QStringList{"c:C*", "a:A", "b:B"} << QList<int>{0, 0, 1, 1};
    // A duplicated id collapses: the second copy counts as one removed row.
    QTest::newRow("a key twice") << QStringList{"a:A", "a:A"} << QStringList{"a:A"} << QList<int>{0, 1, 0, 0};
    // All the old rows go in one removal, while each new row is inserted with its own signal. That
    // gives 2 inserts here, and also 2 in "from empty".
    QTest::newRow("all new") << QStringList{"a:A", "b:B"} << QStringList{"c:C", "d:D"} << QList<int>{2, 1, 0, 0};
    QTest::newRow("from empty") << QStringList{} << QStringList{"a:A", "b:B"} << QList<int>{2, 0, 0, 0};
    QTest::newRow("to empty") << QStringList{"a:A", "b:B"} << QStringList{} << QList<int>{0, 1, 0, 0};
}

void RecordListTest::reloadChangesOnlyWhatDiffers()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, rowSignals);

    RecordList<SetModel> list(QByteArrayLiteral("setId"));
    list.setRecords(sets(before));
    // The tester and spies are attached after the first fill, so only what assign() sends is
    // checked.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&list, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy count(&list, &RecordListModel::countChanged);

    list.assign(sets(after));
    QCOMPARE(list.records(), sets(after));
    QCOMPARE(reset.size(), 0);
    QCOMPARE((QList<int>{int(inserted.size()), int(removed.size()), int(moved.size()), int(changed.size())}),
             rowSignals);
    // countChanged fires once only when the number of rows differs; reordering or edits at the
    // same size send none.
    QCOMPARE(count.size(), before.size() == after.size() ? 0 : 1);
}

void RecordListTest::editsSignalTheirRows()
{
    RecordList<SetModel> list(QByteArrayLiteral("setId"));
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy count(&list, &RecordListModel::countChanged);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // setRecords, append, insert and takeAt each change the count, which gives the 4 below. After
    // them the rows are z,a,c,d, so "c" is at 2 and "b" is gone.
    list.setRecords(sets({"a:A", "b:B", "c:C"}));
    list.append(sets({"d:D"}).first());
    list.insert(0, sets({"z:Z"}).first());
    QCOMPARE(list.takeAt(2).id, QStringLiteral("b"));
    QCOMPARE(count.size(), 4);
    QCOMPARE(list.indexOf(&SetModel::id, QStringLiteral("c")), 2);
    QCOMPARE(list.indexOf(&SetModel::id, QStringLiteral("b")), -1);

    // replace() signals dataChanged for just that row, with the top and bottom index both at 2.
    // Filling from empty did not emit dataChanged, so the count is 1.
    list.replace(2, sets({"c:C*"}).first());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 2);
    // Passing false replaces without a signal, and a row past the end is ignored, so the count
    // stays 1.
    list.replace(2, sets({"c:C**"}).first(), false);
    list.replace(9, sets({"x:X"}).first());
    QCOMPARE(changed.size(), 1);
    // refresh() emits one dataChanged spanning every row, from 0 to count() - 1, which is 3 here.
    list.refresh();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.last().at(1).toModelIndex().row(), list.count() - 1);
    // takeAt past the end returns a default SetModel with an empty id.
    QCOMPARE(list.takeAt(9).id, QString());
}

void RecordListTest::typedAccessFromAnObject()
{
    WordListModel words;
    RecordList<SetModel> sets;
    QObject other;
    // from() returns the object only when it is a RecordList of that exact record type; any other
    // object, and nullptr itself, give nullptr.
    QCOMPARE(WordListModel::from(&words), &words);
    QCOMPARE(RecordList<WordModel>::from(&sets), nullptr);
    QCOMPARE(RecordList<SetModel>::from(&sets), &sets);
    QCOMPARE(RecordList<SetModel>::from(&other), nullptr);
    QCOMPARE(RecordList<SetModel>::from(nullptr), nullptr);
}

void RecordListTest::listRowFollowsItsRecord()
{
    RecordList<SetModel> list(QByteArrayLiteral("setId"));
    list.setRecords(sets({"a:A", "b:B"}));
    ListRow row;
    QSignalSpy changed(&row, &ListRow::recordChanged);
    // The model is set before the row, and record() then reads row 1 of the list.
    row.setModel(&list);
    row.setRow(1);
    const auto title = [&row] { return row.record().value<SetModel>().title; };
    QCOMPARE(title(), QStringLiteral("B"));
    // The signals from the setup are dropped so that only later edits are counted.
    changed.clear();

    list.replace(0, sets({"a:A*"}).first()); // another row
    QCOMPARE(changed.size(), 0);
    list.replace(1, sets({"b:B*"}).first());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(title(), QStringLiteral("B*"));
    // Inserting at 0 shifts "a:A*" into row 1, so the row reports a change without that record
    // itself being edited.
    list.insert(0, sets({"z:Z"}).first()); // the row now holds another record
    QCOMPARE(changed.size(), 2);
    QCOMPARE(title(), QStringLiteral("A*"));
    // The list shrinks to one record, leaving row 1 past the end, and the row signals a change
    // once more.
    list.setRecords(sets({"c:C"}));
    QCOMPARE(changed.size(), 3);
    // beyond the end: null, which QML reads as no record
    QCOMPARE(row.record().metaType(), QMetaType::fromType<std::nullptr_t>());
}

QTEST_GUILESS_MAIN(RecordListTest)
#include "record_list_test.moc"
