/*
 * Creates the desktop host's platform services, all owned by the given parent, and registers each
 * with the service registry under its channel. Messaging gets a push channel that supplies its
 * device token and messages, and it uses the notification service to show messages that arrive in
 * the background.
 */
#include "services/host_services.h"

#include "config/app_config.h"
#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "services/apple_sign_in.h"
#include "services/audio_player.h"
#include "services/firebase_auth.h"
#include "services/firebase_core.h"
#include "services/google_sign_in.h"
#include "services/local_notifications.h"
#include "services/messaging.h"
#include "services/package_info.h"
#include "services/path_provider.h"
#include "services/preferences_store.h"
#include "services/printing.h"
#include "services/push_channel.h"
#include "services/share.h"
#include "services/text_to_speech.h"
#include "services/url_launcher.h"

#include <QStandardPaths>

namespace {
// Cloud messaging on the desktop: the push channel of the application
// server, opened with the signed-in user's session.
Messaging *messagingWithPushChannel(LocalNotifications *notifications, QObject *owner)
{
    auto *messaging = new Messaging(notifications, owner);
    PushChannel::Settings settings;
    // The session token and the push address are given as functions, so each call reads the stored
    // token and the configuration as they are at that moment, not as they were at registration.
    settings.sessionToken = [] { return storage().readString(QStringLiteral("session_token")); };
    settings.address = [] { return QUrl(AppConfig::instance().pushUrl()); };
    // The device token file lives in the per-user application data folder.
    settings.tokenFile =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/push-device-token");
    // The channel is parented to the messaging service, so it is deleted along with it.
    auto *channel = new PushChannel(std::move(settings), messaging);
    // The channel is attached before it starts, so its token and message signals are already
    // connected when it begins.
    messaging->attach(channel);
    channel->start();
    return messaging;
}
} // namespace

void registerHostServices(QObject *owner)
{
    ServiceRegistry &registry = ServiceRegistry::instance();
    // Messaging shows background messages as desktop notifications, so the
    // notification service exists first; it is registered in its own place.
    auto *notifications = new LocalNotifications(owner);

    // Notifications is registered after messaging, in the order the header lists, even though it
    // was created first.
    registry.registerService(Channels::audioPlayer, new AudioPlayer(owner));
    registry.registerService(Channels::firebaseAuth, new FirebaseAuth(owner));
    registry.registerService(Channels::firebaseCore, new FirebaseCore(owner));
    registry.registerService(Channels::messaging, messagingWithPushChannel(notifications, owner));
    registry.registerService(Channels::localNotifications, notifications);
    registry.registerService(Channels::textToSpeech, new TextToSpeech(owner));
    registry.registerService(Channels::googleSignIn, new GoogleSignIn(owner));
    registry.registerService(Channels::packageInfo, new PackageInfo(owner));
    registry.registerService(Channels::pathProvider, new PathProvider(owner));
    registry.registerService(Channels::printing, new Printing(owner));
    registry.registerService(Channels::share, new Share(owner));
    registry.registerService(Channels::preferences, new PreferencesStore(owner));
    registry.registerService(Channels::appleSignIn, new AppleSignIn(owner));
    registry.registerService(Channels::urlLauncher, new UrlLauncher(owner));
}
