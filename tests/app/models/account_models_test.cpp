/*
 * Checks that the login and registration reply models turn JSON replies into typed values and
 * report type mismatches through parseError() instead of failing the test. Each data function
 * lists a reply and whether it should parse, and the test function of the same name parses it and,
 * only on success, checks the fields it read. The login test also checks the record that
 * toJsonMap() builds from a parsed reply.
 */
#include "models/api/login_model.h"
#include "models/api/register_model.h"

#include <QTest>

using Json = nlohmann::ordered_json;

// Reading the login and registration replies.
class AccountModelsTest : public QObject
{
    Q_OBJECT
private slots:
    void loginReplies_data();
    void loginReplies();
    void registerReplies_data();
    void registerReplies();
};

void AccountModelsTest::loginReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("fieldWithError");

    // A complete success reply, so the user id is read and no form field carries an error.
    QTest::newRow("full") << R"({"success":true,"message":"login.success","data":{"user_id":"u1","name":"Ada",)"
                             R"("email":"ada@example.org","photoUrl":"","token":"t"}})"
                          << true << "u1"
                          << "";
    // A reply with neither data nor form still parses, and userId stays empty.
    QTest::newRow("no data is an empty object") << R"({"success":false,"message":"error.login"})" << true << ""
                                                << "";
    // The email field's error is set, and the test reaches it through form["email"].
    QTest::newRow("field errors") << R"({"success":false,"form":{"email":{"value":"x","success":false,)"
                                     R"("error":"error.email"}}})"
                                  << true << ""
                                  << "email";
    // The user id must be text, so a number marks the whole reply as unparsed.
    QTest::newRow("number as user id fails") << R"({"success":true,"data":{"user_id":42}})" << false << ""
                                             << "";
    QTest::newRow("data not an object fails") << R"({"success":true,"data":"u1"})" << false << ""
                                              << "";
    QTest::newRow("form not an object fails") << R"({"success":false,"form":[]})" << false << ""
                                              << "";
}

void AccountModelsTest::loginReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, parsed);
    QFETCH(QString, userId);
    QFETCH(QString, fieldWithError);

    LoginModel model;
    // Before any parse the model holds message "unknown" and success false.
    QCOMPARE(model.message, QStringLiteral("unknown"));
    QCOMPARE(model.success, false);
    model = LoginModel::parse(Json::parse(reply.toStdString()));
    // A parsed row must leave parseError() empty, and a failing row must fill it.
    QCOMPARE(model.parseError().isEmpty(), parsed);
    if (!parsed)
        return;
    QCOMPARE(model.userId, userId);
    if (!fieldWithError.isEmpty())
        QVERIFY(model.form[fieldWithError]->error.has_value());
    // ordered_json keeps insertion order, so the record has exactly four keys, "uid" comes first,
    // and the token is never written out.
    const Json record = model.toJsonMap();
    QCOMPARE(record.size(), 4u);
    QCOMPARE(record.begin().key(), std::string("uid"));
    QVERIFY(!record.contains("token"));
}

void AccountModelsTest::registerReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("parsed");

    QTest::newRow("success") << R"({"success":true,"message":"register.success","data":{"user_id":"u1"}})" << true;
    QTest::newRow("no form, no data") << R"({"success":false,"message":"error.unknown"})" << true;
    // As in login, a numeric user_id fails the parse.
    QTest::newRow("user id must be a text") << R"({"success":true,"data":{"user_id":7}})" << false;
}

void AccountModelsTest::registerReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, parsed);
    const RegisterModel model = RegisterModel::parse(Json::parse(reply.toStdString()));
    QCOMPARE(model.parseError().isEmpty(), parsed);
}

QTEST_GUILESS_MAIN(AccountModelsTest)
#include "account_models_test.moc"
