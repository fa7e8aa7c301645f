/*
 * Writes a word's scheduling state for replies and exports. write streams it through a JsonWriter,
 * writeWord nests it as "review" inside a word's own members, toJson reuses write and parses the
 * text back, and exportRecord builds the export form directly.
 */
#include "records/ReviewState.h"

#include "records/WordView.h"
#include "util/JsonWriter.h"
#include "util/StudyDay.h"

namespace vocaby {

void ReviewState::write(JsonWriter &out, const ReviewState *s, std::int64_t today)
{
    // A null state means the word was never answered, so every member below falls back to null or
    // 0.
    out.beginObject().key("new").boolean(s == nullptr);
    out.key("stability").value(s ? Json(s->stability) : Json(nullptr));
    out.key("difficulty").value(s ? Json(s->difficulty) : Json(nullptr));
    out.key("reps").integer(s ? s->reps : 0).key("lapses").integer(s ? s->lapses : 0);
    if (s)
        out.key("last_review").string(StudyDay::label(s->lastDay)).key("due").string(StudyDay::label(s->dueDay));
    else
        out.key("last_review").value(Json(nullptr)).key("due").value(Json(nullptr));
    // Example: due on day 10 and today day 12 gives 2; due on day 15 gives -3.
    out.key("overdue").integer(s ? today - s->dueDay : 0).endObject();
}

void ReviewState::writeWord(JsonWriter &out, const WordView &word, const ReviewState *state, std::int64_t today)
{
    out.beginObject();
    word.writeMembers(out);
    out.key("review");
    write(out, state, today);
    out.endObject();
}

// The text is parsed back so this result matches exactly what write streams into replies.
Json ReviewState::toJson(const ReviewState *state, std::int64_t today)
{
    std::string text;
    JsonWriter out(text);
    write(out, state, today);
    return Json::parse(text);
}

Json ReviewState::exportRecord(const std::string &wordId, const std::string &setId, const ReviewState &s)
{
    Json j = Json::object();
    j["word_id"] = wordId;
    j["set_id"] = setId;
    j["stability"] = s.stability;
    j["difficulty"] = s.difficulty;
    j["reps"] = s.reps;
    j["lapses"] = s.lapses;
    j["first_review"] = StudyDay::label(s.firstDay);
    j["last_review"] = StudyDay::label(s.lastDay);
    j["due"] = StudyDay::label(s.dueDay);
    return j;
}

} // namespace vocaby
