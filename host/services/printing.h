#pragma once

#include "platform/printing_service.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

// PDF documents on the desktop: save with a save dialog, open (and so print)
// in the default PDF viewer, or choose between the two in a small dialog.
class Printing : public PrintingService
{
    Q_OBJECT
public:
    explicit Printing(QObject *parent = nullptr);

    PrintingResult savePdf(const QByteArray &pdf, const QString &fileName) override;
    PrintingResult openPdf(const QByteArray &pdf, const QString &fileName) override;
    PrintingResult printPdf(const QByteArray &pdf, const QString &fileName) override;
    PrintingResult sharePdf(const QByteArray &pdf, const QString &fileName) override;

    // Writes the bytes to a file; the result names the file or the error.
    static PrintingResult writeFile(const QByteArray &pdf, const QString &path);
    // A file name without folders, ending in ".pdf".
    static QString safeFileName(const QString &fileName);
    // How a written file is shown; QDesktopServices::openUrl unless set.
    void setOpener(std::function<bool(const QUrl &)> opener) { m_open = std::move(opener); }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    std::function<bool(const QUrl &)> m_open;
};
