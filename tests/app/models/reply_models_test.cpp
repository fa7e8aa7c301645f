/*
 * Checks the shared reply readers: ApiModel's reading of the success and message envelope, a
 * subclass reading its own members in fromJson, FieldModel and FormModel reading per-field form
 * errors, and PagingModel::fromJson. JSON fixtures come from the test data directory. Throughout,
 * values of the wrong type are reported by parse() returning false or by a ParseResult error, so
 * exceptions do not escape the readers.
 */
#include "app_test_paths.h"
#include "models/api/api_model.h"
#include "models/api/field_model.h"
#include "models/api/form_model.h"
#include "models/paging_model.h"

#include <QFile>
#include <QtTest>

using json = nlohmann::ordered_json;

namespace {
json fixture(const char *name)
{
    // The data directory macro is a string literal, joined at compile time. A file that cannot be
    // opened gives a null json, which the is_object() check below rejects.
    QFile file(QStringLiteral(VOCABY_TEST_DATA_DIR "/api/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return json();
    return json::parse(file.readAll().toStdString());
}

// A typed reply as later issues write them: its own member read in fromJson.
class CountModel : public ApiModel
{
public:
    // Starts at -1, so a count that was never read shows up as -1.
    qint64 count = -1;

protected:
    // at() and get() throw when a key is missing or has the wrong type. The "bad" case below shows
    // parse() catching this, returning false and setting parseError().
    void fromJson(const json &reply) override { count = reply.at("data").at("count").get<qint64>(); }
};
} // namespace

class ReplyModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void apiModelParse_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("success");
        // Success is true only for boolean true or the exact text "true"; 1, "TRUE" and "false"
        // read as false. A missing or null message stays "unknown", and a number turns into its
        // text, so 12 gives "12".
        QTest::newRow("only success text true") << QByteArray(R"({"success":"true"})") << "unknown" << true;
        QTest::newRow("success boolean") << QByteArray(R"({"success":true,"message":"ok"})") << "ok" << true;
        QTest::newRow("success number 1") << QByteArray(R"({"success":1})") << "unknown" << false;
        QTest::newRow("success text TRUE") << QByteArray(R"({"success":"TRUE"})") << "unknown" << false;
        QTest::newRow("success text false") << QByteArray(R"({"success":"false"})") << "unknown" << false;
        QTest::newRow("empty") << QByteArray("{}") << "unknown" << false;
        QTest::newRow("null message kept") << QByteArray(R"({"message":null})") << "unknown" << false;
        QTest::newRow("number message") << QByteArray(R"({"message":12})") << "12" << false;
        QTest::newRow("key message") << QByteArray(R"({"success":false,"message":"error.login.active"})")
                                     << "error.login.active" << false;
    }
    void apiModelParse()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, success);
        ApiModel model;
        // The envelope parse succeeds for every row, even when its values are odd.
        QVERIFY(model.parse(json::parse(reply.toStdString())));
        QCOMPARE(model.message, message);
        QCOMPARE(model.success, success);
    }

    void subclassReadsItsMembersWithoutThrowing()
    {
        CountModel good;
        QVERIFY(good.parse(json::parse(R"({"success":true,"data":{"count":3}})")));
        QCOMPARE(good.count, 3);
        QVERIFY(good.success);

        CountModel bad;
        QVERIFY(!bad.parse(json::parse(R"({"success":true,"data":{"count":"3"}})")));
        QVERIFY(!bad.parseError().isEmpty());
        // success is still set, because the envelope is read before fromJson fails.
        QVERIFY(bad.success); // the envelope was still read
    }

    void fieldModelParse_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error"); // "-" for none
        // An empty-string or null error counts as no error, and a numeric error turns into text. A
        // non-text value, a non-boolean success, or a field that is not an object fails the parse.
        QTest::newRow("empty error") << QByteArray(R"({"value":"a","error":"","success":true})") << true << "-";
        QTest::newRow("number error") << QByteArray(R"({"error":5})") << true << "5";
        QTest::newRow("text error") << QByteArray(R"({"error":"error.email"})") << true << "error.email";
        QTest::newRow("no members") << QByteArray("{}") << true << "-";
        QTest::newRow("null error") << QByteArray(R"({"error":null})") << true << "-";
        QTest::newRow("value not text") << QByteArray(R"({"value":1})") << false << "-";
        QTest::newRow("success not boolean") << QByteArray(R"({"success":"true"})") << false << "-";
        QTest::newRow("not an object") << QByteArray(R"("x")") << false << "-";
    }
    void fieldModelParse()
    {
        QFETCH(QByteArray, field);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        const auto result = FieldModel::parse(json::parse(field.toStdString()));
        QCOMPARE(result.ok(), ok);
        if (!ok) {
            QVERIFY(!result.error().isEmpty());
            return;
        }
        // value_or maps an absent error to the row's "-".
        QCOMPARE(result.value().error.value_or("-"), error);
    }

    void formModelKeepsOrderAndIndexes()
    {
        const json reply = fixture("register_form_reply.json");
        QVERIFY(reply.is_object());
        ApiModel envelope;
        QVERIFY(envelope.parse(reply));
        QCOMPARE(envelope.message, QStringLiteral("error.form"));
        const auto form = FormModel::parse(reply.at("form"));
        QVERIFY2(form.ok(), qPrintable(form.error()));
        // names() keeps the fields in the order the reply lists them.
        QCOMPARE(form.value().names(), (QStringList{"password", "email", "name"}));
        QCOMPARE(form.value()["email"]->error.value_or(""), QStringLiteral("error.email.exist"));
        QVERIFY(!form.value()["name"]->error.has_value());
        // Indexing a field that is not in the form gives an empty optional, not an error.
        QVERIFY(!form.value()["phone"].has_value());

        const auto broken = FormModel::parse(json::parse(R"({"email":{"success":"yes"}})"));
        QVERIFY(!broken.ok());
        // The error text starts with the name of the field that failed; a field that is not an
        // object also fails the whole form.
        QVERIFY(broken.error().startsWith("email"));
        QVERIFY(!FormModel::parse(json::parse(R"({"email":"x"})")).ok());
    }

    void pagingModel_data()
    {
        QTest::addColumn<QByteArray>("paging");
        QTest::addColumn<bool>("ok");
        // Missing or null members take defaults. Types must match exactly, so the text "3", the
        // float 12.0 for an integer page, 0 for a flag and a number for orderBy each fail.
        QTest::newRow("empty object") << QByteArray("{}") << true;
        QTest::newRow("nulls") << QByteArray(R"({"total":null,"orderBy":null})") << true;
        QTest::newRow("total text") << QByteArray(R"({"total":"3"})") << false;
        QTest::newRow("page 12.0") << QByteArray(R"({"page":12.0})") << false;
        QTest::newRow("disableLast number") << QByteArray(R"({"disableLast":0})") << false;
        QTest::newRow("orderBy number") << QByteArray(R"({"orderBy":1})") << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
    }
    void pagingModel()
    {
        QFETCH(QByteArray, paging);
        QFETCH(bool, ok);
        const auto result = PagingModel::fromJson(json::parse(paging.toStdString()));
        QCOMPARE(result.ok(), ok);
        if (!ok) {
            QVERIFY(!result.error().isEmpty());
            return;
        }
        const PagingModel &model = result.value();
        // The defaults are 0 for the counts, "_id" for orderBy and false for the flags.
        QCOMPARE(model.total, 0);
        QCOMPARE(model.pageSize, 0);
        QCOMPARE(model.orderBy, QStringLiteral("_id"));
        QCOMPARE(model.disableFirst, false);
        QCOMPARE(model.orderReverse, false);
    }

    void pagingModelReadsEveryMember()
    {
        // The fixture's paging block sets every member, so each one can be checked against a
        // non-default value.
        const auto result = PagingModel::fromJson(fixture("sets_list_reply.json").at("paging"));
        QVERIFY2(result.ok(), qPrintable(result.error()));
        const PagingModel &m = result.value();
        QCOMPARE(m.total, 3);
        QCOMPARE(m.count, 3);
        QCOMPARE(m.page, 1);
        QCOMPARE(m.pageSize, 999999);
        QCOMPARE(m.toEnd, 0);
        QCOMPARE(m.rangeTo, 3);
        QCOMPARE(m.rangeFrom, 1);
        QCOMPARE(m.disableFirst, true);
        QCOMPARE(m.disableLast, true);
        QCOMPARE(m.orderBy, QStringLiteral("title"));
        QCOMPARE(m.orderReverse, true);
    }
};

QTEST_GUILESS_MAIN(ReplyModelsTest)
#include "reply_models_test.moc"
