#include "support/isolated_environment.h"

#include <QDir>

IsolatedEnvironment::IsolatedEnvironment()
{
    for (const char *name : {"config", "data", "cache", "state"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(name));
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (m_dir.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("VOCABY_SECRET_STORE", "file");
}

IsolatedEnvironment::~IsolatedEnvironment()
{
    qunsetenv("VOCABY_SECRET_STORE");
}
