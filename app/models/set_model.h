#pragma once

#include "app_global.h"
#include "core/language_model.h"
#include "models/parse_result.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <nlohmann/json.hpp>

// One word set as the server sends it. A value type; in QML `setModel`.
// An empty id marks a set that is not stored yet.
class APP_EXPORT SetModel
{
    Q_GADGET
    QML_VALUE_TYPE(setModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(LanguageModel from MEMBER from)
    Q_PROPERTY(LanguageModel to MEMBER to)
    Q_PROPERTY(bool isPublic MEMBER isPublic)
    Q_PROPERTY(int flashcardPercentage MEMBER flashcardPercentage)
    Q_PROPERTY(int flashcardPassedCount MEMBER flashcardPassedCount)
    Q_PROPERTY(int wordsCount MEMBER wordsCount)
    Q_PROPERTY(QStringList folders MEMBER folders)
    // The description on one line: white space collapsed, cut after 70 characters.
    Q_PROPERTY(QString shortDescription READ shortDescription)
public:
    QString id;
    QString title;
    QString description;
    QString email;
    LanguageModel from;
    LanguageModel to;
    bool isPublic = false;
    int flashcardPercentage = 0;
    int flashcardPassedCount = 0;
    int wordsCount = 0;
    QStringList folders;

    // A set made on the client: not stored, private, no progress, no folder.
    static SetModel create(const QString &title, const QString &description, const QString &email,
                           const LanguageModel &from, const LanguageModel &to);

    // "_id", "title", "description", "email" must be texts and the three
    // counters JSON integers; "from"/"to" default to "en"/"fa" (unknown codes
    // fall back the same way), "is_public" to false, "folders" to none.
    static ParseResult<SetModel> fromJson(const nlohmann::ordered_json &json);

    // Creation time (seconds since 1970) from the id; none when the id is
    // not an ObjectId.
    std::optional<qint64> createdAt() const;
    QString shortDescription() const;

    bool operator==(const SetModel &other) const = default;
};

Q_DECLARE_METATYPE(SetModel)
