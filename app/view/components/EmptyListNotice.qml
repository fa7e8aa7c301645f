import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A large information icon and "The list is empty!".
ColumnLayout {
    spacing: 12
    IconImage {
        Layout.alignment: Qt.AlignHCenter
        source: "qrc:/assets/icons/info.svg"
        sourceSize.width: 96
        sourceSize.height: 96
        color: "grey"
    }
    Label {
        objectName: "emptyListLabel"
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("The list is empty!")
        font.pixelSize: 18
    }
}
