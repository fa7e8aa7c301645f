#include "records/ReviewState.h"

#include "util/StudyDay.h"

namespace vocaby {

Json ReviewState::toJson(std::int64_t today) const {
    Json j = Json::object();
    j["new"] = false;
    j["stability"] = stability;
    j["difficulty"] = difficulty;
    j["reps"] = reps;
    j["lapses"] = lapses;
    j["last_review"] = StudyDay::label(lastDay);
    j["due"] = StudyDay::label(dueDay);
    j["overdue"] = today - dueDay;
    return j;
}

Json ReviewState::newWordJson() {
    Json j = Json::object();
    j["new"] = true;
    j["stability"] = nullptr;
    j["difficulty"] = nullptr;
    j["reps"] = 0;
    j["lapses"] = 0;
    j["last_review"] = nullptr;
    j["due"] = nullptr;
    j["overdue"] = 0;
    return j;
}

} // namespace vocaby
