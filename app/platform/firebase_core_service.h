#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

// The project configuration of the identity and messaging services.
struct FirebaseOptions
{
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString storageBucket;
    QString iosClientId;
    QString androidClientId;
    QString bundleId;
};

// Holds the project configuration of the default app. Initialising with an
// empty configuration is allowed (the local server needs none); isConfigured()
// tells whether the identity services can work at all.
class APP_EXPORT FirebaseCoreService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the configuration of the deployment and makes it the default
    // app's. Calling it again re-reads the configuration.
    virtual void initializeApp() = 0;
    virtual bool isInitialized() const = 0;
    // True when the configuration names at least an API key and a project.
    virtual bool isConfigured() const = 0;
    virtual FirebaseOptions options() const = 0;
};
