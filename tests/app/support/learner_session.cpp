#include "learner_session.h"

#include "store_fixture.h"

QString LearnerSession::start(const QString &name, const QString &email)
{
    m_environment = std::make_unique<IsolatedEnvironment>();
    if (!loadStore(&m_preferences))
        return QStringLiteral("the store did not load");
    QString error;
    if (!m_server.start(&error))
        return QStringLiteral("the server did not start: ") + error;
    m_account = signUp(m_server, name, email);
    if (m_account.userId.isEmpty())
        return QStringLiteral("signing up %1 failed").arg(email);
    if (!signInAs(m_account))
        return QStringLiteral("signing in %1 failed").arg(email);
    return {};
}
