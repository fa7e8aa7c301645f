#pragma once

#include "app_global.h"

#include <QTranslator>

// Routes Qt's own translation (qsTr in QML, QObject::tr, QCoreApplication::translate)
// to AppTranslations, so every text goes through one lookup. A key without a
// translation comes back empty and Qt shows the key itself.
class APP_EXPORT JsonTranslator : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;
};
