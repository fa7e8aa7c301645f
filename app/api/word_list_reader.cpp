#include "api/word_list_reader.h"

#include <simdjson.h>

#include <string_view>

namespace {
using namespace std::string_view_literals;

// The members of a word, in the order of WordModel::fromJson.
constexpr std::string_view memberNames[] = {"_id"sv, "from"sv, "to"sv, "set_id"sv, "word"sv, "meaning"sv, "image"sv};
constexpr int memberCount = int(std::size(memberNames));
constexpr unsigned allMembers = (1u << memberCount) - 1;

// The texts of one member through the list: a value equal to the one before
// is the same QString (one allocation for the set id of every word).
class RepeatedText
{
public:
    const QString &take(std::string_view utf8)
    {
        if (!m_seen || utf8 != m_last) {
            m_last = utf8;
            m_text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            m_seen = true;
        }
        return m_text;
    }

private:
    bool m_seen = false;
    std::string_view m_last;
    QString m_text;
};

int memberIndex(std::string_view key)
{
    for (int i = 0; i < memberCount; ++i) {
        if (key == memberNames[i])
            return i;
    }
    return -1;
}

// One word; false unless each member is there once, as a text.
bool readWord(simdjson::dom::element element, RepeatedText (&texts)[memberCount], WordModel &word)
{
    simdjson::dom::object object;
    if (element.get_object().get(object))
        return false;
    QString *const targets[memberCount] = {&word.id,   &word.from,    &word.to,   &word.setId,
                                           &word.word, &word.meaning, &word.image};
    unsigned seen = 0;
    for (const simdjson::dom::key_value_pair field : object) {
        const int index = memberIndex(field.key);
        if (index < 0)
            continue;
        std::string_view value;
        if ((seen & (1u << index)) || field.value.get_string().get(value))
            return false;
        seen |= 1u << index;
        // The words' own texts differ from word to word; the others repeat.
        const bool own = index == 0 || index == 4 || index == 5;
        *targets[index] = own ? QString::fromUtf8(value.data(), qsizetype(value.size())) : texts[index].take(value);
    }
    return seen == allMembers;
}
} // namespace

std::optional<QList<WordModel>> WordListReader::read(const QByteArray &utf8Body)
{
    simdjson::dom::parser parser;
    simdjson::dom::object reply;
    if (parser.parse(utf8Body.constData(), size_t(utf8Body.size())).get_object().get(reply))
        return std::nullopt;
    std::optional<simdjson::dom::element> data;
    for (const simdjson::dom::key_value_pair field : reply) {
        if (field.key != "data"sv)
            continue;
        if (data)
            return std::nullopt;
        data = field.value;
    }
    QList<WordModel> words;
    if (!data || data->is_null())
        return words;
    simdjson::dom::array list;
    if (data->get_array().get(list))
        return std::nullopt;
    words.reserve(qsizetype(list.size()));
    RepeatedText texts[memberCount];
    for (const simdjson::dom::element element : list) {
        WordModel &word = words.emplace_back();
        if (!readWord(element, texts, word))
            return std::nullopt;
    }
    return words;
}
