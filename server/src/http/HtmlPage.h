#pragma once
#include <string>

namespace vocaby {

// Small self-contained HTML pages (no scripts, no outside resources).
class HtmlPage
{
public:
    // `bodyHtml` is trusted markup; callers escape every user text.
    static std::string render(const std::string &title, const std::string &bodyHtml);
};

} // namespace vocaby
