#pragma once
#include <memory>
#include <string>

namespace vocaby {

// With PostgreSQL, senders NOTIFY the channel "vocaby_push" when they queue a
// message, and every server instance LISTENs on a connection of its own, so its
// hub delivers at once instead of at the next poll.
class PushWakeup
{
public:
    static constexpr const char *channel = "vocaby_push";
    // Listens on a new connection to `url`; throws when it cannot connect.
    explicit PushWakeup(const std::string &url);
    ~PushWakeup();
    // The connection's socket, readable when a notification may have arrived.
    int socket() const;
    // Takes the notifications that arrived; true when there was at least one.
    // Throws when the connection is lost.
    bool drain();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vocaby
