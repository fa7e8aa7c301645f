import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A filled button with corners of radius 10; with busy set it shows a white
// spinner instead of its label.
Button {
    id: button

    property color fillColor: "#6750A5"
    property color textColor: "white"
    property bool busy: false
    property real iconSize: 20
    property string glyph: ""

    implicitHeight: 48
    font.pixelSize: 16
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: button.down ? Qt.darker(button.fillColor, 1.15)
                           : button.hovered ? Qt.lighter(button.fillColor, 1.06) : button.fillColor
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: 24

        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: button.busy
            running: button.busy
            Material.accent: "white"
        }
        RowLayout {
            id: row
            anchors.centerIn: parent
            visible: !button.busy
            spacing: 8

            IconImage {
                visible: button.icon.source != ""
                source: button.icon.source
                sourceSize.width: button.iconSize
                sourceSize.height: button.iconSize
                color: button.textColor
            }
            Label {
                visible: button.glyph !== ""
                text: button.glyph
                color: button.textColor
                font.pixelSize: button.iconSize
                font.bold: true
            }
            Label {
                text: button.text
                color: button.textColor
                font: button.font
                elide: Text.ElideRight
            }
        }
    }
}
