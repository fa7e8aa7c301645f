/*
 * Keeps a PostgreSQL connection of its own that LISTENs on PushWakeup::channel. The receiver holds
 * a reference to Impl's flag, which drain clears, lets get_notifs set, and then returns.
 */
#include "push/PushWakeup.h"

#include <pqxx/pqxx>

namespace vocaby {
namespace {

class Receiver : public pqxx::notification_receiver
{
public:
    Receiver(pqxx::connection_base &c, bool &hit)
        : pqxx::notification_receiver(c, PushWakeup::channel)
        , hit_(hit)
    {}
    void operator()(const std::string &, int) override { hit_ = true; }

private:
    bool &hit_;
};

} // namespace

struct PushWakeup::Impl
{
    explicit Impl(const std::string &url)
        : conn(url)
        , receiver(conn, hit)
    {}
    pqxx::connection conn;
    bool hit = false;
    // Declared after conn and hit because its constructor registers on conn and keeps a reference
    // to hit.
    Receiver receiver;
};

PushWakeup::PushWakeup(const std::string &url)
    : impl_(std::make_unique<Impl>(url))
{
    impl_->conn.get_notifs(); // sends the LISTEN
}

PushWakeup::~PushWakeup() = default;

int PushWakeup::socket() const
{
    return impl_->conn.sock();
}

bool PushWakeup::drain()
{
    // Cleared first, so the result counts only notifications taken by this call.
    impl_->hit = false;
    impl_->conn.get_notifs();
    // get_notifs can leave the connection closed without a notification, so the state is checked
    // after it.
    if (!impl_->conn.is_open())
        throw pqxx::broken_connection("the push notification connection closed");
    return impl_->hit;
}

} // namespace vocaby
