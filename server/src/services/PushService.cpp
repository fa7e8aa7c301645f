#include "services/PushService.h"

#include "repository/DeviceRepository.h"
#include "repository/PushRepository.h"
#include "repository/UserRepository.h"
#include "services/AccountRules.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/Crypto.h"
#include "util/ObjectId.h"

namespace vocaby {

PushService::PushService(Database &db, std::int64_t tokenRenewalSeconds)
    : db_(db)
    , renewal_(tokenRenewalSeconds)
{}

std::int64_t PushService::issuedAt(const std::string &token)
{
    // "<issue time in seconds>-<random>"
    std::size_t dash = token.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 12)
        return 0;
    std::string digits = token.substr(0, dash);
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(digits);
}

bool PushService::needsRenewal(const std::string &token) const
{
    return Clock::nowSeconds() - issuedAt(token) >= renewal_;
}

std::string PushService::deviceToken(const std::string &userId, const std::string &previous)
{
    auto tx = db_.begin(true);
    PushRepository push(*tx);
    std::optional<std::string> owner;
    if (!previous.empty() && previous.size() <= maxFieldLength)
        owner = push.ownerOf(previous);
    bool mine = owner && *owner == userId;
    if (mine && !needsRenewal(previous)) {
        tx->commit();
        return previous;
    }
    std::int64_t now = Clock::nowSeconds();
    std::string token = std::to_string(now) + "-" + Crypto::randomToken(32);
    DeviceRepository(*tx).upsert(token, userId, std::nullopt, std::nullopt, now);
    if (mine) {
        push.moveMessages(previous, token, userId);
        push.removeDevice(previous);
    }
    tx->commit();
    return token;
}

std::size_t PushService::sendToEmail(const std::string &email, const Notification &n)
{
    for (const std::string *field : {&n.title, &n.body, &n.image, &n.url})
        if (field->size() > maxFieldLength)
            throw ServiceError::badRequest("error.text.long");
    Json notification = Json::object();
    notification["title"] = n.title;
    notification["body"] = n.body;
    if (!n.image.empty())
        notification["image"] = n.image;
    Json data = Json::object();
    if (!n.url.empty())
        data["url"] = n.url;

    auto tx = db_.begin(true);
    auto user = UserRepository(*tx).byEmail(AccountRules::normaliseEmail(email));
    if (!user)
        throw ServiceError::notFound("error.user.notFound");
    PushRepository push(*tx);
    std::vector<std::string> devices = push.devicesOf(user->id);
    std::int64_t now = Clock::nowSeconds();
    // One identifier for all copies, so a device that sees it twice shows it once.
    std::string messageId = ObjectId::generate();
    for (const std::string &device : devices) {
        Json message = {{"messageId", messageId}, {"notification", notification}, {"data", data}};
        push.enqueue({ObjectId::generate(), device, user->id, message.dump()}, now);
    }
    // Server instances on PostgreSQL listen for this and deliver at once (PushWakeup).
    if (!devices.empty() && db_.kind() == Database::Kind::Postgres)
        tx->query("SELECT pg_notify('vocaby_push', '')");
    tx->commit();
    return devices.size();
}

std::vector<PushService::Queued> PushService::pending(const std::vector<std::string> &deviceTokens)
{
    std::vector<Queued> out;
    if (deviceTokens.empty())
        return out;
    auto tx = db_.begin(false);
    for (auto &row : PushRepository(*tx).pendingFor(deviceTokens)) {
        Json message = Json::parse(row.payload, nullptr, false);
        if (message.is_discarded())
            continue;
        out.push_back({row.id, row.deviceToken, row.userId, std::move(message)});
    }
    tx->commit();
    return out;
}

void PushService::expire()
{
    auto tx = db_.begin(true);
    PushRepository(*tx).removeOlderThan(Clock::nowSeconds() - keepSeconds);
    tx->commit();
}

void PushService::delivered(const std::string &messageId, const std::string &deviceToken)
{
    auto tx = db_.begin(true);
    PushRepository(*tx).remove(messageId, deviceToken);
    tx->commit();
}

} // namespace vocaby
