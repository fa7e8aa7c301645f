/*
 * Keeps one message bar's shown state: show() sets it and starts a single-shot timer that calls
 * close(), and each change emits shownChanged. runPress runs the native action, then the script
 * one.
 */
#include "helpers/snack_controller.h"

SnackController::SnackController(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(showMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &SnackController::close);
}

void SnackController::show()
{
    m_shown = true;
    // start(showFor) replaces the interval set in the constructor; with 0 no timer runs and the
    // bar stays until closed.
    if (showFor > 0)
        m_timer.start(showFor);
    emit shownChanged();
}

void SnackController::close()
{
    m_timer.stop();
    if (!m_shown)
        return;
    m_shown = false;
    emit shownChanged();
}

void SnackController::runPress()
{
    if (onPress)
        onPress();
    if (onPressScript.isCallable())
        onPressScript.call();
}
