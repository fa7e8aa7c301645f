/*
 * Runs the app's start-up as a chain. start() checks the platform channels, installs the session
 * guard and initialises Firebase, then hands the rest to the settings store's init callback, which
 * loads translations and builds the root view. loadTranslations() fills m_initialRoute and
 * m_locale, which buildRootView() reads, so that order must hold. A failed step goes through
 * fail(), which logs, emits failed and stops the chain; success ends with started.
 */
#include "main.h"

#include "controllers/auth_controller.h"
#include "controllers/session_guard.h"
#include "features/language_helper.h"
#include "helpers/app_translations.h"
#include "helpers/store_helper.h"
#include "helpers/theme_helper.h"
#include "navigation/navigator.h"
#include "notifications/push_notifications.h"
#include "platform/channels.h"
#include "platform/firebase_core_service.h"
#include "platform/service_registry.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStartup, "vocaby.startup")

AppMain::AppMain(QQmlApplicationEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{}

void AppMain::registerPlugins()
{
    // A channel missing from the registry is only logged; nothing is registered here.
    const QStringList applicationSide = {Channels::localNotifications, Channels::googleSignIn, Channels::pathProvider,
                                         Channels::preferences, Channels::urlLauncher};
    for (const QString &channel : applicationSide) {
        if (!ServiceRegistry::instance().channels().contains(channel))
            qCWarning(lcStartup) << "service not available:" << channel;
    }
}

void AppMain::fail(const QString &reason)
{
    qCCritical(lcStartup).noquote() << "start-up stopped:" << reason;
    emit failed(reason);
}

// error must point to a QString; it is written only when false is returned.
bool AppMain::initialiseFirebase(QString *error)
{
    auto *core = ServiceRegistry::instance().get<FirebaseCoreService>(Channels::firebaseCore);
    if (!core) {
        *error = QStringLiteral("the Firebase core service is not registered");
        return false;
    }
    core->initializeApp();
    // Success is read back from isInitialized after initializeApp.
    if (!core->isInitialized()) {
        *error = QStringLiteral("Firebase could not be initialised");
        return false;
    }
    return true;
}

void AppMain::start()
{
    // 1. The engine that binds the library to the view exists already.
    registerPlugins();
    SessionGuard::install();

    // 2. Firebase with the deployment's project configuration.
    QString error;
    if (!initialiseFirebase(&error)) {
        fail(error);
        return;
    }

    // 3. The settings store; every later read is synchronous.
    storage().init([this] {
        // 4. The 24 translation tables.
        AppTranslations::instance().init(LanguageHelper::localeNames());
        // Both run inside the callback, so they read the store once it is ready.
        loadTranslations();
        buildRootView();
    });
}

void AppMain::loadTranslations()
{
    // 5. to 8. The stored language and theme, and the first route.
    m_locale = storage().read<QString>(QStringLiteral("language"), QStringLiteral("en"));
    m_theme = storage().read<QString>(QStringLiteral("theme"), QStringLiteral("light"));
    // A logged-in user starts on the sets route, anyone else on the splash route.
    m_initialRoute = AuthController::isLogin() ? QStringLiteral("/sets") : QStringLiteral("/splash");
    m_fallbackLocale = storage().read<QString>(QStringLiteral("language"), QStringLiteral("en"));
    LanguageHelper::instance().applyStoredLanguage();
}

void AppMain::buildRootView()
{
    // 9. The root view with its theme, locale, routes and observer.
    connect(&AppTranslations::instance(), &AppTranslations::languageChanged, m_engine, &QQmlEngine::retranslate);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Vocaby/view/Main.qml")));
    const auto roots = m_engine->rootObjects();
    // Only the first root object is used, and it must be a QQuickWindow or start-up fails.
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!m_window) {
        fail(QStringLiteral("the main view could not be loaded"));
        return;
    }
    // The navigator gets the window before the first route replaces the stack.
    Navigator::instance()->setWindow(m_window);
    Navigator::instance()->replaceAll(m_initialRoute);
    qCInfo(lcStartup).noquote() << "started on" << m_initialRoute << "in" << m_locale
                                << (ThemeHelper::instance().dark() ? "dark" : "light");
    // Emitted before the push set-up, which the zero-delay timer defers to the event loop and
    // drops if this object is gone by then.
    emit started(m_window);

    // 10. Push notifications, not awaited.
    QTimer::singleShot(0, this, &PushNotifications::notificationInit);
}
