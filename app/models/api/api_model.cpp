#include "models/api/api_model.h"

#include "models/json_text.h"

ApiModel::~ApiModel() = default;

void ApiModel::fromJson(const nlohmann::ordered_json &) {}

bool ApiModel::parse(const nlohmann::ordered_json &reply)
{
    m_parseError.clear();
    if (reply.is_object()) {
        if (const auto it = reply.find("message"); it != reply.end() && !it->is_null())
            message = jsonText(*it);
        const auto it = reply.find("success");
        success = it != reply.end() && jsonText(*it) == QLatin1String("true");
        const auto wait = reply.find("retry_after");
        retryAfter = wait != reply.end() && wait->is_number_integer() ? int(wait->get<long long>()) : 0;
    } else {
        success = false;
    }
    try {
        fromJson(reply);
    } catch (const std::exception &error) {
        m_parseError = QString::fromUtf8(error.what());
        return false;
    }
    return true;
}
