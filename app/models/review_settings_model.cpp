/*
 * Reads the review settings reply into a ReviewSettingsModel. Any missing or mistyped member
 * throws inside the try block and comes back as a failed ParseResult whose message starts with
 * "review settings: ".
 */
#include "models/review_settings_model.h"

#include "models/json_fields.h"

#include <stdexcept>

ParseResult<ReviewSettingsModel> ReviewSettingsModel::fromJson(const nlohmann::ordered_json &data)
{
    using namespace JsonFields;
    try {
        ReviewSettingsModel model;
        // Any JSON number is accepted here, integers included, so a reply of 1 is read as 1.0; the
        // value is stored as sent, without applying minRetention or maxRetention.
        const auto retention = data.find("desired_retention");
        if (retention == data.end() || !retention->is_number())
            throw std::runtime_error("member \"desired_retention\" is not a number");
        model.desiredRetention = retention->get<double>();
        // The integer that requiredInteger returns is narrowed to int with a plain cast.
        model.newPerDay = int(requiredInteger(data, "new_per_day"));
        return ParseResult<ReviewSettingsModel>::success(model);
    } catch (const std::exception &error) {
        return ParseResult<ReviewSettingsModel>::failure(QStringLiteral("review settings: ")
                                                         + QString::fromUtf8(error.what()));
    }
}
