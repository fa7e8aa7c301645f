#include "controllers/set_screen_controller.h"

#include "navigation/navigator.h"

SetScreenController::SetScreenController(QObject *parent)
    : SafeController(parent)
{}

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

void SetScreenController::backToWords()
{
    Navigator::instance()->replace(QStringLiteral("/words?setId=%1&from=%2&to=%3").arg(setId(), from(), to()));
}
