#pragma once

#include "app_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>

struct PrintingResult
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QString error; // readable text when Failed
    QString path;  // the file that was written, when one was
};

// Printing and handing on a PDF document. The desktop has no share sheet and
// Qt cannot print a PDF file, so printing goes through the learner's default
// PDF viewer, which has a print command. Each call blocks while a dialog is
// open and returns its outcome.
class APP_EXPORT PrintingService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks where to save (a save dialog proposing fileName) and writes the
    // bytes there. Cancelled when the learner closes the dialog.
    virtual PrintingResult savePdf(const QByteArray &pdf, const QString &fileName) = 0;
    // Writes the bytes to fileName in a private temporary folder and opens
    // that file in the default PDF viewer (from which it can be printed).
    virtual PrintingResult openPdf(const QByteArray &pdf, const QString &fileName) = 0;
    // Printing: the same as openPdf; the learner prints from the viewer.
    virtual PrintingResult printPdf(const QByteArray &pdf, const QString &fileName) = 0;
    // The share function: a small dialog offering "Open / Print..." (openPdf)
    // and "Save as..." (savePdf); Cancelled when closed without choosing.
    virtual PrintingResult sharePdf(const QByteArray &pdf, const QString &fileName) = 0;
};
