#pragma once

#include "app_global.h"
#include "models/parse_result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

// One day of the statistics chart.
class APP_EXPORT StatictisChartModel
{
    Q_GADGET
    Q_PROPERTY(qint64 countPassed MEMBER countPassed)
    Q_PROPERTY(qint64 countFailed MEMBER countFailed)
    Q_PROPERTY(QString date MEMBER date)
public:
    qint64 countPassed = 0;                   // words memorised that day
    qint64 countFailed = 0;                   // words failed that day
    QString date = QStringLiteral("Unknown"); // the day's label, shown as sent

    // Missing members take their defaults; another JSON type throws.
    static StatictisChartModel fromJson(const nlohmann::ordered_json &day);
};

// The learner's totals and the chart's days. In QML `statisticsModel`.
class APP_EXPORT StatisticsModel
{
    Q_GADGET
    QML_VALUE_TYPE(statisticsModel)
    Q_PROPERTY(qint64 totalSets MEMBER totalSets)
    Q_PROPERTY(qint64 totalWords MEMBER totalWords)
    Q_PROPERTY(qint64 totalFlash MEMBER totalFlash)
    Q_PROPERTY(qint64 totalFlashSuccess MEMBER totalFlashSuccess)
    Q_PROPERTY(qint64 totalFlashFail MEMBER totalFlashFail)
    Q_PROPERTY(qint64 totalFolders MEMBER totalFolders)
public:
    qint64 totalSets = 0;
    qint64 totalWords = 0;
    qint64 totalFlash = 0;
    qint64 totalFlashSuccess = 0;
    qint64 totalFlashFail = 0;
    qint64 totalFolders = 0;
    QList<StatictisChartModel> statisticsWordsDate; // in reply order

    // Counts must be integers (missing ones are 0); "statistics_words_date"
    // is a required array of objects. Throws otherwise.
    static StatisticsModel fromJson(const nlohmann::ordered_json &data);
};

// The statistics reply. It is usable only when "success" is a JSON boolean
// and "data" an object that StatisticsModel accepts.
class APP_EXPORT StatisticsResponceModel
{
public:
    StatisticsModel data;

    static ParseResult<StatisticsResponceModel> fromJson(const nlohmann::ordered_json &reply);
};
