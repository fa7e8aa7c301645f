#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

class AppView;

// The program's one window: it embeds the application view, registers the
// platform services with it, and gives the window its frame and icon.
class MainWindow : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 1100;
    static constexpr int defaultHeight = 760;
    static constexpr int minimumWidth = 380;
    static constexpr int minimumHeight = 560;

    explicit MainWindow(QObject *parent = nullptr);

    // Creates the view and starts the library; the window shows once the
    // library has built its root view.
    void awake();
    QQuickWindow *window() const { return m_window; }
    AppView *view() const { return m_view; }

signals:
    void failed(const QString &reason);

private:
    void frame(QQuickWindow *window);

    AppView *m_view = nullptr;
    QPointer<QQuickWindow> m_window;
};
