#pragma once

#include "app_global.h"
#include "models/word_model.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Reads the words of a list reply ({"data": [word, ...], ...}, as GET "words"
// gives it) straight from the reply's UTF-8 body into records, with simdjson:
// no JSON tree of its own, no UTF-16 round trip of the body. Texts repeated
// from one word to the next (the set, the languages, an empty picture) share
// one string.
//
// It reads only the plain case and gives none for anything else, for which
// the caller decodes the reply the general way (Words::parseList on the
// decoded object), which gives the same records or the failure: a body that
// is not one JSON object or not valid UTF-8, a "data" that is neither a list
// nor null, an element that is not an object, a word member that is missing,
// null or not a text, and any member named twice in one object (the general
// way keeps the last). Other members are ignored, as WordModel::fromJson
// ignores them; a missing or null "data" is the empty list.
class APP_EXPORT WordListReader
{
public:
    static std::optional<QList<WordModel>> read(const QByteArray &utf8Body);
};
