/*
 * Checks the desktop host implementations of the platform services. registerHostServices must fill
 * the ServiceRegistry with fourteen channels in a fixed order, each reachable as its interface and
 * parented to the given owner. PackageInfo must report the build macros and PathProvider must hand
 * back existing absolute folders. AppleSignIn must refuse later from the event loop, and
 * FirebaseCore must reflect whether an api key and project id are set. initTestCase enables
 * QStandardPaths test mode first, so the path checks use test locations.
 */
#include "build_info.h"
#include "platform/apple_sign_in_service.h"
#include "platform/audio_player_service.h"
#include "platform/channels.h"
#include "platform/firebase_auth_service.h"
#include "platform/firebase_core_service.h"
#include "platform/google_sign_in_service.h"
#include "platform/local_notifications_service.h"
#include "platform/messaging_service.h"
#include "platform/package_info_service.h"
#include "platform/path_provider_service.h"
#include "platform/preferences_service.h"
#include "platform/printing_service.h"
#include "platform/service_registry.h"
#include "platform/share_service.h"
#include "platform/text_to_speech_service.h"
#include "platform/url_launcher_service.h"
#include "services/apple_sign_in.h"
#include "services/firebase_core.h"
#include "services/host_services.h"
#include "services/package_info.h"
#include "services/path_provider.h"
#include "config/app_config.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

class HostServicesTest : public QObject
{
    Q_OBJECT

private slots:
    // Must run before any PathProvider is built, so every folder it creates lands in the test
    // locations rather than the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // QCOMPARE on two string lists is order-sensitive, so registration must follow this exact
    // sequence. Each get<T> must then give a non-null pointer for its channel.
    void registersAllFourteenInOrder()
    {
        QObject owner;
        registerHostServices(&owner);
        const QStringList expected{
            Channels::audioPlayer,        Channels::firebaseAuth, Channels::firebaseCore, Channels::messaging,
            Channels::localNotifications, Channels::textToSpeech, Channels::googleSignIn, Channels::packageInfo,
            Channels::pathProvider,       Channels::printing,     Channels::share,        Channels::preferences,
            Channels::appleSignIn,        Channels::urlLauncher,
        };
        QCOMPARE(ServiceRegistry::instance().channels(), expected);

        const ServiceRegistry &r = ServiceRegistry::instance();
        QVERIFY(r.get<AudioPlayerService>(Channels::audioPlayer));
        QVERIFY(r.get<FirebaseAuthService>(Channels::firebaseAuth));
        QVERIFY(r.get<FirebaseCoreService>(Channels::firebaseCore));
        QVERIFY(r.get<MessagingService>(Channels::messaging));
        QVERIFY(r.get<LocalNotificationsService>(Channels::localNotifications));
        QVERIFY(r.get<TextToSpeechService>(Channels::textToSpeech));
        QVERIFY(r.get<GoogleSignInService>(Channels::googleSignIn));
        QVERIFY(r.get<PackageInfoService>(Channels::packageInfo));
        QVERIFY(r.get<PathProviderService>(Channels::pathProvider));
        QVERIFY(r.get<PrintingService>(Channels::printing));
        QVERIFY(r.get<ShareService>(Channels::share));
        QVERIFY(r.get<PreferencesService>(Channels::preferences));
        QVERIFY(r.get<AppleSignInService>(Channels::appleSignIn));
        QVERIFY(r.get<UrlLauncherService>(Channels::urlLauncher));
        // Every service is a child of owner, so Qt deletes them all when owner goes out of scope
        // at the end of the test.
        for (const QString &channel : expected)
            QCOMPARE(r.service(channel)->parent(), &owner);
    }

    // The version must match the build macro and have three dot-separated numbers, such as 1.4.2;
    // the build number must be non-empty and match its macro.
    void packageInfoNamesThisBuild()
    {
        PackageInfo info;
        QCOMPARE(info.appName(), QStringLiteral("Vocaby"));
        QCOMPARE(info.version(), QStringLiteral(VOCABY_VERSION));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(info.version()).hasMatch());
        QVERIFY(!info.buildNumber().isEmpty());
        QCOMPARE(info.buildNumber(), QStringLiteral(VOCABY_BUILD_NUMBER));
    }

    // The support folder must end in the app folder under the generic data location, and the cache
    // folder must sit under the generic cache location. All three folders, temporary included,
    // must already exist as absolute directories.
    void pathProviderGivesExistingXdgFolders()
    {
        PathProvider paths;
        const QString support = paths.applicationSupportDirectory();
        const QString cache = paths.applicationCacheDirectory();
        QVERIFY(support.endsWith(QStringLiteral("/vocaby")));
        QVERIFY(support.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
        QVERIFY(cache.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
        for (const QString &folder : {support, cache, paths.temporaryDirectory()}) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            QVERIFY(QDir::isAbsolutePath(folder));
        }
    }

    void appleSignInYieldsNone()
    {
        AppleSignIn apple;
        QVERIFY(!apple.isAvailable());
        bool called = false;
        // ok is set to true first, so the final check proves the callback overwrote it with a
        // failure.
        AppleSignInResult result;
        result.ok = true;
        apple.signIn({QStringLiteral("email"), QStringLiteral("fullName")}, [&](const AppleSignInResult &r) {
            called = true;
            result = r;
        });
        QVERIFY(!called); // never inside the call
        QTRY_VERIFY(called);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Sign in with Apple is not available on this platform"));
        QVERIFY(result.identityToken.isEmpty());
    }

    // initializeApp marks the core initialized even with an empty key and project id, but not
    // configured. Calling it again after both are set re-reads the config: the project id comes
    // from the override and the bundle id is fixed.
    void firebaseCoreTellsWhetherItIsConfigured()
    {
        AppConfig::instance().override(QStringLiteral("firebase/api_key"), QString());
        AppConfig::instance().override(QStringLiteral("firebase/project_id"), QString());
        FirebaseCore core;
        QVERIFY(!core.isInitialized());
        core.initializeApp();
        QVERIFY(core.isInitialized());
        QVERIFY(!core.isConfigured());

        AppConfig::instance().override(QStringLiteral("firebase/api_key"), QStringLiteral("AIza-test"));
        AppConfig::instance().override(QStringLiteral("firebase/project_id"), QStringLiteral("vocaby-test"));
        core.initializeApp();
        QVERIFY(core.isConfigured());
        QCOMPARE(core.options().projectId, QStringLiteral("vocaby-test"));
        QCOMPARE(core.options().bundleId, QStringLiteral("org.vocaby.Vocaby"));
        // Cleared by hand because this class has no cleanup slot.
        AppConfig::instance().clearOverrides();
    }
};

// Unlike the other two test programs, this one builds a full application object.
QTEST_MAIN(HostServicesTest)
#include "host_services_test.moc"
