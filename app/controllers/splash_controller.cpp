#include "controllers/splash_controller.h"

#include "helpers/language_helper.h"
#include "navigation/navigator.h"

#include <QTimer>

SplashController::SplashController(QObject *parent)
    : Controller(parent)
{
}

void SplashController::onInit()
{
    const QVariant language = parameters().value(QStringLiteral("language"));
    if (!language.isValid())
        return;
    LanguageHelper::instance().changeLanguage(language.toString());
    QTimer::singleShot(languageRouteDelayMs, Navigator::instance(), [] {
        Navigator::instance()->replaceAll(QStringLiteral("/splash"));
    });
}
