#pragma once

#include "navigation/controller.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

// The photo picker's search: pages of 20 thumbnails from the image search
// ("<image_search_url>v1/images/?format=json&q=...&per_page=20&page=N").
// A new text keeps the page number. Failures show an "Error" message bar.
class APP_EXPORT PhotosController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList photos READ photos NOTIFY photosChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pageChanged)
public:
    explicit PhotosController(QObject *parent = nullptr);

    QStringList photos() const { return m_photos; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool loading() const { return m_loading; }
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }

    Q_INVOKABLE void searchPhotos(const QString &text);
    Q_INVOKABLE void fetchPhotos();
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();

    static QUrl searchUrl(const QString &text, int page);

signals:
    void photosChanged();
    void searchTextChanged();
    void loadingChanged();
    void pageChanged();
    // A fetch has ended (after the loading flag was cleared).
    void fetched();

private:
    void setLoading(bool loading);
    void fail(const QString &description);

    QNetworkAccessManager *m_network;
    QStringList m_photos;
    QString m_searchText;
    bool m_loading = false;
    int m_page = 1;
    int m_pageCount = 1;
};
