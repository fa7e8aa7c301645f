/*
 * Tests Messaging without a real push service. RecordingNotifications stands in for the
 * notification server: it records each shown title and body, answers at once with ids 1, 2, … in
 * the order shown, and its click() raises activated as a user click would. message() builds a push
 * message with a fixed id and url, with or without notification text. The tests cover the
 * permission and token callbacks, repeated token announcements, and how deliver() treats
 * foreground messages, which are only signalled, and background ones, which go to the handler and
 * the desktop and open once on click.
 */
#include "services/messaging.h"

#include "platform/local_notifications_service.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

namespace {

// Stands in for the desktop's notification server.
class RecordingNotifications : public LocalNotificationsService
{
public:
    using LocalNotificationsService::LocalNotificationsService;
    void show(const QString &title, const QString &body, Callback done) override
    {
        shown.append({title, body});
        // The id is the list size after appending, so the first notification gets id 1, the id the
        // background test clicks.
        done(true, uint(shown.size()), QString());
    }
    void close(uint) override {}
    void click(uint id) { emit activated(id); }
    QList<QPair<QString, QString>> shown;
};

PushMessage message(bool withNotification)
{
    PushMessage m;
    m.messageId = QStringLiteral("m1");
    m.data.insert(QStringLiteral("url"), QStringLiteral("https://example.org/news"));
    // Without a notification the message is data only, which the background test uses to check
    // that nothing is shown.
    m.hasNotification = withNotification;
    if (withNotification) {
        m.title = QStringLiteral("New words");
        m.body = QStringLiteral("Your set was copied");
    }
    return m;
}

} // namespace

class MessagingTest : public QObject
{
    Q_OBJECT

private slots:
    void permissionCompletesAndThereIsNoTokenYet()
    {
        Messaging messaging(nullptr);
        std::optional<MessagingService::Permission> permission;
        std::optional<QString> token;
        messaging.requestPermission(PushPermissionRequest(), [&](MessagingService::Permission p) { permission = p; });
        messaging.getToken([&](const QString &t) { token = t; });
        // Both answers must come later from the event loop, not inside the calls themselves.
        QVERIFY(!permission && !token);
        QTRY_VERIFY(permission && token);
        QCOMPARE(*permission, MessagingService::Permission::Authorized);
        // No token was ever set, so the answer is an empty string rather than no answer.
        QVERIFY(token->isEmpty());
    }

    void newTokenIsAnnouncedOnce()
    {
        Messaging messaging(nullptr);
        QSignalSpy refreshed(&messaging, &MessagingService::tokenRefreshed);
        messaging.setToken(QStringLiteral("device-1"));
        // Setting the same token a second time must not emit tokenRefreshed again.
        messaging.setToken(QStringLiteral("device-1"));
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(refreshed.at(0).at(0).toString(), QStringLiteral("device-1"));
        std::optional<QString> token;
        messaging.getToken([&](const QString &t) { token = t; });
        QTRY_VERIFY(token);
        QCOMPARE(*token, QStringLiteral("device-1"));
    }

    void foregroundMessageIsSignalled()
    {
        RecordingNotifications notifications;
        Messaging messaging(&notifications);
        int background = 0;
        messaging.setBackgroundHandler([&](const PushMessage &) { ++background; });
        QSignalSpy received(&messaging, &MessagingService::messageReceived);
        // With true as the second argument the message is expected only on messageReceived, with
        // neither the background handler nor a desktop notification.
        messaging.deliver(message(true), true);
        QCOMPARE(received.size(), 1);
        const auto delivered = received.at(0).at(0).value<PushMessage>();
        QCOMPARE(delivered.title, QStringLiteral("New words"));
        QCOMPARE(delivered.data.value(QStringLiteral("url")).toString(), QStringLiteral("https://example.org/news"));
        QCOMPARE(background, 0);
        QVERIFY(notifications.shown.isEmpty());
    }

    void backgroundMessageGoesToTheHandlerAndTheDesktop()
    {
        RecordingNotifications notifications;
        Messaging messaging(&notifications);
        QList<PushMessage> handled;
        messaging.setBackgroundHandler([&](const PushMessage &m) { handled.append(m); });
        QSignalSpy received(&messaging, &MessagingService::messageReceived);
        QSignalSpy opened(&messaging, &MessagingService::messageOpened);

        // With false the handler gets the message and the desktop shows its title, but
        // messageReceived stays silent.
        messaging.deliver(message(true), false);
        QCOMPARE(handled.size(), 1);
        QCOMPARE(received.size(), 0);
        QCOMPARE(notifications.shown.size(), 1);
        QCOMPARE(notifications.shown.first().first, QStringLiteral("New words"));

        // Id 1 is the one RecordingNotifications returned for the notification just shown.
        notifications.click(1);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).value<PushMessage>().messageId, QStringLiteral("m1"));
        notifications.click(1); // a second click opens nothing more
        QCOMPARE(opened.size(), 1);

        // A data-only message reaches the handler but shows nothing.
        messaging.deliver(message(false), false);
        QCOMPARE(handled.size(), 2);
        QCOMPARE(notifications.shown.size(), 1);
    }
};

QTEST_GUILESS_MAIN(MessagingTest)
#include "messaging_test.moc"
