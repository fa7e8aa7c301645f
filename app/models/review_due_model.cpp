#include "models/review_due_model.h"

#include "models/json_fields.h"

#include <stdexcept>

ParseResult<ReviewDueModel> ReviewDueModel::fromJson(const nlohmann::ordered_json &data)
{
    using namespace JsonFields;
    try {
        ReviewDueModel model;
        model.today = requiredText(data, "today");
        model.all = {requiredInteger(data, "due"), requiredInteger(data, "new")};
        for (const auto &set : array(data, "sets")) {
            if (!set.is_object())
                throw std::runtime_error("a set's counts are not an object");
            model.sets.insert(requiredText(set, "set_id"), {requiredInteger(set, "due"), requiredInteger(set, "new")});
        }
        return ParseResult<ReviewDueModel>::success(std::move(model));
    } catch (const std::exception &error) {
        return ParseResult<ReviewDueModel>::failure(QStringLiteral("review counts: ")
                                                    + QString::fromUtf8(error.what()));
    }
}
