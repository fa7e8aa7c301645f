// JsonWriter writes what the tree writer (Json::dump with the replace handler) writes.
#include "util/JsonWriter.h"

#include <gtest/gtest.h>

using namespace vocaby;

namespace {

std::string dumped(const Json &json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

TEST(JsonWriterTest, StringsAreWrittenAsTheTreeWriterWritesThem)
{
    const std::string tricky[] = {
        "",
        "plain words",
        "quote \" backslash \\ slash /",
        std::string("nul \0 inside", 12),
        "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19"
        "\x1a\x1b\x1c\x1d\x1e\x1f",
        "delete \x7f stays",
        "é ä ß ñ",                          // two-byte sequences
        "سلام دنیا — 中文 ‎", // three-byte, a left-to-right mark
        "\xe2\x80\xa8 \xe2\x80\xa9",        // line and paragraph separators stay as they are
        "emoji 😀 and 𝄞",                    // four-byte sequences
        "\xef\xbf\xbf \xf4\x8f\xbf\xbf",    // U+FFFF and U+10FFFF
        "\xc3",                             // a sequence cut short at the end
        "a\xc3(b",                          // a lead byte followed by ASCII
        "\x80 lone continuation",
        "\xc0\xaf overlong slash",
        "\xe0\x80\xaf overlong three",
        "\xed\xa0\x80 lone surrogate",
        "\xf4\x90\x80\x80 above U+10FFFF",
        "\xf8\x88\x80\x80\x80 five bytes",
        "\xff\xfe bytes never in UTF-8",
        "ok \xe2\x82 cut \xe2\x82\xac whole",
        "\"\\\n\t\x1f\xc3\xa9\xc3", // escapes and a bad byte together
    };
    std::vector<std::string> texts(std::begin(tricky), std::end(tricky));
    // Every byte at every place of an eight-byte word, amid plain letters: plain ASCII is
    // skipped eight bytes at a time, and nothing it must escape may slip through.
    for (int byte = 0; byte < 256; ++byte)
        for (std::size_t at = 0; at < 9; ++at) {
            std::string text = "abcdefghijklmnopq";
            text[at] = static_cast<char>(byte);
            texts.push_back(text);
        }
    for (const std::string &text : texts) {
        std::string out;
        JsonWriter::quote(out, text);
        EXPECT_EQ(out, dumped(Json(text)))
            << "text: " << Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
    }
}

TEST(JsonWriterTest, NestedValuesHaveTheirCommasAndColons)
{
    std::string out = "prefix:";
    JsonWriter w(out);
    w.beginObject()
        .key("success")
        .boolean(true)
        .key("n")
        .integer(-9007199254740993)
        .key("max")
        .integer(INT64_MAX)
        .key("empty")
        .beginArray()
        .endArray()
        .key("list")
        .beginArray()
        .beginObject()
        .key("a\"b")
        .string("x")
        .endObject()
        .beginObject()
        .endObject()
        .integer(0)
        .boolean(false)
        .string("\n")
        .beginArray()
        .integer(1)
        .beginArray()
        .endArray()
        .endArray()
        .endArray()
        .key("tree")
        .value(Json{{"k", {1, 2}}, {"s", "é\x01"}})
        .key("last")
        .string("")
        .endObject();
    Json expected = Json::object();
    expected["success"] = true;
    expected["n"] = -9007199254740993;
    expected["max"] = INT64_MAX;
    expected["empty"] = Json::array();
    expected["list"] =
        Json::array({Json{{"a\"b", "x"}}, Json::object(), 0, false, "\n", Json::array({1, Json::array()})});
    expected["tree"] = Json{{"k", {1, 2}}, {"s", "é\x01"}};
    expected["last"] = "";
    EXPECT_EQ(out, "prefix:" + dumped(expected));
}
