#include "store_fixture.h"

#include "helpers/store_helper.h"
#include "platform/channels.h"
#include "platform/preferences_service.h"
#include "platform/service_registry.h"

#include <QTest>

bool loadStore(PreferencesService *preferences)
{
    ServiceRegistry::instance().registerService(Channels::preferences, preferences);
    bool ready = false;
    storage().init([&ready] { ready = true; });
    return QTest::qWaitFor([&ready] { return ready; }, 5000);
}
