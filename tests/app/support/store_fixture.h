#pragma once

class PreferencesService;

// Registers preferences as the host's preferences service and loads the
// process-wide store from it. False when the store did not finish loading.
bool loadStore(PreferencesService *preferences);
