#include "controllers/review_settings_controller.h"

#include "api/review_api.h"
#include "controllers/account_bars.h"
#include "features/failure_bar.h"
#include "helpers/set_if_changed.h"

#include <cmath>

ReviewSettingsController::ReviewSettingsController(QObject *parent)
    : Controller(parent)
{}

static int percent(double share)
{
    return int(std::lround(share * 100.0));
}

int ReviewSettingsController::retentionPercent() const
{
    return percent(m_settings.desiredRetention);
}

int ReviewSettingsController::minRetentionPercent()
{
    return percent(ReviewSettingsModel::minRetention);
}

int ReviewSettingsController::maxRetentionPercent()
{
    return percent(ReviewSettingsModel::maxRetention);
}

void ReviewSettingsController::setBusy(bool busy)
{
    setIfChanged(m_busy, busy, this, &ReviewSettingsController::busyChanged);
}

void ReviewSettingsController::take(const ReviewSettingsModel &settings)
{
    m_settings = settings;
    m_loaded = true;
    emit settingsChanged();
}

void ReviewSettingsController::load()
{
    setBusy(true);
    ReviewApi::settings(this, [this](const ParseResult<ReviewSettingsModel> &result) {
        setBusy(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the review settings were not loaded"));
            return;
        }
        take(result.value());
    });
}

void ReviewSettingsController::save(int retentionPercent, int newPerDay)
{
    if (m_busy)
        return;
    ReviewSettingsModel wanted;
    wanted.desiredRetention = retentionPercent / 100.0;
    wanted.newPerDay = newPerDay;
    setBusy(true);
    ReviewApi::saveSettings(wanted, this, [this](const ParseResult<ReviewSettingsModel> &result) {
        setBusy(false);
        if (!result.ok()) {
            FailureBar::show(result.fault(), QStringLiteral("the review settings were not saved"));
            return;
        }
        take(result.value());
        AccountBars::success(QStringLiteral("review.settings.saved"));
        emit saved();
    });
}
