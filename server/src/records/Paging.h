#pragma once
#include <cstdint>
#include "util/Json.h"
#include <string>

namespace vocaby {

// What a list request asks for: a 1-based page of a given size in an order.
struct PageRequest
{
    std::int64_t page = 1;
    std::int64_t pageSize = 20;
    std::string orderBy = "_id";
    bool orderReverse = false;

    static constexpr std::int64_t maxPageSize = 999999;
    std::int64_t offset() const { return (page - 1) * pageSize; }
};

// The "paging" block of every list reply.
class Paging
{
public:
    static Json toJson(const PageRequest &request, std::int64_t total, std::int64_t count);
};

} // namespace vocaby
