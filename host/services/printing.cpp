/*
 * Delivers PDF bytes on the desktop. Saving goes through a save dialog. Opening writes the bytes
 * into a temporary folder kept by the object and hands the file to the opener callback; printing
 * is the same as opening. sharePdf asks in a small modal dialog and then takes one of those two
 * paths. Each path reports through a PrintingResult with a status and, on failure, an error text.
 */
#include "services/printing.h"

#include "helpers/app_translations.h"
#include "services/dialog_palette.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPrinting, "vocaby.printing")

using Status = PrintingResult::Status;

Printing::Printing(QObject *parent)
    : PrintingService(parent)
    , m_open([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{}

QString Printing::safeFileName(const QString &fileName)
{
    // Only the last path component is kept. For example "../x/report" becomes "report.pdf", and
    // ".pdf" becomes "document.pdf", because an empty name or one that starts with a dot gets
    // "document" in front.
    QString name = QFileInfo(fileName).fileName().trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("document") + name;
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

PrintingResult Printing::writeFile(const QByteArray &pdf, const QString &path)
{
    PrintingResult result;
    result.path = path;
    // An empty document is refused before any file is created.
    if (pdf.isEmpty()) {
        result.error = QStringLiteral("The document is empty");
        return result;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves any
    // earlier file at that path untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        qCWarning(lcPrinting).noquote() << result.error;
        return result;
    }
    result.status = Status::Done;
    return result;
}

PrintingResult Printing::savePdf(const QByteArray &pdf, const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), ::tr(QStringLiteral("Save PDF document")),
        folder + QLatin1Char('/') + safeFileName(fileName), ::tr(QStringLiteral("PDF documents (*.pdf)")));
    if (path.isEmpty()) {
        PrintingResult result;
        result.status = Status::Cancelled;
        return result;
    }
    return writeFile(pdf, path);
}

PrintingResult Printing::openPdf(const QByteArray &pdf, const QString &fileName)
{
    // The temporary folder is created once and reused while it stays valid, so a later document
    // with the same name replaces the earlier file. QTemporaryDir removes the folder when it is
    // destroyed.
    if (!m_temporary || !m_temporary->isValid())
        m_temporary = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vocaby-XXXXXX"));
    if (!m_temporary->isValid()) {
        PrintingResult result;
        result.error = QStringLiteral("Cannot create a temporary folder: ") + m_temporary->errorString();
        return result;
    }
    PrintingResult result = writeFile(pdf, m_temporary->filePath(safeFileName(fileName)));
    if (result.status != Status::Done)
        return result;
    // A missing opener also counts as failure; the file is still written, and its path is still in
    // the result.
    if (!m_open || !m_open(QUrl::fromLocalFile(result.path))) {
        result.status = Status::Failed;
        result.error = QStringLiteral("No program could open the PDF document");
        qCWarning(lcPrinting).noquote() << result.error;
    }
    return result;
}

PrintingResult Printing::printPdf(const QByteArray &pdf, const QString &fileName)
{
    // There is no separate print path: the viewer that opens the file is left to print it.
    return openPdf(pdf, fileName);
}

PrintingResult Printing::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setPalette(dialogPalette());
    dialog.setWindowTitle(::tr(QStringLiteral("Share")) + QLatin1Char(' ') + safeFileName(fileName));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(::tr(QStringLiteral("Open the PDF document to read or print it, or save it as a file.")), &dialog));
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *open = buttons->addButton(::tr(QStringLiteral("Open / Print...")), QDialogButtonBox::AcceptRole);
    QPushButton *save = buttons->addButton(::tr(QStringLiteral("Save as...")), QDialogButtonBox::ActionRole);
    buttons->addButton(::tr(QStringLiteral("Cancel")), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    // Both Open and Save accept the dialog, so exec's return value cannot tell them apart; the
    // clicked button records the choice instead.
    enum { None, Open, Save } choice = None;
    connect(open, &QPushButton::clicked, &dialog, [&] {
        choice = Open;
        dialog.accept();
    });
    connect(save, &QPushButton::clicked, &dialog, [&] {
        choice = Save;
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    open->setDefault(true);
    dialog.exec();

    // The chosen action runs after the dialog has closed. Closing the dialog or pressing Cancel
    // gives Cancelled.
    if (choice == Open)
        return openPdf(pdf, fileName);
    if (choice == Save)
        return savePdf(pdf, fileName);
    PrintingResult result;
    result.status = Status::Cancelled;
    return result;
}
