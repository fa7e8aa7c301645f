#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include <nlohmann/json.hpp>

// One word of a set: the word, its meaning and an optional picture address.
// A plain mutable value; in QML `wordModel`. An empty id marks a word that is
// not stored yet. `passed` is the flashcard screen's mark, never on the wire.
class APP_EXPORT WordModel
{
    Q_GADGET
    QML_VALUE_TYPE(wordModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString from MEMBER from)
    Q_PROPERTY(QString to MEMBER to)
    Q_PROPERTY(QString setId MEMBER setId)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QString meaning MEMBER meaning)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(bool passed MEMBER passed)
public:
    QString id;
    QString from;
    QString to;
    QString setId;
    QString word;
    QString meaning;
    QString image;
    bool passed = false;

    // A word to be filled in: only the languages and the set are known.
    static WordModel blank(const QString &from, const QString &to, const QString &setId);

    // "_id", "from", "to", "set_id", "word", "meaning" and "image" must all
    // be texts; `passed` starts false.
    static ParseResult<WordModel> fromJson(const nlohmann::ordered_json &json);
    // Every element of a list; the first broken one fails the whole list.
    static ParseResult<QList<WordModel>> listFromJson(const nlohmann::ordered_json &list);

    // Creation time (seconds since 1970) from the id; none when the id is
    // not an ObjectId.
    std::optional<qint64> createdAt() const;

    bool operator==(const WordModel &other) const = default;
};

Q_DECLARE_METATYPE(WordModel)
