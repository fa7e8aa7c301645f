/*
 * Implements the AI dictionary dialog's controller. The setters notify only on a real change.
 * searchWord numbers each request, clears the previous reply, raises the loading flag and sends
 * the word with the languages' names. answer applies a reply only if it belongs to the latest
 * request. A failed reply leaves no result, and a failure bar is shown for every failed reply.
 */
#include "controllers/ai_dic_contriller.h"

#include "api/ai_dic_api.h"
#include "controllers/auth_controller.h"
#include "core/languages.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"

AiDicContriller::AiDicContriller(QObject *parent)
    : Controller(parent)
{}

void AiDicContriller::setWordField(const QString &word)
{
    setIfChanged(m_wordField, word, this, &AiDicContriller::wordFieldChanged);
}

void AiDicContriller::setFrom(const QString &code)
{
    setIfChanged(m_from, code, this, &AiDicContriller::languagesChanged);
}

void AiDicContriller::setTo(const QString &code)
{
    setIfChanged(m_to, code, this, &AiDicContriller::languagesChanged);
}

void AiDicContriller::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &AiDicContriller::loadingChanged);
}

void AiDicContriller::searchWord()
{
    // The callback captures this number, and any later search increments m_request, so an older
    // reply no longer matches and is dropped. For example, with requests 1 and 2 in flight, only
    // reply 2 reaches answer.
    const quint64 request = ++m_request;
    if (m_result || !m_error.isEmpty()) {
        m_result.reset();
        m_error.clear();
        emit resultChanged();
    }
    setLoading(true);
    // The server receives the languages' names, looked up from the stored codes, not the codes
    // themselves.
    const QString from = LanguageCore::findFromCode(m_from, QStringLiteral("en")).name;
    const QString to = LanguageCore::findFromCode(m_to, QStringLiteral("fa")).name;
    AiDicApi::dic(AuthController::userEmail(), from, to, m_wordField, this,
                  [this, request](const ParseResult<AiDicModel> &reply) {
                      if (request == m_request)
                          answer(reply);
                  });
}

void AiDicContriller::answer(const ParseResult<AiDicModel> &reply)
{
    // An ended session leaves m_error empty, so the dialog shows no error text for it, though the
    // failure bar below still receives the fault.
    if (reply.ok())
        m_result = reply.value();
    else if (reply.fault().kind != Failure::Kind::SessionEnded)
        m_error = ::tr(reply.fault().messageKey());
    emit resultChanged();
    setLoading(false);
    if (!reply.ok())
        FailureBar::show(reply.fault(), QStringLiteral("no AI dictionary answer"));
    // searched comes last, after loading is false, so its listeners see the final state.
    emit searched();
}
