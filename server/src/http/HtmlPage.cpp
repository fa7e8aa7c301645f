/*
 * Wraps a body in a fixed page. The escaped title appears in both the title tag and the heading,
 * the styles sit inline with a dark-scheme variant, and the page has no scripts or outside links.
 */
#include "http/HtmlPage.h"

#include "util/Text.h"

namespace vocaby {

std::string HtmlPage::render(const std::string &title, const std::string &bodyHtml)
{
    // The title is escaped at each of its two uses, but bodyHtml goes in unchanged, so any user
    // text in it must be escaped by the caller.
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>"
        + Text::htmlEscape(title)
        + " - Vocaby</title><style>"
          "body{font-family:system-ui,sans-serif;max-width:36rem;margin:3rem auto;padding:0 1rem;color:#1c1b1f}"
          "h1{color:#6750A5;font-size:1.6rem}"
          "input{display:block;width:100%;box-sizing:border-box;padding:.6rem;margin:.3rem 0 1rem;"
          "border:1px solid #79747e;border-radius:8px;font-size:1rem}"
          "button{background:#6750A5;color:#fff;border:0;border-radius:10px;padding:.7rem 1.4rem;font-size:1rem}"
          ".note{color:#49454f}"
          "@media (prefers-color-scheme: dark){body{background:#1c1b1f;color:#e6e1e5}.note{color:#cac4d0}}"
          "</style></head><body><h1>"
        + Text::htmlEscape(title) + "</h1>" + bodyHtml + "</body></html>\n";
}

} // namespace vocaby
