/*
 * Shows a share window for a text, with copying to the clipboard, saving as a UTF-8 text file, or
 * handing the text to the mail program through a mailto URL. Share keeps at most one window. Each
 * request closes the previous window, which deletes itself on close, and the QPointer then clears.
 */
#include "services/share.h"

#include "helpers/app_translations.h"
#include "services/dialog_palette.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcShare, "vocaby.share")

ShareDialog::ShareDialog(const QString &text, const QString &subject, QWidget *parent)
    : QDialog(parent)
    , m_text(text)
    , m_subject(subject)
{
    setWindowTitle(::tr(QStringLiteral("Share")));
    setPalette(dialogPalette());
    setAttribute(Qt::WA_DeleteOnClose);
    resize(480, 360);

    auto *layout = new QVBoxLayout(this);
    auto *view = new QPlainTextEdit(text, this);
    view->setObjectName(QStringLiteral("shareText"));
    view->setReadOnly(true);
    layout->addWidget(view);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *copy = buttons->addButton(::tr(QStringLiteral("Copy")), QDialogButtonBox::ActionRole);
    QPushButton *save = buttons->addButton(::tr(QStringLiteral("Save as...")), QDialogButtonBox::ActionRole);
    QPushButton *mail = buttons->addButton(::tr(QStringLiteral("Send by e-mail")), QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(::tr(QStringLiteral("Close")), QDialogButtonBox::RejectRole);
    copy->setObjectName(QStringLiteral("copyButton"));
    save->setObjectName(QStringLiteral("saveButton"));
    mail->setObjectName(QStringLiteral("mailButton"));
    layout->addWidget(buttons);

    connect(copy, &QPushButton::clicked, this, &ShareDialog::copyToClipboard);
    connect(save, &QPushButton::clicked, this, &ShareDialog::saveAs);
    connect(mail, &QPushButton::clicked, this, &ShareDialog::sendByEmail);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QUrl ShareDialog::mailtoUrl(const QString &subject, const QString &body)
{
    QString crlf = body;
    // Existing CR LF pairs are first folded to LF so they are not doubled; for example "a\r\nb\nc"
    // becomes "a\r\nb\r\nc".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QByteArray address = "mailto:?";
    if (!subject.isEmpty())
        address += "subject=" + QUrl::toPercentEncoding(subject) + '&';
    address += "body=" + QUrl::toPercentEncoding(crlf);
    // The bytes are already percent-encoded, and fromEncoded takes them as they are instead of
    // encoding them again.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

void ShareDialog::copyToClipboard()
{
    QApplication::clipboard()->setText(m_text);
}

void ShareDialog::saveAs()
{
    // The save dialog starts in the documents folder, or in the home folder when there is none,
    // with the name vocaby.txt.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString path =
        QFileDialog::getSaveFileName(this, ::tr(QStringLiteral("Save text")), folder + QStringLiteral("/vocaby.txt"),
                                     ::tr(QStringLiteral("Text files (*.txt)")));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const QByteArray data = m_text.toUtf8();
    // An incomplete write or a failed commit leaves any earlier file untouched, and is reported
    // both in the log and in a message box.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcShare) << "cannot save" << path << file.errorString();
        QMessageBox::warning(this, ::tr(QStringLiteral("Share")), ::tr(QStringLiteral("The file could not be saved.")));
    }
}

void ShareDialog::sendByEmail()
{
    // openUrl returns false when no program for mailto could be started.
    if (!QDesktopServices::openUrl(mailtoUrl(m_subject, m_text))) {
        qCWarning(lcShare) << "no mail program could be started";
        QMessageBox::warning(this, ::tr(QStringLiteral("Share")),
                             ::tr(QStringLiteral("No mail program could be started.")));
    }
}

void Share::shareText(const QString &text, const QString &subject)
{
    // Closing the previous window deletes it, because of WA_DeleteOnClose.
    if (m_dialog)
        m_dialog->close();
    m_dialog = new ShareDialog(text, subject, QApplication::activeWindow());
    // open() shows the window modal to its parent and returns at once, unlike exec.
    m_dialog->open();
}
