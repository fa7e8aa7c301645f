#pragma once

#include "controllers/controller.h"

// Controller of the welcome screen. Opened through "/ln/<code>", it switches
// the interface language and, 100 ms later, leaves the welcome screen as the
// only route.
class APP_EXPORT SplashController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int languageRouteDelayMs = 100;

    explicit SplashController(QObject *parent = nullptr);

    void onInit() override;
};
