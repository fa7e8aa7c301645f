#pragma once

#include "app_global.h"
#include "models/dic_maining_model.h"
#include "models/dic_phonetics_model.h"
#include "models/parse_result.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// One entry of the public dictionary: a word, its pronunciations and its
// meanings by part of speech. In QML `dicModel`.
class APP_EXPORT DicModel
{
    Q_GADGET
    QML_VALUE_TYPE(dicModel)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QVariantList meanings READ meaningList)
    Q_PROPERTY(QVariantList phonetics READ phoneticList)
public:
    QString word;
    QList<DicMainingModel> meanings;
    QList<DicPhoneticsModel> phonetics;

    // "word" must be a text; "meanings" and "phonetics" are read when they are
    // arrays (else empty); a malformed phonetic fails the entry.
    static ParseResult<DicModel> fromJson(const nlohmann::ordered_json &json);

    QVariantList meaningList() const;
    QVariantList phoneticList() const;

    bool operator==(const DicModel &other) const = default;
};

Q_DECLARE_METATYPE(DicModel)
