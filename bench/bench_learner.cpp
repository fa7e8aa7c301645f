/*
 * Brings up the bench learner by loading the store, starting the server, signing up and signing
 * in, and reports the first failed step on standard error.
 */
#include "bench_learner.h"

#include "support/store_fixture.h"

#include <cstdio>

std::optional<TestAccount> startBenchLearner(const char *program, PreferencesService *preferences, TestServer &server)
{
    QString error;
    if (!loadStore(preferences) || !server.start(&error)) {
        std::fprintf(stderr, "%s: no server: %s\n", program, qPrintable(error));
        return std::nullopt;
    }
    const TestAccount account = signUp(server, "Bench", "bench@example.org");
    // An empty userId means the sign-up did not succeed.
    if (account.userId.isEmpty() || !signInAs(account)) {
        std::fprintf(stderr, "%s: sign-up failed\n", program);
        return std::nullopt;
    }
    return account;
}
