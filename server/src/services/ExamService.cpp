#include "services/ExamService.h"

#include "lexicon/Languages.h"
#include "repository/ExamRepository.h"
#include "repository/UserRepository.h"
#include "repository/WordRepository.h"
#include "services/ExamWriter.h"
#include "services/ModelAssist.h"
#include "services/Ownership.h"
#include "services/ServiceError.h"
#include "util/Clock.h"
#include "util/ObjectId.h"

#include <random>

namespace vocaby {
namespace {

std::mt19937 &randomSource()
{
    thread_local std::mt19937 rng{std::random_device{}()};
    return rng;
}

template<typename T>
T parseChoice(const std::optional<std::string> &text, std::optional<T> (*parse)(const std::string &), T fallback)
{
    if (!text)
        return fallback;
    std::optional<T> value = parse(*text);
    if (!value)
        throw ServiceError::badRequest("error.request.invalid");
    return *value;
}

} // namespace

ExamService::ExamService(Database &db, const LanguageModel *model)
    : db_(db)
{
    if (model && model->configured())
        model_ = std::make_unique<ModelAssist>(*model);
}

ExamService::~ExamService() = default;

Exam ExamService::make(const Caller &caller, const std::string &setId, const Request &request)
{
    Exam exam;
    exam.type = parseChoice(request.type, examKindFromWire, ExamKind::Mix);
    exam.language = parseChoice(request.language, examSideFromWire, ExamSide::Both);
    Ownership::requireOwnEmail(caller, request.email);

    std::string phrasing = "en";
    {
        auto tx = db_.begin(false);
        WordSet set = Ownership::ownSet(*tx, caller, setId);
        std::vector<Word> words =
            WordRepository(*tx).list(set.id, caller.userId, PageRequest{1, PageRequest::maxPageSize, "_id", false});
        if (auto user = UserRepository(*tx).byId(caller.userId))
            phrasing = user->language;
        ExamWriter writer(words, phrasing, randomSource());
        if (writer.distinctWords() < ExamWriter::minWords)
            throw ServiceError::badRequest("error.exam.words");
        exam.questions = writer.write(exam.type, exam.language);
        if (exam.questions.empty())
            throw ServiceError::badRequest("error.exam.words");
        tx->commit();
    }
    // The model is asked outside any transaction: its answer may take seconds.
    if (model_)
        if (auto language = Languages::find(phrasing.substr(0, 2)))
            model_->phraseExam(exam.questions, language->name);

    auto tx = db_.begin(true);
    WordSet set = Ownership::ownSet(*tx, caller, setId);
    exam.createdAtMillis = Clock::nowMillis();
    exam.id = ObjectId::generateAt(static_cast<std::uint32_t>(exam.createdAtMillis / 1000));
    exam.userId = caller.userId;
    exam.email = caller.email;
    exam.setId = set.id;
    ExamRepository(*tx).insert(exam);
    tx->commit();
    return exam;
}

} // namespace vocaby
