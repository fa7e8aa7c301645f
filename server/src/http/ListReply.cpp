#include "http/ListReply.h"

#include "http/Reply.h"

namespace vocaby {

ListReply::ListReply()
    : writer_(body_)
{
    body_.reserve(64 * 1024);
    writer_.beginObject().key("success").boolean(true).key("message").string("success").key("data").beginArray();
}

void ListReply::send(httplib::Response &res, const PageRequest &page, std::int64_t total)
{
    writer_.endArray().key("paging").value(Paging::toJson(page, total, count_)).endObject();
    Reply::json(res, 200, std::move(body_));
}

} // namespace vocaby
