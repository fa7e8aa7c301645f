#pragma once

#include "platform/share_service.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

class QPlainTextEdit;

// The share window: the text, "Copy", "Save as...", "Send by e-mail", "Close".
class ShareDialog : public QDialog
{
    Q_OBJECT
public:
    ShareDialog(const QString &text, const QString &subject, QWidget *parent = nullptr);

    // mailto:?subject=...&body=... with every reserved character
    // percent-encoded (UTF-8) and line breaks written as CR LF.
    static QUrl mailtoUrl(const QString &subject, const QString &body);

    void copyToClipboard();
    void saveAs();
    void sendByEmail();

private:
    QString m_text;
    QString m_subject;
};

class Share : public ShareService
{
    Q_OBJECT
public:
    using ShareService::ShareService;

    void shareText(const QString &text, const QString &subject = QString()) override;

    // The open share window, for tests; null when none is open.
    ShareDialog *dialog() const { return m_dialog; }

private:
    QPointer<ShareDialog> m_dialog;
};
