#pragma once

#include "app_global.h"

#include <QColor>
#include <QString>

// The message bars of the account screens.
namespace AccountBars {

inline const QColor orange = QColor(0xFF, 0x98, 0x00);
inline const QColor lightGreen = QColor(0x8B, 0xC3, 0x4A);
inline const QColor primary = QColor(0x67, 0x50, 0xA5);

// "Error" bar with the translated message and a "Close" button; a refusal
// for too many attempts says in how many minutes to try again.
APP_EXPORT void error(const QString &messageKey, int retryAfterSeconds = 0);
// "Success" bar on light green with black text and a "Close" button that
// closes every bar; closeColor colours that button when given.
APP_EXPORT void success(const QString &messageKey, const QColor &closeColor = QColor());
// The same bar with a text that is translated already.
APP_EXPORT void successText(const QString &text, const QColor &closeColor = QColor());

} // namespace AccountBars
