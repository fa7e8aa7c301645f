#pragma once

#include "controllers/safe_controller.h"

#include <QString>

// Base of the controllers of a screen of one set, whose route carries
// "setId", "from" and "to". Each getter reads the current route and falls
// back to "", "en" and "fa" when the parameter is absent.
class APP_EXPORT SetScreenController : public SafeController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SetScreenController is a base class")
    Q_PROPERTY(QString setId READ setId NOTIFY routeChanged)
    Q_PROPERTY(QString from READ from NOTIFY routeChanged)
    Q_PROPERTY(QString to READ to NOTIFY routeChanged)
public:
    explicit SetScreenController(QObject *parent = nullptr);

    QString setId() const;
    QString from() const;
    QString to() const;

    // The words screen of this set in place of this screen.
    Q_INVOKABLE void backToWords();
};
