import QtQuick
import QtQuick.Controls
import Vocaby

// Base of every screen: knows the route it was opened for.
Page {
    id: page

    property int routeId: 0
    readonly property var parameters: Navigator.parametersOf(routeId)

    // The keyboard: a page that names a context of StudyKeys and the actions
    // it handles takes the keys that none of its items used and reports
    // them as keyAction (arrows swapped when the page is mirrored).
    property string keyContext: ""
    property var keyActions: []
    signal keyAction(string action)

    function parameter(name, fallback) {
        const value = parameters[name]
        return value === undefined ? (fallback === undefined ? "" : fallback) : value
    }

    Keys.onPressed: event => {
        if (keyContext === "")
            return
        const action = StudyKeys.match(keyContext, event.key, event.modifiers, event.nativeScanCode, page.mirrored)
        if (action === "" || keyActions.indexOf(action) < 0)
            return
        event.accepted = true
        page.keyAction(action)
    }
    StackView.onActivated: if (keyContext !== "") forceActiveFocus()
    // The keys come back to the page when a dialog or the search over it
    // closes and leaves the focus with the window or the page stack.
    function takeKeysBack() {
        const focused = Window.activeFocusItem
        if (keyContext !== "" && StackView.status === StackView.Active
                && (!focused || focused === Window.contentItem || focused === StackView.view
                    || focused === Overlay.overlay))
            forceActiveFocus()
    }
    Connections {
        target: page.Window.window
        // Qt 6.4's types declare Qt.callLater as a value, not a method.
        // qmllint disable type
        function onActiveFocusItemChanged() { Qt.callLater(page.takeKeysBack) }
        // qmllint enable type
    }
}
