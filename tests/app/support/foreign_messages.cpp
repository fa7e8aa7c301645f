#include "foreign_messages.h"

#include <QtGlobal>

// Shared by the handler, which is a plain function and cannot reach an object.
static QStringList s_collected;
static QtMessageHandler s_previous = nullptr;

static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // Keeps warnings, critical and fatal messages whose category does not start with "vocaby.";
    // debug and info messages are ignored.
    if (type != QtDebugMsg && type != QtInfoMsg && !category.startsWith(QLatin1String("vocaby.")))
        s_collected << category + QStringLiteral(": ") + message;
    if (s_previous)
        s_previous(type, context, message);
}

ForeignMessages::ForeignMessages()
{
    s_collected.clear();
    // The handler installed before is kept, both to pass each message on and to put it back in the
    // destructor.
    s_previous = qInstallMessageHandler(collect);
}

ForeignMessages::~ForeignMessages()
{
    qInstallMessageHandler(s_previous);
    s_previous = nullptr;
}

QStringList ForeignMessages::collected() const
{
    return s_collected;
}
