/*
 * Opens an address with the desktop's default handler, but only once it is valid and has a scheme;
 * failures are logged without user info or query and return false.
 */
#include "services/url_launcher.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlLauncher, "vocaby.url_launcher")

bool UrlLauncher::openUrl(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCWarning(lcUrlLauncher) << "not an address:" << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCWarning(lcUrlLauncher) << "no program opened" << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        return false;
    }
    return true;
}
