#include "http/ImagesRoutes.h"

#include "http/Reply.h"
#include "http/ServerIcon.h"
#include "services/ImageLibrary.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace vocaby {
namespace {

constexpr std::size_t kMaxPerPage = 500;

std::string param(RequestContext &ctx, const char *name)
{
    return ctx.request().has_param(name) ? ctx.request().get_param_value(name) : std::string();
}

// A whole number of 1 to max, the fallback when empty, none when malformed.
std::optional<std::size_t> count(const std::string &text, std::size_t fallback, std::size_t max)
{
    if (text.empty())
        return fallback;
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::size_t value = std::stoul(text);
    if (value < 1 || value > max)
        return std::nullopt;
    return value;
}

void refuse(httplib::Response &res, const std::string &detail)
{
    Json body = Json::object();
    body["detail"] = detail;
    Reply::json(res, 400, body);
}

} // namespace

void ImagesRoutes::install(Router &router)
{
    ApiContext &api = router.context();
    // Loaded once, at the first request that needs it.
    auto library = std::make_shared<std::once_flag>();
    auto pictures = std::make_shared<std::unique_ptr<ImageLibrary>>();
    auto load = [library, pictures]() -> const ImageLibrary & {
        std::call_once(*library, [&] { *pictures = std::make_unique<ImageLibrary>(ImageLibrary::defaultFolder()); });
        return **pictures;
    };

    auto search = [&api, load](RequestContext &ctx, httplib::Response &res) {
        auto page = count(param(ctx, "page"), 1, 1000000);
        auto perPage = count(param(ctx, "per_page"), 20, kMaxPerPage);
        if (!page || !perPage) {
            refuse(res, "page and per_page must be whole numbers from 1 (per_page at most 500)");
            return;
        }
        ImageLibrary::Page found = load().search(param(ctx, "q"), *page, *perPage);
        Json results = Json::array();
        for (const ImageLibrary::Picture *picture : found.pictures) {
            std::string address = api.publicUrl + "/v1/images/thumbnails/" + picture->hexcode + ".svg";
            Json tags = Json::array();
            for (const std::string &tag : picture->tags)
                tags.push_back({{"name", tag}});
            Json result = Json::object();
            result["id"] = picture->hexcode;
            result["title"] = picture->title;
            result["url"] = address;
            result["thumbnail"] = address;
            result["creator"] = "OpenMoji";
            result["license"] = "by-sa";
            result["license_version"] = "4.0";
            result["license_url"] = "https://creativecommons.org/licenses/by-sa/4.0/";
            result["tags"] = std::move(tags);
            results.push_back(std::move(result));
        }
        Json body = Json::object();
        body["result_count"] = found.total;
        body["page_count"] = found.pageCount;
        body["page_size"] = *perPage;
        body["page"] = *page;
        body["results"] = std::move(results);
        Reply::json(res, 200, body);
    };
    router.rawGet("/v1/images/", search);
    router.rawGet("/v1/images", search);

    router.rawGet(R"(/v1/images/thumbnails/([0-9A-Fa-f-]{1,80})\.svg)",
                  [load](RequestContext &ctx, httplib::Response &res) {
                      auto path = load().svgPath(ctx.request().matches[1].str());
                      std::ifstream in(path ? *path : std::string(), std::ios::binary);
                      if (!path || !in) {
                          Reply::error(res, 404, "error.notfound");
                          return;
                      }
                      std::ostringstream svg;
                      svg << in.rdbuf();
                      res.status = 200;
                      res.set_content(svg.str(), "image/svg+xml");
                  });

    router.rawGet("/icon.png", [](RequestContext &, httplib::Response &res) {
        std::string_view png = serverIconPng();
        res.status = 200;
        res.set_content(std::string(png), "image/png");
    });
}

} // namespace vocaby
