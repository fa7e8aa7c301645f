/*
 * Shows the account screens' bars through SnackbarHelper, with translated titles and button text.
 * The error text comes from FailureBar::text, given the message key and the retry delay.
 */
#include "controllers/account_bars.h"

#include "features/failure_bar.h"
#include "helpers/app_translations.h"
#include "helpers/snackbar_helper.h"

namespace AccountBars {

void error(const QString &messageKey, int retryAfterSeconds)
{
    SnackOptions options;
    options.buttonText = ::tr(QStringLiteral("Close"));
    // retryAfterSeconds is passed on so FailureBar can word a waiting time; 0 is the default.
    SnackbarHelper::showSnack(FailureBar::text(messageKey, retryAfterSeconds), ::tr(QStringLiteral("Error")), options);
}

void success(const QString &messageKey, const QColor &closeColor)
{
    successText(::tr(messageKey), closeColor);
}

void successText(const QString &text, const QColor &closeColor)
{
    SnackOptions options;
    options.backgroundColor = lightGreen;
    options.color = QColor(Qt::black);
    options.buttonText = ::tr(QStringLiteral("Close"));
    // An invalid QColor, the default argument, leaves buttonColor unset.
    if (closeColor.isValid())
        options.buttonColor = closeColor;
    // Close closes every open bar, not only this one.
    options.onPress = [] { SnackbarHelper::closeAll(); };
    SnackbarHelper::showSnack(text, ::tr(QStringLiteral("Success")), options);
}

} // namespace AccountBars
