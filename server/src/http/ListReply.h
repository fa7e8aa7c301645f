#pragma once
#include "records/Paging.h"
#include "util/JsonWriter.h"

#include <string>

namespace httplib {
struct Response;
}

namespace vocaby {

// A list reply written while its items are read, as Reply::list writes it:
// {"success":true,"message":"success","data":[...],"paging":{...}}.
class ListReply
{
public:
    ListReply();
    // Where the next item of "data" is written.
    JsonWriter &item()
    {
        ++count_;
        return writer_;
    }
    // Closes "data", adds the paging block for the items written and sends the reply.
    void send(httplib::Response &res, const PageRequest &page, std::int64_t total);

private:
    std::string body_;
    JsonWriter writer_;
    std::int64_t count_ = 0;
};

} // namespace vocaby
