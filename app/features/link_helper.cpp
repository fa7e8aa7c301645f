/*
 * Opens addresses through the platform's URL launcher service when one is registered; the privacy
 * link uses the configured privacy address.
 */
#include "features/link_helper.h"

#include "config/app_config.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "platform/url_launcher_service.h"

#include <QUrl>

bool LinkHelper::openUrl(const QString &address)
{
    auto *launcher = ServiceRegistry::instance().get<UrlLauncherService>(Channels::urlLauncher);
    return launcher && launcher->openUrl(QUrl(address));
}

bool LinkHelper::openPrivacyPolicy()
{
    return openUrl(AppConfig::instance().privacyUrl());
}
