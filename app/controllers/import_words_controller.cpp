/*
 * Adds typed word lines to a set, and can ask an AI service to write such lines from the text.
 * submitWords parses the field, sends the pairs through WordImporter::addAll and then puts back
 * into the field every pair that was not stored. generateWords sends the text with the language
 * names and fills the field with "word = meaning" lines. The importing and generating flags each
 * block a second call of their own kind while one runs.
 */
#include "controllers/import_words_controller.h"

#include "api/ai_export_api.h"
#include "controllers/auth_controller.h"
#include "core/languages.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/import_bars.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"

ImportWordsController::ImportWordsController(QObject *parent)
    : Controller(parent)
{}

void ImportWordsController::setText(const QString &text)
{
    setIfChanged(m_text, text, this, &ImportWordsController::textChanged);
}

void ImportWordsController::setSet(const QString &setId, const QString &from, const QString &to)
{
    m_setId = setId;
    m_from = from;
    m_to = to;
    emit setChanged();
}

void ImportWordsController::setImporting(bool importing)
{
    setIfChanged(m_importing, importing, this, &ImportWordsController::importingChanged);
}

void ImportWordsController::setGenerating(bool generating)
{
    setIfChanged(m_generating, generating, this, &ImportWordsController::generatingChanged);
}

void ImportWordsController::setProgress(int done, int total)
{
    if (m_progressDone == done && m_progressTotal == total)
        return;
    m_progressDone = done;
    m_progressTotal = total;
    emit progressChanged();
}

void ImportWordsController::submitWords()
{
    if (m_importing)
        return;
    // The field is parsed only here, at submit time; the progress total is the number of pairs
    // parsed.
    const QList<WordPair> pairs = WordImporter::parseLines(m_text);
    setProgress(0, int(pairs.size()));
    setImporting(true);
    // The batch function given through setAddBatch is used if set; otherwise the set's words
    // endpoint.
    WordImporter::AddBatch add = m_add ? m_add : WordImporter::wordsEndpoint(m_setId, m_from, m_to);
    WordImporter::addAll(
        pairs, std::move(add), this,
        [this](const WordImporter::Result &result) {
            setImporting(false);
            // The field keeps exactly the pairs that are not stored, one
            // line each, so that pressing "Add" again adds nothing twice.
            setText((result.notAdded + result.unsent).join(QLatin1Char('\n')));
            if (result.added > 0)
                emit wordsImported();
            // After a failure the dialog stays open with the unstored lines in the field, and
            // importFinished is still emitted.
            if (!result.completed) {
                FailureBar::show(result.failure, QStringLiteral("the import stopped"));
                emit importFinished();
                return;
            }
            emit closeRequested();
            if (!result.notAdded.isEmpty())
                ImportBars::notAdded(int(result.notAdded.size()));
            emit importFinished();
        },
        [this](int done, int total) { setProgress(done, total); });
}

void ImportWordsController::generateWords()
{
    // Empty text is refused before the generating check, so the error bar shows even while a
    // generation runs.
    if (m_text.isEmpty()) {
        SnackbarHelper::showError(::tr(QStringLiteral("Please write something")));
        return;
    }
    if (m_generating)
        return;
    setGenerating(true);
    // The language names are sent, not the codes; "en" and "fa" are passed to findFromCode as the
    // defaults.
    const QString from = LanguageCore::findFromCode(m_from, QStringLiteral("en")).name;
    const QString to = LanguageCore::findFromCode(m_to, QStringLiteral("fa")).name;
    AiExportApi::exportWords(from, m_text, to, AuthController::vocabyUserID(), this,
                             [this](const ParseResult<AiExportModel> &reply) {
                                 setGenerating(false);
                                 if (!reply.ok()) {
                                     FailureBar::show(reply.fault(), QStringLiteral("no words were generated"));
                                 } else if (!reply.value().success) {
                                     // A reply without success shows its translated message, and
                                     // the field is left unchanged.
                                     SnackbarHelper::showError(::tr(reply.value().message));
                                 } else {
                                     QStringList lines;
                                     for (const WordPair &pair : reply.value().words)
                                         lines.append(pair.word + QStringLiteral(" = ") + pair.meaning);
                                     setText(lines.join(QLatin1Char('\n')));
                                 }
                                 emit generationFinished();
                             });
}
