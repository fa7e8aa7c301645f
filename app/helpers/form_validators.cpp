#include "helpers/form_validators.h"

#include <QRegularExpression>

QString FormValidators::validateEmail(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("Email is required");
    // Anchored at the start only: whatever follows a plausible address passes.
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    if (!pattern.match(value).hasMatch())
        return QStringLiteral("Enter a valid email");
    return QString();
}

QString FormValidators::validatePassword(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("Password is required");
    if (value.size() < 6)
        return QStringLiteral("Password must be at least 6 characters");
    return QString();
}

QString FormValidators::validateName(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("Name is required");
    if (value.size() < 3)
        return QStringLiteral("Name must be at least 3 characters");
    return QString();
}
