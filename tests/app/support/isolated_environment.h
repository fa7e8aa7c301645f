#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the XDG folders (config, data, cache, state) at a fresh temporary
// folder and forces the owner-only secret file, so a test never touches the
// learner's files or the desktop keychain. Create it first thing in
// initTestCase (QStandardPaths reads the variables at every call); the
// folder goes away with the object.
class IsolatedEnvironment
{
public:
    IsolatedEnvironment();
    ~IsolatedEnvironment();

    QString root() const { return m_dir.path(); }
    QString configHome() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    QTemporaryDir m_dir;
};
