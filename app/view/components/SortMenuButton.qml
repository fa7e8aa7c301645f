import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// "Sort by" with its menu; the current key's item shows an arrow, up when
// the order is reversed (descending). `chosen` gives the lower-cased label.
ToolButton {
    id: root
    objectName: "sortButton"

    property var labels: ["Title", "Date", "Words", "Process"]
    property string sortBy
    property bool reverse
    signal chosen(string key)

    icon.source: "qrc:/assets/icons/sort.svg"
    icon.color: Material.foreground
    text: qsTr("Sort by")
    display: AbstractButton.TextBesideIcon
    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: 500
    ToolTip.text: qsTr("Sort by")
    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "sortMenu"
        y: root.height
        Instantiator {
            model: root.labels
            delegate: MenuItem {
                required property string modelData
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                readonly property bool current: modelData.toLowerCase() === root.sortBy
                objectName: "sortItem_" + modelData.toLowerCase()
                text: qsTr(modelData)
                icon.source: current ? (root.reverse ? "qrc:/assets/icons/arrow_upward.svg"
                                                     : "qrc:/assets/icons/arrow_downward.svg") : ""
                onTriggered: root.chosen(modelData.toLowerCase())
                // qmllint enable unqualified
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
