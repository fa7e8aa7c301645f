#include "controllers/statistics_controller.h"

#include "api/review_api.h"
#include "api/statistics_api.h"
#include "controllers/auth_controller.h"
#include "features/failure_bar.h"
#include "features/language_helper.h"
#include "features/study_calendar.h"
#include "helpers/app_translations.h"
#include "helpers/set_if_changed.h"
#include "helpers/snackbar_helper.h"

#include <algorithm>

StatisticsController::StatisticsController(QObject *parent)
    : SafeController(parent)
{
    // Month and day names follow the interface language.
    connect(&LanguageHelper::instance(), &LanguageHelper::languageChanged, this, &StatisticsController::historyChanged);
}

static QLocale interfaceLocale()
{
    return QLocale(LanguageHelper::instance().language());
}

void StatisticsController::onInit()
{
    // A signed-out learner is sent to the welcome screen by the guard instead.
    if (AuthController::isLogin())
        fetchStatistics();
}

void StatisticsController::setLoading(bool loading)
{
    setIfChanged(m_loading, loading, this, &StatisticsController::loadingChanged);
}

void StatisticsController::fetchStatistics()
{
    fetchHistory();
    setLoading(true);
    StatisticsApi::getStatistics(AuthController::firebaseAuthToken(), AuthController::vocabyUserID(), this,
                                 [this](const ParseResult<StatisticsResponceModel> &result) {
                                     setLoading(false);
                                     m_failed = !result.ok();
                                     if (result.ok()) {
                                         m_statistics = result.value();
                                         m_days.setRecords(m_statistics->data.statisticsWordsDate);
                                     } else {
                                         m_statistics.reset();
                                         m_days.clear();
                                         FailureBar::show(result.fault(), QStringLiteral("statistics"));
                                     }
                                     emit statisticsChanged();
                                 });
}

double StatisticsController::maxY() const
{
    return axisMaximum(m_statistics ? m_statistics->data.statisticsWordsDate : QList<StatictisChartModel>());
}

double StatisticsController::axisMaximum(const QList<StatictisChartModel> &days)
{
    qint64 largest = 0;
    for (const StatictisChartModel &day : days)
        largest = std::max({largest, day.countFailed, day.countPassed});
    return largest > 0 ? backgroundFactor * double(largest) : 1.0;
}

void StatisticsController::fetchHistory()
{
    ReviewApi::history(this, [this](const ParseResult<StudyHistoryModel> &result) {
        if (result.ok())
            m_history = result.value();
        else
            FailureBar::show(result.fault(), QStringLiteral("the study history was not loaded"));
        emit historyChanged();
    });
}

QVariantList StatisticsController::calendarCells() const
{
    return m_history ? StudyCalendar::cells(*m_history, interfaceLocale()) : QVariantList();
}

QVariantList StatisticsController::calendarMonths() const
{
    return m_history ? StudyCalendar::months(m_history->today, interfaceLocale()) : QVariantList();
}

QStringList StatisticsController::weekdays() const
{
    return StudyCalendar::weekdays(interfaceLocale());
}

int StatisticsController::calendarColumns() const
{
    return m_history ? StudyCalendar::columns(m_history->today, interfaceLocale()) : 0;
}

QString StatisticsController::retentionText() const
{
    const std::optional<double> share = m_history ? m_history->retention() : std::nullopt;
    return share ? QString::number(qRound(*share * 100.0)) + QLatin1Char('%') : QStringLiteral("—");
}
