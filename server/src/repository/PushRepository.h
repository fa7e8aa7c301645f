#pragma once
#include "repository/Database.h"

namespace vocaby {

// Devices of the push hub and the messages waiting for them.
class PushRepository
{
public:
    struct Pending
    {
        std::string id;
        std::string deviceToken;
        std::string userId;
        std::string payload;
    };
    explicit PushRepository(DbTransaction &tx)
        : tx_(tx)
    {}
    std::vector<std::string> devicesOf(const std::string &userId);
    std::optional<std::string> ownerOf(const std::string &deviceToken);
    void removeDevice(const std::string &deviceToken);
    // Hands the waiting messages of one token to another of the same user.
    void moveMessages(const std::string &fromToken, const std::string &toToken, const std::string &userId);
    void enqueue(const Pending &message, std::int64_t now);
    // Waiting messages of the given devices, oldest first.
    std::vector<Pending> pendingFor(const std::vector<std::string> &deviceTokens);
    void remove(const std::string &id, const std::string &deviceToken);
    void removeOlderThan(std::int64_t cutoff);

private:
    DbTransaction &tx_;
};

} // namespace vocaby
