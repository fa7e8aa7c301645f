#pragma once

#include "navigation/controller.h"

#include <QStringList>

// Base of the data screens' controllers. Once the screen is shown it sends a
// signed-out learner to the welcome screen, and a route that lacks one of
// the required parameters back to the sets screen.
class APP_EXPORT SafeController : public Controller
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList requiredParameters READ requiredParameters WRITE setRequiredParameters NOTIFY
                   requiredParametersChanged)
public:
    explicit SafeController(QObject *parent = nullptr);

    virtual QStringList requiredParameters() const;
    void setRequiredParameters(const QStringList &names);

    void onReady() override;

    // True when the guard let the screen stay.
    bool guard();

signals:
    void requiredParametersChanged();

private:
    QStringList m_required;
};
