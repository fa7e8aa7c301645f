/*
 * Implements the dictionary dialog's controller. searchWord numbers the lookup, clears the
 * previous results and error, raises the loading flag and asks the dictionary API about the
 * field's text. Only the callback of the latest lookup applies its answer, filling the result list
 * or setting the translated error and showing a failure bar. It then clears loading and emits
 * searched.
 */
#include "controllers/dic_contriller.h"

#include "api/dictionay_api.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"
#include "platform/audio_player_service.h"
#include "platform/channels.h"
#include "platform/service_registry.h"

DicContriller::DicContriller(QObject *parent)
    : Controller(parent)
{}

void DicContriller::setWordField(const QString &word)
{
    setIfChanged(m_wordField, word, this, &DicContriller::wordFieldChanged);
}

void DicContriller::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &DicContriller::loadingChanged);
}

void DicContriller::searchWord()
{
    // An answer whose captured number differs from m_lookup belongs to an earlier lookup and is
    // dropped by the check in the callback.
    const quint64 lookup = ++m_lookup;
    if (!m_results.isEmpty())
        m_results.clear();
    if (!m_error.isEmpty()) {
        m_error.clear();
        emit errorChanged();
    }
    setLoading(true);
    DictionayApi::getWordMeaning(m_wordField, this, [this, lookup](const ParseResult<QList<DicModel>> &entries) {
        if (lookup != m_lookup)
            return;
        if (entries.ok()) {
            m_results.setRecords(entries.value());
        } else {
            m_error = ::tr(entries.fault().messageKey());
            emit errorChanged();
            FailureBar::show(entries.fault(), QStringLiteral("no dictionary answer"));
        }
        setLoading(false);
        emit searched();
    });
}

void DicContriller::playAudio(const QString &address)
{
    // Without a registered audio player nothing plays and no message appears.
    if (auto *player = ServiceRegistry::instance().get<AudioPlayerService>(Channels::audioPlayer))
        player->play(QUrl(address));
}
