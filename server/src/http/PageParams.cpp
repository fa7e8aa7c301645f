#include "http/PageParams.h"

#include "services/ServiceError.h"
#include "util/Text.h"

namespace vocaby {

PageRequest PageParams::read(const std::optional<std::string> &page, const std::optional<std::string> &pageSize,
                             const std::optional<std::string> &orderBy, const std::optional<std::string> &orderReverse,
                             std::int64_t defaultPageSize)
{
    PageRequest request;
    request.pageSize = defaultPageSize;
    FormErrors form;
    std::int64_t value = 0;
    if (page && !page->empty()) {
        if (!Text::parseUnsigned(*page, value) || value < 1 || value > 1000000000)
            form.fail("page", "", "error.paging.invalid");
        else
            request.page = value;
    }
    if (pageSize && !pageSize->empty()) {
        if (!Text::parseUnsigned(*pageSize, value) || value < 1 || value > PageRequest::maxPageSize)
            form.fail("pageSize", "", "error.paging.invalid");
        else
            request.pageSize = value;
    }
    if (orderBy && !orderBy->empty()) {
        if (orderBy->size() > 32)
            form.fail("orderBy", "", "error.paging.invalid");
        else
            request.orderBy = *orderBy;
    }
    if (orderReverse && !orderReverse->empty()) {
        std::string v = Text::asciiLower(*orderReverse);
        if (v == "true" || v == "1")
            request.orderReverse = true;
        else if (v == "false" || v == "0")
            request.orderReverse = false;
        else
            form.fail("orderReverse", "", "error.paging.invalid");
    }
    form.throwIfFailed(400, "error.paging.invalid");
    return request;
}

} // namespace vocaby
