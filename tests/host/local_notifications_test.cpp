/*
 * Checks that LocalNotifications fails cleanly when no D-Bus session bus can be reached.
 * initTestCase points the session bus address at a socket path inside an empty temporary folder
 * before the test runs. The test expects show() to answer later, with ok false, id zero and an
 * error naming the session bus, and expects close() of an unknown id to return quietly.
 */
#include "services/local_notifications.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

class LocalNotificationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A session bus address where no bus listens.
        QVERIFY(m_dir.isValid());
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QByteArray("unix:path=") + m_dir.filePath(QStringLiteral("no-bus")).toUtf8());
    }

    void withoutASessionBusShowFailsWithAReason()
    {
        LocalNotifications notifications;
        struct Outcome
        {
            bool ok;
            uint id;
            QString error;
        };
        std::optional<Outcome> outcome;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no D-Bus session bus")));
        notifications.show(QStringLiteral("Vocaby"), QStringLiteral("hello"),
                           [&](bool ok, uint id, const QString &error) {
                               outcome = Outcome{ok, id, error};
                           });
        // The callback must not run inside show(). This check before QTRY_VERIFY shows the answer
        // comes later from the event loop.
        QVERIFY(!outcome);
        QTRY_VERIFY(outcome);
        QVERIFY(!outcome->ok);
        QCOMPARE(outcome->id, 0u);
        QVERIFY(outcome->error.contains(QStringLiteral("session bus")));
        notifications.close(7); // unknown: ignored, no crash
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(LocalNotificationsTest)
#include "local_notifications_test.moc"
