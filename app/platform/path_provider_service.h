#pragma once

#include "app_global.h"

#include <QObject>
#include <QString>

// Standard folders of the learner's system. Each returns an absolute path
// that exists (created when needed), or the empty text when the system has
// no such folder or it cannot be created.
class APP_EXPORT PathProviderService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString temporaryDirectory() const = 0;
    // Files the application keeps for itself (XDG data home, "vocaby").
    virtual QString applicationSupportDirectory() const = 0;
    // The learner's documents folder.
    virtual QString applicationDocumentsDirectory() const = 0;
    // Files that may be deleted at any time (XDG cache home, "vocaby").
    virtual QString applicationCacheDirectory() const = 0;
    virtual QString downloadsDirectory() const = 0;
};
