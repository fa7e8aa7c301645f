#pragma once

#include "models/review_settings_model.h"
#include "navigation/controller.h"

// The drawer's "Review settings": the desired retention (70% to 97%) and the
// cap of new words a day, read from the server when the dialog opens and
// saved there; a bar says the settings were saved, or why not.
class APP_EXPORT ReviewSettingsController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY settingsChanged)
    // Whole percents, as the dialog shows them.
    Q_PROPERTY(int retentionPercent READ retentionPercent NOTIFY settingsChanged)
    Q_PROPERTY(int newPerDay READ newPerDay NOTIFY settingsChanged)
    Q_PROPERTY(int minRetentionPercent READ minRetentionPercent CONSTANT)
    Q_PROPERTY(int maxRetentionPercent READ maxRetentionPercent CONSTANT)
    Q_PROPERTY(int maxNewPerDay READ maxNewPerDay CONSTANT)
public:
    explicit ReviewSettingsController(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    bool loaded() const { return m_loaded; }
    int retentionPercent() const;
    int newPerDay() const { return m_settings.newPerDay; }
    static int minRetentionPercent();
    static int maxRetentionPercent();
    static int maxNewPerDay() { return ReviewSettingsModel::maxNewPerDay; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void save(int retentionPercent, int newPerDay);

signals:
    void busyChanged();
    void settingsChanged();
    // The server has the new settings.
    void saved();

private:
    void setBusy(bool busy);
    void take(const ReviewSettingsModel &settings);

    bool m_busy = false;
    bool m_loaded = false;
    ReviewSettingsModel m_settings;
};
