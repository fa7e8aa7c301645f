/*
 * Runs export and account deletion for QML. Each action sets busy, calls AccountDataApi with this
 * as the context, and clears busy in the callback before acting on the result. Export writes the
 * reply's "data" object as indented JSON through DataExportFile. Deletion ends the local session
 * and then replaces the navigation stack with "/splash".
 */
#include "controllers/account_data_controller.h"

#include "api/account_data_api.h"
#include "controllers/account_bars.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/data_export_file.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"
#include "navigation/navigator.h"

#include <QPointer>

// A path kept left to right inside a sentence of any direction (between the
// Unicode marks LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE).
QString AccountDataController::isolated(const QString &path)
{
    // The two marks wrap the path, so its slashes keep their left-to-right order inside
    // right-to-left text.
    return QChar(0x2066) + path + QChar(0x2069);
}

AccountDataController::AccountDataController(QObject *parent)
    : Controller(parent)
{}

void AccountDataController::setBusy(bool busy)
{
    setIfChanged(m_busy, busy, this, &AccountDataController::busyChanged);
}

bool AccountDataController::needsPassword() const
{
    // No Firebase auth token means a password is asked for; this reads AuthController's state at
    // the moment of the call.
    return AuthController::firebaseAuthToken().isEmpty();
}

void AccountDataController::exportData()
{
    // A second press while a request is out is ignored.
    if (m_busy)
        return;
    setBusy(true);
    AccountDataApi::exportData(this, [this](const ApiResult &result) {
        // busy is cleared first, so every branch below leaves the controller ready again.
        setBusy(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the data was not exported"));
            return;
        }
        const auto data = result.value().find("data");
        if (data == result.value().end() || !data->is_object()) {
            FailureBar::show(Failure{QStringLiteral("error.unknown")}, QStringLiteral("the export has no document"));
            return;
        }
        // Two-space indentation plus a final newline; ordered_json keeps the keys in the reply's
        // order.
        const std::string text = data->dump(2) + '\n';
        const QString path = DataExportFile::save(QByteArray(text.data(), qsizetype(text.size())));
        // An empty path means DataExportFile could not save.
        if (path.isEmpty()) {
            SnackbarHelper::showError(::tr(QStringLiteral("The file could not be saved.")));
            return;
        }
        AccountBars::successText(
            ::trParams(QStringLiteral("Your data was saved to @path"), {{QStringLiteral("path"), isolated(path)}}));
        emit exported(path);
    });
}

void AccountDataController::deleteAccount(const QString &password)
{
    if (m_busy)
        return;
    setBusy(true);
    AccountDataApi::deleteAccount(AuthController::userEmail(), password, this, [this](const ApiResult &result) {
        setBusy(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the account was not deleted"));
            emit deleteRefused();
            return;
        }
        emit accountDeleted();
        // The server has ended every session already: nothing more to sign out of there.
        AuthController::endLocalSession([] {
            Navigator::instance()->replaceAll(QStringLiteral("/splash"));
            AccountBars::success(QStringLiteral("account.deleted"));
        });
    });
}
