#include "lexicon/Speech.h"

#include "util/Log.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <mutex>

namespace vocaby {
namespace {

std::mutex engineMutex;

int sampleRate()
{
    static const int rate = [] {
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0)
            Log::error("vocaby.ai", "espeak-ng could not start; spelling and audio are off");
        return r;
    }();
    return rate;
}

bool selectVoice(const std::string &code)
{
    espeak_VOICE voice{};
    voice.languages = code.c_str();
    return espeak_SetVoiceByProperties(&voice) == EE_OK;
}

int collect(short *samples, int count, espeak_EVENT *events)
{
    auto *out = events ? static_cast<std::string *>(events->user_data) : nullptr;
    if (samples && count > 0 && out)
        out->append(reinterpret_cast<const char *>(samples), count * sizeof(short));
    return 0;
}

void put32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string &out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

} // namespace

std::string Speech::ipa(const std::string &text, const std::string &code)
{
    if (text.empty() || text.size() > 400)
        return {};
    std::lock_guard<std::mutex> lock(engineMutex);
    if (sampleRate() <= 0 || !selectVoice(code))
        return {};
    std::string out;
    const void *cursor = text.c_str();
    while (cursor) {
        const char *phonemes = espeak_TextToPhonemes(&cursor, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (!phonemes)
            break;
        if (*phonemes) {
            if (!out.empty())
                out += ' ';
            out += phonemes;
        }
    }
    return out;
}

std::string Speech::wav(const std::string &text, const std::string &code)
{
    if (text.empty() || text.size() > 400)
        return {};
    std::string samples;
    int rate = 0;
    {
        std::lock_guard<std::mutex> lock(engineMutex);
        rate = sampleRate();
        if (rate <= 0)
            return {};
        if (!selectVoice(code))
            selectVoice("en");
        espeak_SetParameter(espeakRATE, 160, 0);
        espeak_SetParameter(espeakPITCH, 50, 0);
        espeak_SetSynthCallback(collect);
        if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples)
            != EE_OK)
            return {};
    }
    if (samples.empty())
        return {};
    std::string out;
    out += "RIFF";
    put32(out, static_cast<std::uint32_t>(36 + samples.size()));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<std::uint32_t>(samples.size()));
    out += samples;
    return out;
}

} // namespace vocaby
