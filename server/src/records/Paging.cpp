/*
 * Builds the "paging" block of a list reply from the request, the total number of matching records
 * and the number on this page, including the 1-based range shown and flags for the first and last
 * page buttons.
 */
#include "records/Paging.h"

namespace vocaby {

Json Paging::toJson(const PageRequest &request, std::int64_t total, std::int64_t count)
{
    // Example: page 3 of size 20 with 5 items and total 45 gives offset 40, rangeFrom 41, rangeTo
    // 45, toEnd 0, so "disableLast" is true.
    std::int64_t rangeFrom = count > 0 ? request.offset() + 1 : 0;
    std::int64_t rangeTo = count > 0 ? request.offset() + count : 0;
    std::int64_t toEnd = total > request.offset() + count ? total - request.offset() - count : 0;
    Json paging = Json::object();
    paging["total"] = total;
    paging["count"] = count;
    paging["page"] = request.page;
    paging["pageSize"] = request.pageSize;
    paging["toEnd"] = toEnd;
    paging["rangeTo"] = rangeTo;
    paging["rangeFrom"] = rangeFrom;
    paging["disableFirst"] = request.page <= 1;
    paging["disableLast"] = toEnd == 0;
    paging["orderBy"] = request.orderBy;
    paging["orderReverse"] = request.orderReverse;
    return paging;
}

} // namespace vocaby
