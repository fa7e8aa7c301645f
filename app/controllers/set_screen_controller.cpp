#include "controllers/set_screen_controller.h"

SetScreenController::SetScreenController(QObject *parent)
    : SafeController(parent)
{
}

QString SetScreenController::setId() const
{
    return parameter(QStringLiteral("setId"), QString());
}

QString SetScreenController::from() const
{
    return parameter(QStringLiteral("from"), QStringLiteral("en"));
}

QString SetScreenController::to() const
{
    return parameter(QStringLiteral("to"), QStringLiteral("fa"));
}
