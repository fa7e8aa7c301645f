/*
 * Asks an OpenAI-style chat service for one JSON object at a time. The constructor splits the
 * settings address into origin_ and path_ and leaves origin_ empty when the address is unusable,
 * which makes configured() false so ask returns none without sending anything. complete posts the
 * task as the system message and the input as a JSON user message, then checks transport, status,
 * size and reply shape. ask removes a code fence and requires an object. Every failure goes
 * through fail, which logs the reason and returns nullopt.
 */
#include "services/LanguageModel.h"

#include "util/Log.h"
#include "util/Text.h"

#include <httplib.h>

namespace vocaby {
namespace {

constexpr const char *kLog = "vocaby.ai";
constexpr std::size_t maxAnswerBytes = 256 * 1024;

// "```json\n{...}\n```" → "{...}": some models fence their JSON despite being asked not to.
std::string unfenced(const std::string &text)
{
    std::string t = Text::trim(text);
    // Only text that begins with a fence is changed; anything else is returned trimmed.
    if (t.rfind("```", 0) != 0)
        return t;
    auto firstLine = t.find('\n');
    auto close = t.rfind("```");
    // A lone opening fence, where the last "```" is the opening one, is returned as it is.
    if (firstLine == std::string::npos || close <= firstLine)
        return t;
    // Example: "```json\n{}\n```" gives "{}", since the first line with its language word is
    // dropped.
    return Text::trim(t.substr(firstLine + 1, close - firstLine - 1));
}

} // namespace

LanguageModel::LanguageModel(Settings settings)
    : settings_(std::move(settings))
{
    const std::string &url = settings_.url;
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return;
    auto pathStart = url.find('/', schemeEnd + 3);
    // The authority runs from after "://" up to the next '/' or the end.
    std::string authority =
        url.substr(schemeEnd + 3, pathStart == std::string::npos ? std::string::npos : pathStart - schemeEnd - 3);
    // Credentials in the address would end up in log lines; the key belongs in VOCABY_AI_KEY.
    if (authority.empty() || authority.find('@') != std::string::npos)
        return;
    origin_ = url.substr(0, schemeEnd + 3) + authority;
    path_ = pathStart == std::string::npos ? "" : url.substr(pathStart);
    while (!path_.empty() && path_.back() == '/')
        path_.pop_back();
    // 17 is the length of "/chat/completions", so an address that already ends in it is left
    // unchanged.
    if (path_.size() < 17 || path_.compare(path_.size() - 17, 17, "/chat/completions") != 0)
        path_ += "/chat/completions";
}

std::string LanguageModel::describe() const
{
    return configured() ? settings_.model + " at " + origin_ : "none (the address is not usable)";
}

std::nullopt_t LanguageModel::fail(const std::string &why) const
{
    Log::error(kLog, "the chat service did not answer usefully (" + why + "); the offline engine answers");
    return std::nullopt;
}

std::optional<std::string> LanguageModel::complete(const std::string &task, const Json &input) const
{
    httplib::Client client(origin_);
    // Connecting waits at most 10 seconds even when the overall timeout is longer.
    client.set_connection_timeout(std::min(settings_.timeoutSeconds, 10), 0);
    client.set_read_timeout(settings_.timeoutSeconds, 0);
    client.set_write_timeout(settings_.timeoutSeconds, 0);
    client.enable_server_certificate_verification(true);
    httplib::Headers headers;
    if (!settings_.key.empty())
        headers.emplace("Authorization", "Bearer " + settings_.key);

    Json body = {
        {"model", settings_.model},
        {"messages",
         Json::array({{{"role", "system"}, {"content", task + "\nAnswer with one JSON object and nothing else."}},
                      {{"role", "user"}, {"content", input.dump()}}})},
        {"temperature", 0.2},
        {"response_format", {{"type", "json_object"}}}};
    auto res = client.Post(path_.c_str(), headers, body.dump(), "application/json");
    if (!res)
        return fail(httplib::to_string(res.error()));
    if (res->status != 200)
        return fail("status " + std::to_string(res->status));
    // Replies over 256 KiB are refused before they are parsed.
    if (res->body.size() > maxAnswerBytes)
        return fail("the answer is too long");
    Json reply = Json::parse(res->body, nullptr, false);
    const Json *content = nullptr;
    // Only the first choice is read; its message content must be a string.
    if (reply.is_object() && reply.contains("choices") && reply["choices"].is_array() && !reply["choices"].empty()) {
        const Json &choice = reply["choices"][0];
        if (choice.is_object() && choice.contains("message") && choice["message"].is_object()
            && choice["message"].contains("content") && choice["message"]["content"].is_string())
            content = &choice["message"]["content"];
    }
    if (!content)
        return fail("no message in the reply");
    return content->get<std::string>();
}

std::optional<Json> LanguageModel::ask(const std::string &task, const Json &input) const
{
    if (!configured())
        return std::nullopt;
    std::optional<std::string> text = complete(task, input);
    if (!text)
        return std::nullopt;
    Json answer = Json::parse(unfenced(*text), nullptr, false);
    // Fenced text that still does not parse, or parses to an array or scalar, counts as a failed
    // answer.
    if (!answer.is_object())
        return fail("the message is not a JSON object");
    return answer;
}

} // namespace vocaby
