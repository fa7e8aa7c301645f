#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Key-value preferences of the learner. Values are texts or booleans; the
// host keeps them in one file and writes it atomically on every change.
class APP_EXPORT PreferencesService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Every stored entry; an empty map when nothing is stored yet.
    virtual QVariantMap load() = 0;
    // Stores one value (QString or bool). False when it could not be written.
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual bool remove(const QString &key) = 0;
};
