#include "services/AttemptLimiter.h"

#include "services/ServiceError.h"
#include "util/Clock.h"

#include <algorithm>

namespace vocaby {
namespace {

constexpr std::int64_t minute = 60, hour = 60 * minute, day = 24 * hour;
// Attempts are kept as long as the longest window.
constexpr std::int64_t kept = day;

} // namespace

std::vector<AttemptLimiter::Rule> AttemptLimiter::rulesFor(const std::string &action, const std::string &account,
                                                           const std::string &address)
{
    std::vector<Rule> rules;
    if (!account.empty()) {
        const std::string key = action + ":account:" + account;
        if (action == "login") {
            // A handful a quarter of an hour, then a day's budget: the waits grow.
            rules.push_back({key, 5, 15 * minute});
            rules.push_back({key, 20, day});
        } else {
            rules.push_back({key, 3, 15 * minute}); // mails asked for one address
            rules.push_back({key, 10, day});
        }
    }
    if (!address.empty())
        rules.push_back({action + ":address:" + address, 30, 15 * minute});
    return rules;
}

void AttemptLimiter::check(const std::vector<Rule> &rules)
{
    const std::int64_t now = Clock::nowSeconds();
    std::int64_t wait = 0;
    auto tx = db_.begin(false);
    for (const Rule &rule : rules) {
        Rows rows = tx->query("SELECT at FROM attempts WHERE key = ? AND at > ? ORDER BY at DESC LIMIT ?",
                              {rule.key, now - rule.window, static_cast<std::int64_t>(rule.limit)});
        if (static_cast<int>(rows.size()) < rule.limit)
            continue;
        // The attempt that must leave the window before one more is allowed.
        wait = std::max(wait, rows.back().integer(0) + rule.window - now);
    }
    tx->commit();
    if (wait > 0)
        throw ServiceError::tooManyAttempts(wait);
}

void AttemptLimiter::fail(const std::vector<Rule> &rules)
{
    const std::int64_t now = Clock::nowSeconds();
    auto tx = db_.begin(true);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const Rule &rule = rules[i];
        // One attempt for a key that several rules (windows) share.
        if (std::any_of(rules.begin(), rules.begin() + static_cast<long>(i),
                        [&](const Rule &earlier) { return earlier.key == rule.key; }))
            continue;
        tx->execute("INSERT INTO attempts (key, at) VALUES (?, ?)", {rule.key, now});
        tx->execute("DELETE FROM attempts WHERE key = ? AND at <= ?", {rule.key, now - kept});
    }
    tx->commit();
}

void AttemptLimiter::clear(const std::string &key)
{
    auto tx = db_.begin(true);
    tx->execute("DELETE FROM attempts WHERE key = ?", {key});
    tx->commit();
}

} // namespace vocaby
