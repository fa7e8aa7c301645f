import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// A text link of the account forms.
Label {
    id: link

    signal clicked()

    Layout.fillWidth: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    padding: 6
    color: Material.theme === Material.Dark ? "#B9A8F0" : "#6750A5"
    font.pixelSize: 14
    font.underline: area.containsMouse
    Accessible.role: Accessible.Link
    Accessible.name: text

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.clicked()
    }
}
