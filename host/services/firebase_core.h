#pragma once

#include "platform/firebase_core_service.h"

// Holds the project configuration of the [firebase] group of the deployment
// settings. Nothing is contacted at initialisation.
class FirebaseCore : public FirebaseCoreService
{
    Q_OBJECT
public:
    using FirebaseCoreService::FirebaseCoreService;

    void initializeApp() override;
    bool isInitialized() const override { return m_initialized; }
    bool isConfigured() const override;
    FirebaseOptions options() const override { return m_options; }

    static FirebaseOptions optionsFromConfig();

private:
    FirebaseOptions m_options;
    bool m_initialized = false;
};
