/*
 * Keeps the route stack as a list of RouteRecord, with pages and popups mixed, and turns each
 * navigation call into signals for the QML page stack. Every change runs through perform, which
 * defers calls made during another change and emits currentChanged afterwards. build tags the page
 * being created with its route id, so controllers that register during creation attach to it, and
 * then schedules their onReady. Removing a route closes its controllers through
 * ControllerRegistry, and MyRouteObserver hears pushes and pops.
 */
#include "navigation/navigator.h"

#include "navigation/controller_registry.h"
#include "routie.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcNavigation, "vocaby.navigation")

Navigator *Navigator::instance()
{
    // Created on first use and never deleted, so it lives as long as the process.
    static Navigator *navigator = new Navigator;
    return navigator;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared instance when the engine is
    // destroyed.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

Navigator::Navigator(QObject *parent)
    : QObject(parent)
    , m_observer(std::make_unique<MyRouteObserver>())
{}

void Navigator::setObserver(std::unique_ptr<MyRouteObserver> observer)
{
    // The observer is called without a null check in push, back and the pop paths, so a null
    // observer must not be set.
    m_observer = std::move(observer);
}

void Navigator::setWindow(QQuickWindow *window)
{
    m_window = window;
}

void Navigator::reset()
{
    // Only the records are dropped; no controller is closed and no popup is asked to close.
    m_records.clear();
    emit currentChanged();
}

// A page change requested while another one is being performed (by a
// controller's onInit, say) waits until the first has finished.
void Navigator::perform(std::function<void()> operation)
{
    if (m_busy) {
        // A deferred call is retried on each event-loop turn until the running change ends; calls
        // deferred in the same turn keep their order.
        QTimer::singleShot(0, this, [this, operation] { perform(operation); });
        return;
    }
    m_busy = true;
    operation();
    m_busy = false;
    // currentChanged is emitted even when the operation returned early because of an unknown
    // address.
    emit currentChanged();
}

bool Navigator::open(const QString &address, const QVariant &arguments, RouteRecord &record) const
{
    // An address with no matching route leaves the record untouched, and the caller abandons the
    // change.
    const auto match = Routie::match(address);
    if (!match) {
        qCWarning(lcNavigation) << "no route for" << address;
        return false;
    }
    record.address = address;
    record.path = match->route.path;
    record.page = match->route.page;
    record.parameters = match->parameters;
    record.arguments = arguments;
    return true;
}

QString Navigator::pageUrl(const QString &page) const
{
    return QStringLiteral("qrc:/qt/qml/Vocaby/view/pages/%1.qml").arg(page);
}

void Navigator::build(const RouteRecord &record, void (Navigator::*signal)(const QString &, int, bool))
{
    // This repeats the match that open made for the same address, so it relies on open having
    // succeeded.
    const bool instant = Routie::match(record.address)->route.instant;
    // The id is set only while the signal is emitted, so controllers completing synchronously in
    // the page's construction attach to this route; later ones fall back to the top page.
    m_building = record.id;
    emit(this->*signal)(pageUrl(record.page), record.id, instant);
    m_building = 0;
    // Scheduled even if no controller registered; readyRoute on a route without controllers does
    // nothing.
    scheduleReady(record.id);
}

void Navigator::push(const QString &address, const QVariant &arguments)
{
    perform([this, address, arguments] {
        RouteRecord record;
        if (!open(address, arguments, record))
            return;
        record.id = m_nextId++;
        const RouteRecord *previous = top();
        // previous points into m_records, which append may reallocate, so a copy is taken for the
        // observer first.
        const RouteRecord previousCopy = previous ? *previous : RouteRecord();
        m_records.append(record);
        qCInfo(lcNavigation) << "push" << address;
        build(record, &Navigator::pushPage);
        m_observer->didPush(record, previous ? &previousCopy : nullptr);
    });
}

// Removes the top route (closing its dialogs first) and its controllers.
void Navigator::removeTop(bool notifyObserver)
{
    // Popups above the top page are closed first, so the page removed is the topmost real page.
    while (!m_records.isEmpty() && m_records.last().isPopup) {
        RouteRecord popup = m_records.takeLast();
        if (popup.popup)
            emit closePopup(popup.popup);
    }
    if (m_records.isEmpty())
        return;
    const RouteRecord removed = m_records.takeLast();
    ControllerRegistry::instance().closeRoute(removed.id);
    if (notifyObserver)
        m_observer->didPop(removed, m_records.isEmpty() ? nullptr : &m_records.last());
}

void Navigator::replace(const QString &address, const QVariant &arguments)
{
    perform([this, address, arguments] {
        RouteRecord record;
        if (!open(address, arguments, record))
            return;
        record.id = m_nextId++;
        // The observer is not told, so replacing a page triggers no refresh of the page below.
        removeTop(false);
        m_records.append(record);
        qCInfo(lcNavigation) << "replace with" << address;
        build(record, &Navigator::replacePage);
    });
}

void Navigator::replaceAll(const QString &address)
{
    perform([this, address] {
        RouteRecord record;
        if (!open(address, QVariant(), record))
            return;
        record.id = m_nextId++;
        // Each removeTop drops one page together with the popups above it, so the loop empties the
        // stack.
        while (!m_records.isEmpty())
            removeTop(false);
        m_records.append(record);
        qCInfo(lcNavigation) << "replace all with" << address;
        build(record, &Navigator::replaceAllPages);
    });
}

void Navigator::popAndPush(const QString &address, const QVariant &arguments)
{
    // Both calls go through perform; inside a running change both are deferred, and back still
    // runs before push.
    back();
    push(address, arguments);
}

void Navigator::back()
{
    perform([this] {
        // When a popup is on top, back closes only that popup and leaves the pages alone.
        if (!m_records.isEmpty() && m_records.last().isPopup) {
            RouteRecord popup = m_records.takeLast();
            if (popup.popup)
                emit closePopup(popup.popup);
            m_observer->didPop(popup, m_records.isEmpty() ? nullptr : &m_records.last());
            return;
        }
        // The last page is never popped: with one page, back does nothing.
        if (m_records.size() < 2)
            return;
        qCInfo(lcNavigation) << "back from" << m_records.last().address;
        // The view pops before the record and controllers are removed, so onClose runs after the
        // page has left the stack.
        emit popPage();
        removeTop(true);
    });
}

void Navigator::popupOpened(QObject *popup)
{
    if (!popup)
        return;
    // A popup already on the stack is not added twice.
    for (const RouteRecord &record : std::as_const(m_records)) {
        if (record.popup == popup)
            return;
    }
    RouteRecord record;
    record.id = m_nextId++;
    record.isPopup = true;
    record.popup = popup;
    // The address is "popup:" followed by the popup's objectName, which may be empty.
    record.address = QStringLiteral("popup:") + popup->objectName();
    m_records.append(record);
}

void Navigator::popupClosed(QObject *popup)
{
    // Searches from the top; the popup has closed itself, so only the record is removed and no
    // closePopup is emitted.
    for (int i = m_records.size() - 1; i >= 0; --i) {
        if (m_records[i].isPopup && m_records[i].popup == popup) {
            const RouteRecord removed = m_records.takeAt(i);
            m_observer->didPop(removed, i > 0 ? &m_records[i - 1] : nullptr);
            return;
        }
    }
}

const RouteRecord *Navigator::top() const
{
    // Popups are skipped, so the top is the highest real page.
    for (auto it = m_records.crbegin(); it != m_records.crend(); ++it) {
        if (!it->isPopup)
            return &*it;
    }
    return nullptr;
}

QString Navigator::currentAddress() const
{
    const RouteRecord *record = top();
    return record ? record->address : QString();
}

QString Navigator::currentPath() const
{
    const RouteRecord *record = top();
    return record ? record->path : QString();
}

int Navigator::depth() const
{
    int pages = 0;
    for (const RouteRecord &record : m_records)
        pages += record.isPopup ? 0 : 1;
    return pages;
}

QVariantMap Navigator::parametersOf(int routeId) const
{
    for (const RouteRecord &record : m_records) {
        if (record.id == routeId)
            return record.parameters;
    }
    return {};
}

QVariant Navigator::argumentsOf(int routeId) const
{
    for (const RouteRecord &record : m_records) {
        if (record.id == routeId)
            return record.arguments;
    }
    return {};
}

int Navigator::buildingRouteId() const
{
    // During build this is the page being built; otherwise it is the top page's id, or 0 when
    // there is no page.
    if (m_building)
        return m_building;
    const RouteRecord *record = top();
    return record ? record->id : 0;
}

// onReady runs once the page's first frame is on screen; without a visible
// window (tests), on the next turn of the event loop.
void Navigator::scheduleReady(int routeId)
{
    auto fire = [routeId] { ControllerRegistry::instance().readyRoute(routeId); };
    // Both the first swapped frame and the 500 ms timer fire the hook; markReady's guard makes the
    // later one a no-op, and the timer covers a window that never swaps a frame.
    if (m_window && m_window->isExposed()) {
        connect(m_window, &QQuickWindow::frameSwapped, this, fire,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        m_window->update();
        QTimer::singleShot(500, this, fire);
    } else {
        QTimer::singleShot(0, this, fire);
    }
}
