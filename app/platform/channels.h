#pragma once

#include <QString>

// Names under which the host registers its platform services. App looks every
// service up by one of these names; a missing service is reported, never assumed.
namespace Channels {
inline const QString audioPlayer = QStringLiteral("vocaby/audio_player");
inline const QString firebaseAuth = QStringLiteral("vocaby/firebase_auth");
inline const QString firebaseCore = QStringLiteral("vocaby/firebase_core");
inline const QString messaging = QStringLiteral("vocaby/firebase_messaging");
inline const QString localNotifications = QStringLiteral("vocaby/local_notifications");
inline const QString textToSpeech = QStringLiteral("vocaby/text_to_speech");
inline const QString googleSignIn = QStringLiteral("vocaby/google_sign_in");
inline const QString packageInfo = QStringLiteral("vocaby/package_info");
inline const QString pathProvider = QStringLiteral("vocaby/path_provider");
inline const QString printing = QStringLiteral("vocaby/printing");
inline const QString share = QStringLiteral("vocaby/share");
inline const QString preferences = QStringLiteral("vocaby/shared_preferences");
inline const QString appleSignIn = QStringLiteral("vocaby/sign_in_with_apple");
inline const QString urlLauncher = QStringLiteral("vocaby/url_launcher");
} // namespace Channels
