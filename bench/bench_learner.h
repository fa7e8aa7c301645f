#pragma once
// The start of every client benchmark: its own vocaby-server on a free loopback port
// and one signed-in learner ("Bench", bench@example.org).
#include "support/test_accounts.h"
#include "support/test_server.h"

#include <optional>

class PreferencesService;

// The learner, once `server` runs and the learner is signed in with `preferences` as the
// store; otherwise none, and what went wrong is printed after `program`'s name.
std::optional<TestAccount> startBenchLearner(const char *program, PreferencesService *preferences, TestServer &server);
