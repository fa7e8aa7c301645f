#pragma once
#include "records/Paging.h"

#include <optional>
#include <string>

namespace vocaby {

// Reads "page", "pageSize", "orderBy" and "orderReverse"; refuses bad values with 400.
class PageParams
{
public:
    static PageRequest read(const std::optional<std::string> &page, const std::optional<std::string> &pageSize,
                            const std::optional<std::string> &orderBy, const std::optional<std::string> &orderReverse,
                            std::int64_t defaultPageSize = 20);
};

} // namespace vocaby
