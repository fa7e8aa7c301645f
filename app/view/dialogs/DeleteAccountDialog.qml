import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// Asks before the account and everything in it are deleted: what goes, and
// the password (not for an account that signs in with Google or Apple only).
// A refusal is shown in a bar above the dialog, which stays open.
AppDialog {
    id: dialog
    objectName: "deleteAccountDialog"

    required property AccountDataController controller
    property bool needsPassword: true

    title: qsTr("Delete my account")
    maxWidth: 480

    onAboutToShow: {
        needsPassword = controller.needsPassword()
        passwordField.text = ""
    }
    onOpened: if (needsPassword) passwordField.forceActiveFocus()

    function confirm() {
        if (confirmButton.enabled)
            controller.deleteAccount(passwordField.text)
    }

    Connections {
        target: dialog.controller
        function onAccountDeleted() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Label {
            objectName: "deleteAccountWarning"
            Layout.fillWidth: true
            text: qsTr("This deletes your account and everything in it: your sets, folders, words, answers and statistics. It cannot be undone.")
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            visible: dialog.needsPassword
            text: qsTr("Enter your password to confirm.")
            wrapMode: Text.Wrap
            color: Material.secondaryTextColor
        }
        TextField {
            id: passwordField
            objectName: "deleteAccountPasswordField"
            Layout.fillWidth: true
            visible: dialog.needsPassword
            placeholderText: qsTr("Password")
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            onAccepted: dialog.confirm()
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "deleteAccountCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            id: confirmButton
            objectName: "deleteAccountConfirmButton"
            text: qsTr("Delete")
            flat: true
            enabled: !dialog.controller.busy && (!dialog.needsPassword || passwordField.text !== "")
            Material.foreground: Material.color(Material.Red)
            onClicked: dialog.confirm()
        }
    }
}
