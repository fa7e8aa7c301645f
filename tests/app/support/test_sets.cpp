#include "test_sets.h"

#include "api/sets.h"
#include "test_accounts.h"

#include <QTest>

#include <optional>

QString addTestSet(const TestAccount &account, const QString &title, const QString &from, const QString &to)
{
    std::optional<bool> added;
    Sets::addSet(title, QString(), account.email, from, to, QString(), nullptr,
                 [&](const ApiResult &result) { added = result.ok(); });
    if (!QTest::qWaitFor([&] { return added.has_value(); }, 10000) || !*added)
        return {};
    std::optional<ParseResult<Sets::List>> sets;
    Sets::getAllSets({{QStringLiteral("email"), account.email}}, nullptr, [&](const auto &result) { sets = result; });
    if (!QTest::qWaitFor([&] { return sets.has_value(); }, 10000) || !sets->ok())
        return {};
    for (const SetModel &set : sets->value().data) {
        if (set.title == title)
            return set.id;
    }
    return {};
}
