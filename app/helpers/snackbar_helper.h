#pragma once

#include "app_global.h"
#include "helpers/snack_controller.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// Options of a message bar; anything left empty takes the bar's default.
struct SnackOptions
{
    std::optional<QColor> backgroundColor;
    std::optional<QColor> color;
    std::optional<QString> buttonText;
    std::optional<QColor> buttonColor;
    std::function<void()> onPress;
    QString imageUrl;
    bool top = false;
    // How long the bar stays (0: until it is closed) and how long it slides.
    std::optional<int> showFor;
    std::optional<int> slideMilliseconds;
};

// The message bars through which the application confirms, reports success
// and shows errors. At most one bar is on screen.
class APP_EXPORT SnackbarHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(SnackController *current READ current NOTIFY currentChanged)
public:
    static SnackbarHelper *instance();
    static SnackbarHelper *create(QQmlEngine *, QJSEngine *);

    static SnackController *showSnack(const QString &message, const QString &title, const SnackOptions &options = {});
    // The "Error" bar: the message as given, a "Close" button that closes
    // every bar.
    static SnackController *showError(const QString &message);
    static void closeAll();
    static void closeLast();

    // QML form: options is a map with the same names as SnackOptions
    // ("onPress" a function, "position" "top" or "bottom").
    Q_INVOKABLE SnackController *show(const QString &message, const QString &title, const QVariantMap &options = {});
    Q_INVOKABLE void closeAllBars() { closeAll(); }
    Q_INVOKABLE void closeLastBar() { closeLast(); }
    // The bar's button: run its action, then close every tracked bar.
    Q_INVOKABLE void press(SnackController *snack);

    SnackController *current() const { return m_current; }
    const QList<QPointer<SnackController>> &allSnacks() const { return m_allSnacks; }

signals:
    void currentChanged();

private:
    explicit SnackbarHelper(QObject *parent = nullptr);
    SnackController *display(SnackController *snack);

    QList<QPointer<SnackController>> m_allSnacks;
    QPointer<SnackController> m_current;
};
