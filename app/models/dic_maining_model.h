#pragma once

#include "app_global.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// One part of speech of a dictionary entry with its senses. In QML `dicMainingModel`.
class APP_EXPORT DicMainingModel
{
    Q_GADGET
    QML_VALUE_TYPE(dicMainingModel)
    Q_PROPERTY(QString partOfSpeech MEMBER partOfSpeech)
    Q_PROPERTY(QStringList definitions MEMBER definitions)
    Q_PROPERTY(QStringList synonyms MEMBER synonyms)
    Q_PROPERTY(QStringList antonyms MEMBER antonyms)
public:
    QString partOfSpeech;
    QStringList definitions;
    QStringList synonyms;
    QStringList antonyms;

    // Never fails: "partOfSpeech" as text ("" when missing or not a text);
    // "definitions" only when an array, each element's "definition" ("" when
    // it has none); "synonyms" and "antonyms" only when arrays, each element
    // as text ("" for null).
    static DicMainingModel fromJson(const nlohmann::ordered_json &json);

    bool operator==(const DicMainingModel &other) const = default;
};

Q_DECLARE_METATYPE(DicMainingModel)
