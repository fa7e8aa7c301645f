#pragma once

#include <QString>

struct TestAccount;

// Adds a set of the signed-in account through the Sets endpoints and returns
// its id; empty when a step failed. Needs a running event loop (QtTest's).
QString addTestSet(const TestAccount &account, const QString &title, const QString &from = QStringLiteral("en"),
                   const QString &to = QStringLiteral("fa"));
