#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// One pronunciation of a dictionary entry. In QML `dicPhoneticsModel`.
class APP_EXPORT DicPhoneticsModel
{
    Q_GADGET
    QML_VALUE_TYPE(dicPhoneticsModel)
    Q_PROPERTY(QString audio MEMBER audio)
    Q_PROPERTY(QString text MEMBER text)
public:
    QString audio; // address of a recording, or empty
    QString text;  // phonetic spelling

    // "audio" and "text" default to "" and must otherwise be texts.
    static ParseResult<DicPhoneticsModel> fromJson(const nlohmann::ordered_json &json);

    bool operator==(const DicPhoneticsModel &other) const = default;
};

Q_DECLARE_METATYPE(DicPhoneticsModel)
