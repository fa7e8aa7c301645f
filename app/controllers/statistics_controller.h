#pragma once

#include "controllers/safe_controller.h"
#include "models/record_list.h"
#include "models/statictis_model.h"
#include "models/study_history_model.h"

#include <QVariantList>

#include <optional>

// The statistics screen: loads the learner's totals and daily chart once when
// the screen opens, and again on "Retry" after a failure; beside them the
// study history (GET "review/history"): a calendar of the last year, the
// streaks and the true retention, in the interface language.
class APP_EXPORT StatisticsController : public SafeController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasStatistics READ hasStatistics NOTIFY statisticsChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statisticsChanged)
    Q_PROPERTY(StatisticsModel data READ data NOTIFY statisticsChanged)
    // The chart's days in reply order: rows with "date", "countPassed", "countFailed".
    Q_PROPERTY(RecordListModel *days READ dayList CONSTANT)
    Q_PROPERTY(double maxY READ maxY NOTIFY statisticsChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)
    Q_PROPERTY(QVariantList calendarCells READ calendarCells NOTIFY historyChanged)
    Q_PROPERTY(QVariantList calendarMonths READ calendarMonths NOTIFY historyChanged)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY historyChanged)
    Q_PROPERTY(int calendarColumns READ calendarColumns NOTIFY historyChanged)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY historyChanged)
    Q_PROPERTY(int longestStreak READ longestStreak NOTIFY historyChanged)
    // "87%", or "—" without a due review in the days counted.
    Q_PROPERTY(QString retentionText READ retentionText NOTIFY historyChanged)
    Q_PROPERTY(int retentionDays READ retentionDays NOTIFY historyChanged)
    Q_PROPERTY(int reviews READ reviews NOTIFY historyChanged)
    Q_PROPERTY(int reviewsPassed READ reviewsPassed NOTIFY historyChanged)
public:
    explicit StatisticsController(QObject *parent = nullptr);

    void onInit() override;

    // Reads the stored user id and identity token and asks the server;
    // loading is true while the request runs. A failure leaves no
    // statistics and shows an error bar.
    Q_INVOKABLE void fetchStatistics();

    bool loading() const { return m_loading; }
    const std::optional<StatisticsResponceModel> &statistics() const { return m_statistics; }
    bool hasStatistics() const { return m_statistics.has_value(); }
    bool failed() const { return m_failed; }
    StatisticsModel data() const { return m_statistics ? m_statistics->data : StatisticsModel(); }

    RecordList<StatictisChartModel> *dayList() { return &m_days; }
    // The vertical axis' top: the highest background bar, 1.25 times the
    // largest count of any day; 1 when every count is 0, so the axis keeps
    // a height.
    double maxY() const;
    static double axisMaximum(const QList<StatictisChartModel> &days);

    static constexpr double backgroundFactor = 1.25;

    bool hasHistory() const { return m_history.has_value(); }
    const std::optional<StudyHistoryModel> &history() const { return m_history; }
    QVariantList calendarCells() const;
    QVariantList calendarMonths() const;
    QStringList weekdays() const;
    int calendarColumns() const;
    int currentStreak() const { return m_history ? int(m_history->currentStreak) : 0; }
    int longestStreak() const { return m_history ? int(m_history->longestStreak) : 0; }
    QString retentionText() const;
    int retentionDays() const { return m_history ? int(m_history->retentionDays) : 0; }
    int reviews() const { return m_history ? int(m_history->reviews) : 0; }
    int reviewsPassed() const { return m_history ? int(m_history->reviewsPassed) : 0; }

signals:
    void loadingChanged();
    void statisticsChanged();
    void historyChanged();

private:
    void setLoading(bool loading);
    void fetchHistory();

    bool m_loading = false;
    bool m_failed = false;
    std::optional<StatisticsResponceModel> m_statistics;
    RecordList<StatictisChartModel> m_days;
    std::optional<StudyHistoryModel> m_history;
};
