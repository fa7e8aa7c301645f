#pragma once

#include "api/api_result.h"
#include "app_global.h"

#include <QObject>
#include <QString>

#include <functional>

// The learner's own data on the server as a whole: the export of everything
// in the account, and the deletion of the account. Callbacks run once, later,
// and are skipped when the context object is gone.
class APP_EXPORT AccountDataApi
{
public:
    using Done = std::function<void(const ApiResult &)>;

    // GET "account/export"; the reply's "data" is the document.
    static void exportData(QObject *context, Done done);
    // POST "account/delete" with {"email", "password"}. A refusal (a wrong
    // password, too many attempts) fails with its message key.
    static void deleteAccount(const QString &email, const QString &password, QObject *context, Done done);
};
