/*
 * Tests PhotosController's image search against a local TestServer whose root URL is set as
 * "services/image_search_url" once in initTestCase, inside an isolated environment with in-memory
 * preferences. The search helper runs one search and waits for the controller's fetched signal.
 * The tests cover the request URL, an empty search, paging with next and back, a search with no
 * hits, and the error bar for a service that answers 404 or cannot be reached.
 */
#include "config/app_config.h"
#include "controllers/photos_controller.h"
#include "helpers/snackbar_helper.h"
#include "support/isolated_environment.h"
#include "support/memory_preferences_service.h"
#include "support/store_fixture.h"
#include "support/test_server.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// The photo picker's search against the server's image search.
class PhotosControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_server.stop(); }

    void requestForm();
    void emptyTextSendsNothing();
    void findsPicturesAndPages();
    void noResults();
    void refusedAndUnreachableServicesShowAnError_data();
    void refusedAndUnreachableServicesShowAnError();

private:
    bool search(PhotosController &photos, const QString &text);
    std::unique_ptr<IsolatedEnvironment> m_env;
    MemoryPreferencesService m_prefs;
    TestServer m_server;
};

void PhotosControllerTest::initTestCase()
{
    m_env = std::make_unique<IsolatedEnvironment>();
    QVERIFY(loadStore(&m_prefs));
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    AppConfig::instance().override("services/image_search_url", m_server.rootUrl());
}

// Succeeds only if fetched arrives within 10 s and loading is already false by then.
bool PhotosControllerTest::search(PhotosController &photos, const QString &text)
{
    QSignalSpy fetched(&photos, &PhotosController::fetched);
    photos.searchPhotos(text);
    return fetched.wait(10000) && !photos.loading();
}

void PhotosControllerTest::requestForm()
{
    // The text is percent-encoded (space as %20, '&' as %26), the page size is fixed at 20 and the
    // page number is passed through.
    const QUrl url = PhotosController::searchUrl("red apple&pie", 3);
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             m_server.rootUrl() + "v1/images/?format=json&q=red%20apple%26pie&per_page=20&page=3");
}

void PhotosControllerTest::emptyTextSendsNothing()
{
    PhotosController photos;
    QSignalSpy fetched(&photos, &PhotosController::fetched);
    photos.searchPhotos("");
    // An empty text starts no request: loading stays false and fetched never fires.
    QVERIFY(!photos.loading());
    QVERIFY(photos.photos().isEmpty());
    QCOMPARE(fetched.size(), 0);
}

void PhotosControllerTest::findsPicturesAndPages()
{
    PhotosController photos;
    QVERIFY(search(photos, "cat"));
    QVERIFY(!photos.photos().isEmpty());
    QVERIFY(photos.photos().size() <= 20);
    QVERIFY(photos.photos().first().startsWith(m_server.rootUrl() + "v1/images/thumbnails/"));
    QCOMPARE(photos.page(), 1);

    QVERIFY(search(photos, "icons"));
    QVERIFY(photos.pageCount() > 2);
    QCOMPARE(photos.photos().size(), 20);
    const QStringList first = photos.photos();
    QSignalSpy fetched(&photos, &PhotosController::fetched);
    // back() on page 1 sends nothing, so no fetched signal.
    photos.back(); // already on the first page
    QCOMPARE(fetched.size(), 0);
    photos.next();
    QVERIFY(fetched.wait(10000));
    QCOMPARE(photos.page(), 2);
    QVERIFY(photos.photos() != first);

    // A new text keeps the page.
    QVERIFY(search(photos, "animal"));
    QCOMPARE(photos.page(), 2);
    photos.back();
    QVERIFY(fetched.wait(10000));
    QCOMPARE(photos.page(), 1);

    // On the last page "Next" does nothing.
    const int last = photos.pageCount();
    // Steps forward one page at a time, waiting for each fetch, until the last page.
    for (int page = photos.page(); page < last; ++page) {
        photos.next();
        QVERIFY(fetched.wait(10000));
    }
    QCOMPARE(photos.page(), last);
    const int before = fetched.size();
    // next() on the last page sends nothing, so the spy count stays the same.
    photos.next();
    QCOMPARE(fetched.size(), before);
    QVERIFY(photos.photos().size() <= 20);
}

void PhotosControllerTest::noResults()
{
    PhotosController photos;
    QVERIFY(search(photos, "qwertyzxcvb"));
    QVERIFY(photos.photos().isEmpty());
    // A search with no hits leaves the page count at 0 but keeps the text.
    QCOMPARE(photos.pageCount(), 0);
    QCOMPARE(photos.searchText(), QStringLiteral("qwertyzxcvb"));
}

void PhotosControllerTest::refusedAndUnreachableServicesShowAnError_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << "api/"
                             << "Exception: Failed to load photos"; // the API answers 404 there
    QTest::newRow("unreachable") << "closed"
                                 << "";
}

void PhotosControllerTest::refusedAndUnreachableServicesShowAnError()
{
    QFETCH(QString, base);
    QFETCH(QString, message);
    if (base == "closed") {
        // Listens on a free local port and closes it at once, so the address refuses connections.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        base = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
    } else {
        base = m_server.rootUrl() + base;
    }
    AppConfig::instance().override("services/image_search_url", base);
    SnackbarHelper::closeAll();
    PhotosController photos;
    QVERIFY(search(photos, "cat"));
    // Restored before the checks, so a failing check does not leave later tests pointed at the
    // broken address.
    AppConfig::instance().override("services/image_search_url", m_server.rootUrl());
    QVERIFY(photos.photos().isEmpty());
    SnackController *bar = SnackbarHelper::instance()->current();
    QVERIFY(bar);
    QCOMPARE(bar->title, QStringLiteral("Error"));
    if (!message.isEmpty())
        QCOMPARE(bar->message, message);
    else
        QVERIFY(!bar->message.isEmpty());
}

QTEST_MAIN(PhotosControllerTest)
#include "photos_controller_test.moc"
