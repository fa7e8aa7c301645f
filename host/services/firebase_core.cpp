/*
 * Loads the Firebase project settings from the firebase group of the application configuration and
 * reports whether enough are set. initializeApp copies them into m_options and marks the service
 * initialized; isConfigured then needs initialization, an API key and a project id.
 */
#include "services/firebase_core.h"

#include "config/app_config.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFirebaseCore, "vocaby.firebase")

FirebaseOptions FirebaseCore::optionsFromConfig()
{
    const AppConfig &config = AppConfig::instance();
    const auto get = [&config](const char *key) {
        // Each value is trimmed, so a setting of only spaces counts as missing.
        return config.value(QStringLiteral("firebase/") + QLatin1String(key)).trimmed();
    };
    FirebaseOptions options;
    options.apiKey = get("api_key");
    options.appId = get("app_id");
    options.messagingSenderId = get("messaging_sender_id");
    options.projectId = get("project_id");
    options.storageBucket = get("storage_bucket");
    options.iosClientId = get("ios_client_id");
    options.androidClientId = get("android_client_id");
    options.bundleId = get("bundle_id");
    return options;
}

void FirebaseCore::initializeApp()
{
    m_options = optionsFromConfig();
    m_initialized = true;
    // A missing configuration is only logged; the service still counts as initialized.
    if (!isConfigured())
        qCInfo(lcFirebaseCore) << "no Firebase project configured: Google sign-in is unavailable";
}

bool FirebaseCore::isConfigured() const
{
    return m_initialized && !m_options.apiKey.isEmpty() && !m_options.projectId.isEmpty();
}
