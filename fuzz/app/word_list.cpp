// The words list reply read the quick way (WordListReader: simdjson, straight
// from the UTF-8 body, the plain case only) and the general way (the body
// decoded by nlohmann::json, then Words::parseList). Where the quick reader gives
// records, the body must be one JSON object that the general way reads into the
// same records: a reply is never read two ways.
#include "api/word_list_reader.h"
#include "api/words.h"
#include "support/Check.h"
#include "support/CoreApp.h"

#include <cstdio>

using vocaby::fuzz::check;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vocaby::fuzz::startCoreApp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<WordModel>> quick = WordListReader::read(body);
    if (!quick)
        return 0;
    const auto reply = nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
    check(reply.is_object(), "a body the quick reader reads is one JSON object");
    const ParseResult<QList<WordModel>> general = Words::parseList(reply);
    if (!general.ok())
        std::fprintf(stderr, "the general way: %s\n", qPrintable(general.error()));
    check(general.ok(), "a body the quick reader reads is read the general way too");
    check(general.value() == *quick, "both ways give the same records");
    return 0;
}
