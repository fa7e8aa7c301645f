#pragma once

#include "app_global.h"
#include "models/parse_result.h"
#include "models/set_model.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// One folder of word sets. A value type; in QML `folderModel` (setModels is
// offered to QML as a list of setModel).
class APP_EXPORT FolderModel
{
    Q_GADGET
    QML_VALUE_TYPE(folderModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QStringList sets MEMBER sets)
    Q_PROPERTY(QVariantList setModels READ setModelList)
    Q_PROPERTY(int setCount READ setCount)
public:
    QString id;
    QString title;
    QString image;
    QStringList sets;
    QList<SetModel> setModels;

    // "_id", "title", "image", "description", "email" must be texts (the
    // last two are not kept); "sets" and "set_models" default to none, and
    // one set record that fails fails the folder.
    static ParseResult<FolderModel> fromJson(const nlohmann::ordered_json &json);

    QVariantList setModelList() const;
    int setCount() const { return static_cast<int>(setModels.size()); }

    bool operator==(const FolderModel &other) const = default;
};

Q_DECLARE_METATYPE(FolderModel)
