#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

// Hands a text on. On the desktop: a small window showing the text with
// "Copy" (to the clipboard), "Save as..." (a text file) and "Send by e-mail"
// (the default mail program through a mailto: address).
class APP_EXPORT ShareService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the share window and returns at once (it is not modal).
    // subject is the e-mail subject; it may be empty.
    virtual void shareText(const QString &text, const QString &subject = QString()) = 0;
};
