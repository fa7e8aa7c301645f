#pragma once

#include "platform/url_launcher_service.h"

// Opens an address with the desktop's default program (browser, mail, ...).
class UrlLauncher : public UrlLauncherService
{
    Q_OBJECT
public:
    using UrlLauncherService::UrlLauncherService;

    bool openUrl(const QUrl &url) override;
};
