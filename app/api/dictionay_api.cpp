#include "api/dictionay_api.h"

#include "api/api_interface.h"
#include "config/app_config.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDictionary, "vocaby.dictionary")

QUrl DictionayApi::wordUrl(const QString &word)
{
    QString base = AppConfig::instance().dictionaryUrl();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + QStringLiteral("api/v2/entries/en/") + QString::fromUtf8(QUrl::toPercentEncoding(word)));
}

QList<DicModel> DictionayApi::parseEntries(const QByteArray &body)
{
    const auto json = nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    QList<DicModel> entries;
    if (!json.is_array())
        return entries;
    for (const auto &element : json) {
        ParseResult<DicModel> entry = DicModel::fromJson(element);
        if (!entry.ok()) {
            qCWarning(lcDictionary).noquote() << "malformed dictionary entry:" << entry.error();
            return {};
        }
        entries.append(std::move(entry.value()));
    }
    return entries;
}

void DictionayApi::getWordMeaning(const QString &word, QObject *context, Done done)
{
    const QUrl url = wordUrl(word);
    QNetworkReply *reply = ApiInteface::instance().network()->get(QNetworkRequest(url));
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, hasContext, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ParseResult<QList<DicModel>> result = ParseResult<QList<DicModel>>::success({});
        if (status == 0)
            result = ParseResult<QList<DicModel>>::failure(Failure{reply->errorString(), Failure::Kind::Transport, 0});
        else if (status == 200)
            result = ParseResult<QList<DicModel>>::success(parseEntries(reply->readAll()));
        else if (status != 404)
            result = ParseResult<QList<DicModel>>::failure(
                Failure{QStringLiteral("error.unknown"), Failure::Kind::Refused, status});
        qCInfo(lcDictionary).noquote() << "GET" << reply->url().path() << status
                                       << (result.ok() ? QString::number(result.value().size()) + " entries"
                                                       : result.error());
        if (hasContext && !guard)
            return;
        done(result);
    });
}
