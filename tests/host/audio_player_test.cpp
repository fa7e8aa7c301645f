/*
 * Checks that AudioPlayer reports a sound it cannot play through one failed() signal and never
 * through finished(), and that stop() cancels an outcome still waiting in the event queue. Each
 * case makes its own player and catches the service's signals with QSignalSpy.
 */
#include "services/audio_player.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

class AudioPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void failuresAreReported_data()
    {
        QTest::addColumn<bool>("emptyAddress");
        QTest::newRow("no address") << true;
        QTest::newRow("nothing at the address") << false;
    }

    // Whatever the machine has (sound device, GStreamer elements), a sound
    // that cannot play ends in failed(), never in finished() or a hang.
    void failuresAreReported()
    {
        QFETCH(bool, emptyAddress);
        quint16 closedPort = 0;
        {
            // The port is bound and released inside this scope, so nothing listens on it when the
            // player connects.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        AudioPlayer player;
        QSignalSpy failed(&player, &AudioPlayerService::failed);
        QSignalSpy finished(&player, &AudioPlayerService::finished);
        player.play(emptyAddress ? QUrl() : QUrl(QStringLiteral("http://127.0.0.1:%1/word.mp3").arg(closedPort)));
        // isPlaying is true right after play, even for an address that is going to fail.
        QVERIFY(player.isPlaying());
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.size(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QCOMPARE(finished.size(), 0);
        QVERIFY(!player.isPlaying());
    }

    void stopCancelsAPendingOutcome()
    {
        AudioPlayer player;
        QSignalSpy failed(&player, &AudioPlayerService::failed);
        player.play(QUrl());
        // stop() runs before the event loop does, so the queued failure must be dropped rather
        // than emitted.
        player.stop();
        QVERIFY(!player.isPlaying());
        QCoreApplication::processEvents(); // runs every queued outcome
        QCOMPARE(failed.size(), 0);
    }
};

QTEST_GUILESS_MAIN(AudioPlayerTest)
#include "audio_player_test.moc"
