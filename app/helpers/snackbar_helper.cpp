/*
 * Shows message bars one at a time through one process-wide helper that parents every bar it
 * creates. showSnack and the QML show fill a SnackController from options, and display closes the
 * other bars, deletes those no longer referenced and makes the new one current. Bars are held by
 * QPointer, so a deleted bar turns null in m_allSnacks and m_current. closeAll, closeLast and
 * press close tracked bars without deleting them.
 */
#include "helpers/snackbar_helper.h"

#include "helpers/app_translations.h"

SnackbarHelper *SnackbarHelper::instance()
{
    static SnackbarHelper *helper = new SnackbarHelper;
    return helper;
}

SnackbarHelper *SnackbarHelper::create(QQmlEngine *, QJSEngine *)
{
    // The engine must not delete the helper that C++ code keeps using through instance().
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

SnackbarHelper::SnackbarHelper(QObject *parent)
    : QObject(parent)
{}

SnackController *SnackbarHelper::display(SnackController *snack)
{
    // Whatever is on screen or waiting leaves at once, tracked or not.
    if (m_current)
        m_current->close();
    for (const auto &other : std::as_const(m_allSnacks)) {
        if (other)
            other->close();
    }
    // Bars that left the list and the screen are no longer referenced.
    for (auto *old : findChildren<SnackController *>(Qt::FindDirectChildrenOnly)) {
        // A bar that is closed but still listed stays alive until closeAll or closeLast drops it
        // from m_allSnacks; only a later display call can then delete it.
        if (old != snack && old != m_current && !old->isShown() && !m_allSnacks.contains(old))
            old->deleteLater();
    }
    m_allSnacks.append(snack);
    m_current = snack;
    snack->show();
    emit currentChanged();
    return snack;
}

SnackController *SnackbarHelper::showError(const QString &message)
{
    SnackOptions options;
    options.buttonText = ::tr(QStringLiteral("Close"));
    options.onPress = [] { closeAll(); };
    return showSnack(message, ::tr(QStringLiteral("Error")), options);
}

SnackController *SnackbarHelper::showSnack(const QString &message, const QString &title, const SnackOptions &options)
{
    // Parented to the helper so that display can find it among the helper's children later.
    auto *snack = new SnackController(instance());
    snack->message = message;
    snack->title = title;
    snack->backgroundColor = options.backgroundColor.value_or(snack->backgroundColor);
    snack->color = options.color.value_or(snack->color);
    // Without a button text the bar gets the translated "Delete".
    snack->buttonText = options.buttonText.value_or(AppTranslations::instance().tr(QStringLiteral("Delete")));
    snack->buttonColor = options.buttonColor.value_or(snack->buttonColor);
    snack->onPress = options.onPress;
    snack->imageUrl = options.imageUrl;
    snack->top = options.top;
    snack->showFor = options.showFor.value_or(snack->showFor);
    snack->slideMilliseconds = options.slideMilliseconds.value_or(snack->slideMilliseconds);
    return instance()->display(snack);
}

SnackController *SnackbarHelper::show(const QString &message, const QString &title, const QVariantMap &options)
{
    SnackOptions native;
    if (options.contains(QStringLiteral("backgroundColor")))
        native.backgroundColor = options.value(QStringLiteral("backgroundColor")).value<QColor>();
    if (options.contains(QStringLiteral("color")))
        native.color = options.value(QStringLiteral("color")).value<QColor>();
    if (options.contains(QStringLiteral("buttonText")))
        native.buttonText = options.value(QStringLiteral("buttonText")).toString();
    if (options.contains(QStringLiteral("buttonColor")))
        native.buttonColor = options.value(QStringLiteral("buttonColor")).value<QColor>();
    // Colours and button text are overridden only when present. imageUrl and position are always
    // read, and any position other than "top", or none, puts the bar at the bottom. showFor and
    // slideMilliseconds are not read from the map.
    native.imageUrl = options.value(QStringLiteral("imageUrl")).toString();
    native.top = options.value(QStringLiteral("position")).toString() == QLatin1String("top");
    SnackController *snack = showSnack(message, title, native);
    // Set after showSnack has already shown the bar; runPress calls it only when it is callable.
    snack->onPressScript = options.value(QStringLiteral("onPress")).value<QJSValue>();
    return snack;
}

void SnackbarHelper::press(SnackController *snack)
{
    if (snack)
        snack->runPress();
    closeAll();
}

void SnackbarHelper::closeAll()
{
    auto *self = instance();
    // Copied and cleared before any close, so a shownChanged handler that shows or closes bars
    // does not change the list being walked. m_current is left pointing at the now closed bar.
    const auto snacks = self->m_allSnacks;
    self->m_allSnacks.clear();
    for (const auto &snack : snacks) {
        if (snack)
            snack->close();
    }
}

void SnackbarHelper::closeLast()
{
    auto *self = instance();
    if (self->m_allSnacks.isEmpty())
        return;
    // Only the newest tracked entry is dropped; a null entry, whose bar was already deleted, is
    // still removed and closes nothing.
    QPointer<SnackController> last = self->m_allSnacks.takeLast();
    if (last)
        last->close();
}
