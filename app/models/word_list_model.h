#pragma once

#include "app_global.h"
#include "models/record_list.h"
#include "models/word_model.h"

// An observable list of words for a list view: one row per WordModel, with
// the record's fields as roles ("wordId", "from", "to", "setId", "word",
// "meaning", "image", "passed") and the whole record as "record". Views build
// rows only as they scroll into sight, so long lists stay cheap.
class APP_EXPORT WordListModel : public RecordList<WordModel>
{
public:
    explicit WordListModel(QObject *parent = nullptr)
        : RecordList(QByteArrayLiteral("wordId"), parent)
    {}
};
