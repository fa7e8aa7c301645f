#include "controllers/words_controller.h"

#include "api/flashcards.h"
#include "api/sets.h"
#include "api/words.h"
#include "controllers/auth_controller.h"
#include "core/languages.h"
#include "features/failure_bar.h"
#include "features/flash_cards_pdf.h"
#include "features/words_csv.h"
#include "features/words_export.h"
#include "helpers/app_translations.h"
#include "helpers/import_bars.h"
#include "helpers/log.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"
#include "models/word_pair.h"
#include "navigation/navigator.h"
#include "platform/channels.h"
#include "platform/service_registry.h"
#include "platform/share_service.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

WordsController::WordsController(QObject *parent)
    : SetScreenController(parent)
    , m_sort(QStringLiteral("sort_by_words"), QStringLiteral("sort_by_revers_words"))
{}

QStringList WordsController::requiredParameters() const
{
    return {QStringLiteral("setId"), QStringLiteral("from"), QStringLiteral("to")};
}

void WordsController::onInit()
{
    m_words.clear();
    fetchAllWords();
}

void WordsController::setLoading(bool loading)
{
    setIfChanged(m_isLoading, loading, this, &WordsController::isLoadingChanged);
}

void WordsController::setProgress(double progress)
{
    setIfChanged(m_progress, progress, this, &WordsController::progressChanged);
}

void WordsController::fetchAllWords(std::function<void()> done)
{
    if (m_words.isEmpty())
        setLoading(true);
    Words::getAllWords({{QStringLiteral("set_id"), setId()}}, this,
                       [this, done = std::move(done)](const ParseResult<QList<WordModel>> &result) {
                           setLoading(false);
                           if (result.ok()) {
                               QList<WordModel> words = result.value();
                               sortWords(words, m_sort.key(), m_sort.reverse());
                               m_words.setRecords(std::move(words));
                               updateProgress();
                           } else {
                               FailureBar::show(result.fault(), QStringLiteral("words were not loaded"));
                           }
                           if (done)
                               done();
                       });
}

void WordsController::sortTo(const QString &key, bool toggle)
{
    m_sort.choose(key, toggle);
    sortWords(m_words.records(), m_sort.key(), m_sort.reverse());
    m_words.refresh();
    emit sortChanged();
}

void WordsController::sortWords(QList<WordModel> &words, const QString &key, bool reverse)
{
    if (key == QLatin1String("word"))
        ListSort::byField(words, reverse, [](const WordModel &w) -> const QString & { return w.word; });
    else if (key == QLatin1String("meaning"))
        ListSort::byField(words, reverse, [](const WordModel &w) -> const QString & { return w.meaning; });
    else if (key == QLatin1String("image"))
        ListSort::byField(words, reverse, [](const WordModel &w) -> const QString & { return w.image; });
    else if (key == QLatin1String("date"))
        ListSort::byCreation(words, reverse);
}

void WordsController::updateProgress()
{
    // A reply that arrives after the screen's route is gone has no set to ask about.
    if (setId().isEmpty())
        return;
    Flashcards::getAllWords({{QStringLiteral("set_id"), setId()}, {QStringLiteral("passed"), QStringLiteral("true")}},
                            this, [this](const ParseResult<QList<FlashcardModel>> &result) {
                                const qsizetype passed = result.ok() ? result.value().size() : 0;
                                const qsizetype total = m_words.count();
                                setProgress(passed > 0 && total > 0 ? double(passed) / double(total) : 0.0);
                            });
}

void WordsController::addWord()
{
    emit addWordRequested(WordModel::blank(from(), to(), setId()));
}

void WordsController::editWord(int index)
{
    if (index >= 0 && index < m_words.count())
        emit editWordRequested(m_words.get(index));
}

void WordsController::saved(const ParseResult<bool> &result, const std::function<void(bool)> &done)
{
    if (result.ok()) {
        fetchAllWords();
        emit wordSaved();
    } else {
        FailureBar::show(result.fault(), QStringLiteral("the word was not saved"));
    }
    if (done)
        done(result.ok());
}

void WordsController::saveNewWord(const WordModel &word, std::function<void(bool)> done)
{
    Words::addWord(from(), word.meaning, setId(), to(), word.word, word.image, this,
                   [this, done = std::move(done)](const ParseResult<bool> &result) { saved(result, done); });
}

void WordsController::saveEditedWord(const WordModel &word, std::function<void(bool)> done)
{
    Words::editWord(from(), word.id, word.image, word.meaning, word.setId, to(), word.word, this,
                    [this, done = std::move(done)](const ParseResult<bool> &result) { saved(result, done); });
}

// The red confirmation bar of the deletions: "Delete" / "Are you sure?" with
// one "Delete" button; letting it time out cancels.
static void confirmDeletion(std::function<void()> onDelete)
{
    SnackOptions options;
    options.backgroundColor = QColor(0xE5, 0x73, 0x73);
    options.color = QColor(Qt::white);
    options.buttonText = ::tr(QStringLiteral("Delete"));
    options.buttonColor = QColor(Qt::white);
    options.onPress = std::move(onDelete);
    options.slideMilliseconds = 200;
    SnackbarHelper::showSnack(::tr(QStringLiteral("Are you sure?")), ::tr(QStringLiteral("Delete")), options);
}

void WordsController::deleteWord(const QString &id)
{
    QPointer<WordsController> self(this);
    confirmDeletion([self, id] {
        SnackbarHelper::closeAll();
        if (self)
            Words::remove(id, self, [self](const ApiResult &result) {
                if (!result.ok())
                    FailureBar::show(result.fault(), QStringLiteral("the word was not deleted"));
                else
                    self->fetchAllWords();
            });
    });
}

void WordsController::deleteSet()
{
    QPointer<WordsController> self(this);
    confirmDeletion([self] {
        if (!self)
            return;
        Sets::deleteSet(self->setId(), self, [](const ApiResult &result) {
            if (!result.ok()) {
                FailureBar::show(result.fault(), QStringLiteral("the set was not deleted"));
                return;
            }
            SnackbarHelper::closeAll();
            Navigator *navigator = Navigator::instance();
            while (navigator->top() && navigator->top()->isPopup)
                navigator->back();
            navigator->back();
        });
    });
}

void WordsController::exportWords()
{
    WordsExport::toClipboard(WordPair::listOf(words()));
}

bool WordsController::exportCsv(const QUrl &file)
{
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    if (!WordsCsv::save(WordPair::listOf(words()), path)) {
        Log::e(QStringLiteral("the CSV file was not written: ") + path);
        SnackbarHelper::showError(::tr(QStringLiteral("export.csv.failed")));
        return false;
    }
    ImportBars::exported(path);
    return true;
}

void WordsController::exportCsvAs()
{
    const QString path = QFileDialog::getSaveFileName(
        nullptr, ::tr(QStringLiteral("Export to CSV")), QDir::home().filePath(QStringLiteral("words.csv")),
        ::tr(QStringLiteral("export.csv.filter")) + QStringLiteral(" (*.csv)"));
    if (!path.isEmpty())
        exportCsv(QUrl::fromLocalFile(path));
}

void WordsController::printFlashCards()
{
    FlashCardsPdf::print(WordPair::listOf(words()), setId());
}

void WordsController::aiContent()
{
    if (m_aiLoading)
        return;
    m_aiLoading = true;
    emit aiLoadingChanged();
    const QString language = LanguageCore::findFromCode(from(), QStringLiteral("en")).name;
    Sets::aiContent(AuthController::userEmail(), language, setId(), this,
                    [this](const ParseResult<AiResponceModel> &result) {
                        m_aiLoading = false;
                        emit aiLoadingChanged();
                        if (!result.ok()) {
                            FailureBar::show(result.fault(), QStringLiteral("no AI content"));
                            return;
                        }
                        const AiResponceModel &reply = result.value();
                        if (!reply.success || !reply.data) {
                            SnackbarHelper::showError(
                                ::tr(reply.message.isEmpty() ? QStringLiteral("error.unknown") : reply.message));
                            return;
                        }
                        emit aiContentReady(reply.data->answer, reply.data->rtl);
                    });
}

void WordsController::shareText(const QString &text)
{
    if (auto *share = ServiceRegistry::instance().get<ShareService>(Channels::share))
        share->shareText(text, ::tr(QStringLiteral("AI Content")));
}

QString WordsController::routeOf(const QString &route) const
{
    return QStringLiteral("/%1/?setId=%2&from=%3&to=%4").arg(route, setId(), from(), to());
}

QVariant WordsController::wordsArgument()
{
    return QVariant::fromValue(static_cast<QObject *>(&m_words));
}

void WordsController::openFlashcards()
{
    Navigator::instance()->push(routeOf(QStringLiteral("flashcard")),
                                QVariantMap{{QStringLiteral("words"), wordsArgument()}});
}

void WordsController::editAll(bool replace)
{
    const QVariantMap arguments{{QStringLiteral("words"), wordsArgument()}};
    if (replace)
        Navigator::instance()->replace(routeOf(QStringLiteral("edit_words")), arguments);
    else
        Navigator::instance()->push(routeOf(QStringLiteral("edit_words")), arguments);
}

void WordsController::exam()
{
    if (m_words.count() < 4) {
        SnackbarHelper::showError(::tr(QStringLiteral("You need at least 4 words to create an exam")));
        return;
    }
    emit examDialogRequested();
}

void WordsController::startExam(const QString &lang, const QString &type)
{
    Navigator::instance()->push(
        routeOf(QStringLiteral("exam")) + QStringLiteral("&lang=%1&type=%2").arg(lang, type),
        QVariantMap{{QStringLiteral("words"), wordsArgument()}, {QStringLiteral("type"), QStringLiteral("mix")}});
}

void WordsController::backToSets()
{
    Navigator::instance()->replaceAll(QStringLiteral("/sets"));
}
