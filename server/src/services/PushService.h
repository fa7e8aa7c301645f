#pragma once
#include "repository/Database.h"
#include "util/Json.h"

namespace vocaby {

// Push messages for the devices of a user: device tokens (issued to a device
// of a signed-in user, renewed when older than the renewal age) and the queue
// of messages that the hub delivers. Senders and the hub share only the
// database, so a separate process (the admin command) can send.
class PushService
{
public:
    struct Notification
    {
        std::string title;
        std::string body;
        std::string image; // picture address, may be empty
        std::string url;   // data "url", may be empty
    };
    struct Queued
    {
        std::string id;
        std::string deviceToken;
        std::string userId;
        Json message; // {"messageId", "notification": {...}, "data": {...}}
    };

    PushService(Database &db, std::int64_t tokenRenewalSeconds = defaultRenewalSeconds);

    // The token a device of `userId` uses from now on: `previous` when it is this
    // user's and young enough, else a new one (waiting messages move to it).
    std::string deviceToken(const std::string &userId, const std::string &previous);
    bool needsRenewal(const std::string &token) const;

    // Queues one message for every device of the user with that address;
    // returns the number of devices. Fails with "error.user.notFound".
    std::size_t sendToEmail(const std::string &email, const Notification &notification);
    // Waiting messages of the given devices, oldest first.
    std::vector<Queued> pending(const std::vector<std::string> &deviceTokens);
    // Drops messages that waited longer than keepSeconds.
    void expire();
    // The device has the message.
    void delivered(const std::string &messageId, const std::string &deviceToken);

    static constexpr std::int64_t defaultRenewalSeconds = 30LL * 24 * 3600;
    static constexpr std::int64_t keepSeconds = 28LL * 24 * 3600; // undelivered messages expire
    static constexpr std::size_t maxFieldLength = 4096;
    // Issue time of a token; 0 when it is not one of ours.
    static std::int64_t issuedAt(const std::string &token);

private:
    Database &db_;
    std::int64_t renewal_;
};

} // namespace vocaby
