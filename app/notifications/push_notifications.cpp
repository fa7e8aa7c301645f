#include "notifications/push_notifications.h"

#include "api/user_api.h"
#include "core/session.h"
#include "features/link_helper.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"

#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPush, "vocaby.push")

PushNotifications &PushNotifications::instance()
{
    static auto *push = new PushNotifications;
    return *push;
}

PushNotifications::PushNotifications(QObject *parent)
    : QObject(parent)
{}

QString PushNotifications::currentToken()
{
    return instance().m_token;
}

void PushNotifications::setCurrentToken(const QString &token)
{
    if (m_token == token)
        return;
    m_token = token;
    emit tokenChanged(token);
}

void PushNotifications::notificationInit()
{
    auto *messaging = ServiceRegistry::instance().get<MessagingService>(Channels::messaging);
    if (!messaging) {
        qCInfo(lcPush) << "no messaging service: push messages are off";
        return;
    }
    messaging->requestPermission(PushPermissionRequest(),
                                 [messaging](MessagingService::Permission) { instance().subscribe(messaging); });
}

void PushNotifications::subscribe(MessagingService *messaging)
{
    messaging->getToken([](const QString &token) { instance().setCurrentToken(token); });
    if (m_subscribed == messaging)
        return;
    m_subscribed = messaging;
    connect(messaging, &MessagingService::tokenRefreshed, this, &PushNotifications::tokenRefreshed);
    connect(messaging, &MessagingService::messageReceived, this, &PushNotifications::onMessage);
    connect(messaging, &MessagingService::messageOpened, this, &PushNotifications::onMessage);
    messaging->setBackgroundHandler(&PushNotifications::onMessageBackground);
}

void PushNotifications::tokenRefreshed(const QString &token)
{
    setCurrentToken(token);
    const QString email = Session::email();
    if (!Session::signedIn() || email.isEmpty())
        return;
    Users::updateUser({{"email", email.toStdString()}, {"notificationToken", token.toStdString()}}, this,
                      [](const ApiResult &result) {
                          if (!result.ok())
                              qCInfo(lcPush) << "the server did not take the new push token";
                      });
}

void PushNotifications::onMessage(const PushMessage &message)
{
    const QString url = message.data.value(QStringLiteral("url")).toString();
    SnackOptions options;
    options.backgroundColor = QColor(0x67, 0x50, 0xA5);
    options.color = QColor(Qt::white);
    options.buttonColor = QColor(Qt::white);
    options.top = true;
    options.imageUrl = message.imageUrl;
    options.buttonText = ::tr(url.isEmpty() ? QStringLiteral("Close") : QStringLiteral("Show"));
    options.onPress = [url] {
        if (!url.isEmpty())
            LinkHelper::openUrl(url);
        SnackbarHelper::closeLast();
    };
    const QString title = message.title.isEmpty() ? QStringLiteral("Notification") : message.title;
    const QString body = message.body.isEmpty() ? QStringLiteral("You have a new message") : message.body;
    SnackbarHelper::showSnack(body, title, options);
}

void PushNotifications::onMessageBackground(const PushMessage &message)
{
    onMessage(message);
}
