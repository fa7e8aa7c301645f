#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// The reply of "ai/dic": a word explained in another language. In QML `aiDicModel`.
class APP_EXPORT AiDicModel
{
    Q_GADGET
    QML_VALUE_TYPE(aiDicModel)
    Q_PROPERTY(bool success MEMBER success)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QString meaning MEMBER meaning)
    Q_PROPERTY(QString exampleFrom MEMBER exampleFrom)
    Q_PROPERTY(QString exampleTo MEMBER exampleTo)
    Q_PROPERTY(QString spelling MEMBER spelling)
    Q_PROPERTY(QStringList synonyms MEMBER synonyms)
    Q_PROPERTY(QString type MEMBER type)
public:
    bool success = true;
    QString message;
    QString word;
    QString meaning;
    QString exampleFrom;
    QString exampleTo;
    QString spelling;
    QStringList synonyms;
    QString type = QStringLiteral("unknown");

    // "success" (boolean) and "message" (text) from the top level, the rest
    // from "data" ({} when missing). A member of the wrong type fails the
    // reply, including "from", "to" (texts) and "rtl" (boolean) of "data".
    static ParseResult<AiDicModel> parse(const nlohmann::ordered_json &reply);

    bool operator==(const AiDicModel &other) const = default;
};

Q_DECLARE_METATYPE(AiDicModel)
