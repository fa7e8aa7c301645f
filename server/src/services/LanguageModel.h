#pragma once
#include "util/Json.h"

#include <optional>
#include <string>

namespace vocaby {

// An OpenAI-compatible chat service asked for answers in JSON. The key is sent
// as a bearer token and never appears in log lines or errors.
class LanguageModel
{
public:
    struct Settings
    {
        std::string url; // base address, "https://host/v1"; "/chat/completions" is added
        std::string model;
        std::string key; // may be empty for local services
        int timeoutSeconds = 30;
    };

    explicit LanguageModel(Settings settings);
    bool configured() const { return !origin_.empty() && !settings_.model.empty(); }
    // The model and the service's host, for log lines.
    std::string describe() const;
    // The JSON object the model answers to the `task` (its instructions) for `input`,
    // or none when the service fails, times out or answers anything but one object.
    std::optional<Json> ask(const std::string &task, const Json &input) const;

private:
    std::optional<std::string> complete(const std::string &task, const Json &input) const;
    // Logs why the model gave no answer; returns the empty answer.
    std::nullopt_t fail(const std::string &why) const;

    Settings settings_;
    std::string origin_; // scheme://host[:port]
    std::string path_;   // path of the completions endpoint
};

} // namespace vocaby
