import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// One field of an account form, bound to a field of its controller: label,
// hint, leading icon, an eye button for passwords, and the error under it
// (the validator's, or the server's for the last reply).
ColumnLayout {
    id: root

    required property var controller
    required property string name
    property string label
    property string hint
    property string iconSource
    property bool password: false
    property alias text: input.text
    readonly property string error: controller.errors[name] !== undefined ? Tr.tr(controller.errors[name]) : ""
    readonly property bool revealed: !!controller.visiblePasswords[name]

    spacing: 2
    Layout.fillWidth: true

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        text: root.label
        font.pixelSize: 13
        color: root.error !== "" ? Material.color(Material.Red) : Material.secondaryTextColor
    }
    TextField {
        id: input
        objectName: root.name + "Field"
        Layout.fillWidth: true
        placeholderText: root.hint
        echoMode: root.password && !root.revealed ? TextInput.Password : TextInput.Normal
        // room for the icon at the start and the eye button at the end
        readonly property real startPad: 44
        readonly property real endPad: root.password ? 44 : 12
        // `mirrored` is the page's (a text field is no control and has none).
        // qmllint disable unqualified
        leftPadding: mirrored ? endPad : startPad
        rightPadding: mirrored ? startPad : endPad
        // qmllint enable unqualified
        Material.accent: root.error !== "" ? Material.color(Material.Red) : "#6750A5"
        inputMethodHints: root.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone
        onTextChanged: root.controller.setField(root.name, text)
        Accessible.name: root.label

        IconImage {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            source: root.iconSource
            sourceSize.width: 22
            sourceSize.height: 22
            color: root.error !== "" ? Material.color(Material.Red) : Material.hintTextColor
        }
        ToolButton {
            objectName: root.name + "Eye"
            visible: root.password
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: root.revealed ? "qrc:/assets/icons/visibility_off.svg" : "qrc:/assets/icons/visibility.svg"
            icon.color: Material.hintTextColor
            onClicked: root.controller.togglePasswordVisibility(root.name)
            Accessible.name: root.label
        }
    }
    Label {
        objectName: root.name + "Error"
        Layout.fillWidth: true
        Layout.leftMargin: 4
        visible: text !== ""
        text: root.error
        color: Material.color(Material.Red)
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
