/*
 * Tests Share and its ShareDialog. mailtoUrl builds a mailto URL with no recipient, with its
 * subject and body percent-encoded. shareText opens a dialog whose widgets the test finds by
 * object name. QTEST_MAIN is used rather than the GUI-less form because the dialog and the
 * clipboard need a QApplication.
 */
#include "services/share.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class ShareTest : public QObject
{
    Q_OBJECT

private slots:
    void mailtoAddressIsEncoded_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << QStringLiteral("Words") << QStringLiteral("hello")
                               << QByteArray("mailto:?subject=Words&body=hello");
        // An empty subject is left out entirely, and a space becomes %20, not +.
        QTest::newRow("no subject") << QString() << QStringLiteral("a b") << QByteArray("mailto:?body=a%20b");
        // Every character that delimits URL query parts is escaped, so & = % + ? # inside the text
        // cannot split it.
        QTest::newRow("delimiters") << QStringLiteral("Q&A = 100%") << QStringLiteral("a+b?c#d&e=f")
                                    << QByteArray("mailto:?subject=Q%26A%20%3D%20100%25&body=a%2Bb%3Fc%23d%26e%3Df");
        // Both \n and \r\n become %0D%0A, one CRLF for each line break.
        QTest::newRow("line breaks") << QString() << QStringLiteral("one\ntwo\r\nthree")
                                     << QByteArray("mailto:?body=one%0D%0Atwo%0D%0Athree");
        // Non-Latin text is encoded as its UTF-8 bytes.
        QTest::newRow("non-latin") << QStringLiteral("سلام") << QStringLiteral("Zoë")
                                   << QByteArray("mailto:?subject=%D8%B3%D9%84%D8%A7%D9%85&body=Zo%C3%AB");
    }

    void mailtoAddressIsEncoded()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QByteArray, encoded);
        const QUrl url = ShareDialog::mailtoUrl(subject, body);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.toEncoded(), encoded);
    }

    void shareWindowShowsTheTextAndCopiesIt()
    {
        Share share;
        share.shareText(QStringLiteral("word = meaning"), QStringLiteral("Vocaby"));
        // dialog() returns the window the last share opened.
        ShareDialog *dialog = share.dialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("shareText"));
        QVERIFY(text);
        QCOMPARE(text->toPlainText(), QStringLiteral("word = meaning"));
        QVERIFY(text->isReadOnly());
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("saveButton")));
        QVERIFY(dialog->findChild<QPushButton *>(QStringLiteral("mailButton")));

        // The clipboard is cleared first, so the comparison shows the copy button wrote the text.
        QApplication::clipboard()->clear();
        auto *copy = dialog->findChild<QPushButton *>(QStringLiteral("copyButton"));
        QVERIFY(copy);
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("word = meaning"));

        // A second share replaces the first window.
        share.shareText(QStringLiteral("other"));
        // The new window may appear after a delay, hence QTRY.
        QTRY_VERIFY(share.dialog() && share.dialog() != dialog);
        share.dialog()->close();
        // Closing the window must make dialog() return null again.
        QTRY_VERIFY(!share.dialog());
    }
};

QTEST_MAIN(ShareTest)
#include "share_test.moc"
