#include "controllers/safe_controller.h"

#include "controllers/auth_controller.h"
#include "helpers/set_if_changed.h"
#include "navigation/navigator.h"

SafeController::SafeController(QObject *parent)
    : Controller(parent)
{}

QStringList SafeController::requiredParameters() const
{
    return m_required;
}

void SafeController::setRequiredParameters(const QStringList &names)
{
    setIfChanged(m_required, names, this, &SafeController::requiredParametersChanged);
}

void SafeController::onReady()
{
    guard();
}

bool SafeController::guard()
{
    if (!AuthController::isLogin()) {
        Navigator::instance()->replaceAll(QStringLiteral("/splash"));
        return false;
    }
    const QVariantMap params = parameters();
    for (const QString &name : requiredParameters()) {
        const QVariant value = params.value(name);
        if (!value.isValid() || value.isNull() || value.toString().isEmpty()) {
            Navigator::instance()->replace(QStringLiteral("/sets"));
            return false;
        }
    }
    return true;
}
