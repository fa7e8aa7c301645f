/*
 * Searches an image service for thumbnails one page at a time. searchPhotos sets the text and
 * fetches, and next and back move within 1..pageCount and fetch again. Each fetch clears the list
 * and sends one GET. A 200 JSON reply with "results" and an integer "page_count" keeps every
 * string "thumbnail". Any other reply shows an error bar. The loading flag is cleared and
 * fetched() is emitted at the end of every fetch with a non-empty text.
 */
#include "controllers/photos_controller.h"

#include "config/app_config.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

PhotosController::PhotosController(QObject *parent)
    : Controller(parent)
    , m_network(new QNetworkAccessManager(this))
{}

void PhotosController::setSearchText(const QString &text)
{
    setIfChanged(m_searchText, text, this, &PhotosController::searchTextChanged);
}

void PhotosController::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &PhotosController::loadingChanged);
}

QUrl PhotosController::searchUrl(const QString &text, int page)
{
    QUrl url(AppConfig::instance().imageSearchUrl() + QStringLiteral("v1/images/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("q"), QString::fromUtf8(QUrl::toPercentEncoding(text)));
    query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("20"));
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    url.setQuery(query);
    return url;
}

void PhotosController::searchPhotos(const QString &text)
{
    setSearchText(text);
    fetchPhotos();
}

void PhotosController::next()
{
    // pageCount starts at 1 and only a reply raises it, so next() does nothing before the first
    // successful fetch.
    if (m_page >= m_pageCount)
        return;
    ++m_page;
    emit pageChanged();
    fetchPhotos();
}

void PhotosController::back()
{
    if (m_page <= 1)
        return;
    --m_page;
    emit pageChanged();
    fetchPhotos();
}

void PhotosController::fail(const QString &description)
{
    SnackbarHelper::showSnack(description, QStringLiteral("Error"));
}

void PhotosController::fetchPhotos()
{
    // An empty text sends nothing and leaves the current photos and page as they are.
    if (m_searchText.isEmpty()) {
        setLoading(false);
        return;
    }
    setLoading(true);
    // The old thumbnails are cleared before the request, so a failed fetch leaves the list empty.
    m_photos.clear();
    emit photosChanged();

    QNetworkReply *reply = m_network->get(QNetworkRequest(searchUrl(m_searchText, m_page)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater frees the reply only after this handler returns, so it can still be read
        // below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means no HTTP answer came back (no connection, for example), so the network
        // error text is shown.
        if (status == 0) {
            fail(reply->errorString());
        } else if (status != 200) {
            fail(QStringLiteral("Exception: Failed to load photos"));
        } else {
            const QByteArray body = reply->readAll();
            // The parse does not throw. Invalid JSON gives a discarded value, which is told apart
            // below from valid JSON that lacks the fields.
            const auto json =
                nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
            const bool ok = json.is_object() && json.contains("results") && json["results"].is_array()
                && json.contains("page_count") && json["page_count"].is_number_integer();
            if (!ok) {
                fail(json.is_discarded() ? QStringLiteral("FormatException: the reply is not JSON")
                                         : QStringLiteral("FormatException: the reply has no results or page count"));
            } else {
                m_pageCount = json["page_count"].get<int>();
                emit pageChanged();
                for (const auto &result : json["results"]) {
                    // Results that are not objects, or that have no string thumbnail, are skipped;
                    // they do not fail the page.
                    const auto thumbnail = result.is_object() ? result.find("thumbnail") : result.end();
                    if (thumbnail == result.end() || !thumbnail->is_string())
                        continue;
                    m_photos.append(QString::fromStdString(thumbnail->get<std::string>()));
                    emit photosChanged();
                }
            }
        }
        setLoading(false);
        emit fetched();
    });
}
