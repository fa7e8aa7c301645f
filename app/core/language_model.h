#pragma once

#include "app_global.h"

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One language of the catalogue: its code, its English name (also the
// translation key of its caption) and the country whose flag stands for it.
// A value type; in QML `languageModel` with code, name, country and flag.
class APP_EXPORT LanguageModel
{
    Q_GADGET
    QML_VALUE_TYPE(languageModel)
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString country MEMBER country CONSTANT)
    Q_PROPERTY(QString flag READ flag CONSTANT)
public:
    QString code;
    QString name;
    QString country;

    // The address of the country's flag picture; empty when there is none.
    QString flag() const;
    // True for "ar", "fa", "he", "ur", "ps", "sd", "ckb", "ku" (exact).
    Q_INVOKABLE bool isRtl() const;

    bool operator==(const LanguageModel &other) const = default;
};

Q_DECLARE_METATYPE(LanguageModel)
