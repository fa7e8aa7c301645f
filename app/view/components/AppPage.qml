import QtQuick
import QtQuick.Controls
import Vocaby

// Base of every screen: knows the route it was opened for.
Page {
    id: page

    property int routeId: 0
    readonly property var parameters: Navigator.parametersOf(routeId)

    function parameter(name, fallback) {
        const value = parameters[name]
        return value === undefined ? (fallback === undefined ? "" : fallback) : value
    }
}
