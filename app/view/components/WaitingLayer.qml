import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A modal waiting layer over the whole window: half-transparent black with a
// white progress circle in the middle. It blocks all input while `running`.
Popup {
    id: layer
    objectName: "waitingLayer"

    property bool running: false

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    padding: 0
    closePolicy: Popup.NoAutoClose
    visible: running

    background: Rectangle { color: "#80000000" }
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            running: layer.running
            palette.dark: "white"
            Material.accent: "white"
        }
    }
}
