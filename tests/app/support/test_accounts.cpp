#include "test_accounts.h"

#include "api/api_interface.h"
#include "helpers/store_helper.h"
#include "test_server.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <optional>

using Json = nlohmann::ordered_json;

namespace {
// Account requests go with the client token, whoever is signed in here.
std::optional<ApiResult> post(const Json &body, const QString &path)
{
    std::optional<ApiResult> result;
    ApiInteface::post(
        body, path, true, nullptr, [&](const ApiResult &value) { result = value; }, ApiInteface::Credentials::Client);
    QTest::qWaitFor([&] { return result.has_value(); }, 15000);
    return result;
}

bool open(const QString &address)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(address)));
    QTest::qWaitFor([reply] { return reply->isFinished(); }, 15000);
    const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
    delete reply;
    return ok;
}

bool saved(const QString &key, const QString &value)
{
    std::optional<bool> ok;
    storage().save(key, value, [&](bool written) { ok = written; });
    QTest::qWaitFor([&] { return ok.has_value(); }, 5000);
    return ok.value_or(false);
}
} // namespace

TestAccount signUp(TestServer &server, const QString &name, const QString &email, const QString &password)
{
    TestAccount account{QString(), email, name, QString()};
    const QDir outbox(server.outboxDir());
    const auto mails = [&outbox] { return outbox.entryList({QStringLiteral("*.eml")}, QDir::Files).size(); };
    const qsizetype before = mails();
    const auto registered =
        post({{"name", name.toStdString()}, {"email", email.toStdString()}, {"password", password.toStdString()}},
             QStringLiteral("register"));
    if (!registered || !registered->ok())
        return account;
    // The activation mail may be written after the reply.
    QTest::qWaitFor([&] { return mails() > before; }, 15000);
    const QString link = server.mailedLink(QStringLiteral("token="));
    if (!link.contains(QStringLiteral("activ")) || !open(link))
        return account;
    const TestAccount signedIn = logIn(email, password);
    account.token = signedIn.token;
    account.userId = signedIn.userId;
    return account;
}

TestAccount logIn(const QString &email, const QString &password)
{
    TestAccount account{QString(), email, QString(), QString()};
    const auto login =
        post({{"email", email.toStdString()}, {"password", password.toStdString()}}, QStringLiteral("login"));
    if (!login || !login->ok())
        return account;
    const Json data = login->value().value("data", Json::object());
    account.token = QString::fromStdString(data.value("token", std::string()));
    account.userId = QString::fromStdString(data.value("user_id", std::string()));
    account.name = QString::fromStdString(data.value("name", std::string()));
    return account;
}

bool signInAs(const TestAccount &account)
{
    Json user = Json::object();
    user["uid"] = account.userId.toStdString();
    user["name"] = account.name.toStdString();
    user["email"] = account.email.toStdString();
    user["photoUrl"] = "";
    return saved(QStringLiteral("session_token"), account.token)
        && saved(QStringLiteral("vocaby_user_id"), account.userId)
        && saved(QStringLiteral("user"), QString::fromStdString(user.dump()));
}
