#pragma once

#include "isolated_environment.h"
#include "memory_preferences_service.h"
#include "test_accounts.h"
#include "test_server.h"

#include <QString>

#include <memory>

// Where most controller and screen tests start: an isolated environment, the
// store loaded from preferences in memory, a running TestServer and one
// learner signed up and signed in.
class LearnerSession
{
public:
    // Empty when every step worked, else the step that failed.
    QString start(const QString &name, const QString &email);
    void stop() { m_server.stop(); }

    TestServer &server() { return m_server; }
    MemoryPreferencesService &preferences() { return m_preferences; }
    const TestAccount &account() const { return m_account; }

private:
    std::unique_ptr<IsolatedEnvironment> m_environment;
    MemoryPreferencesService m_preferences;
    TestServer m_server;
    TestAccount m_account;
};
