import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Changes the signed-in learner's password, then signs out.
AccountFormPage {
    id: page
    objectName: "changePassPage"

    ChangePassController {
        id: form
    }

    iconSource: "qrc:/assets/icons/vpn_key.svg"
    formTitle: qsTr("Change Password")
    buttonText: qsTr("Change Password")
    loading: form.loading
    backAction: () => Navigator.replaceAll("/sets")
    onSubmitted: form.submitForm()

    FormField {
        controller: form
        name: "password"
        label: qsTr("Current Password")
        hint: qsTr("Enter your current password")
        iconSource: "qrc:/assets/icons/lock.svg"
        password: true
    }
    FormField {
        controller: form
        name: "new_password"
        label: qsTr("New Password")
        hint: qsTr("Enter your new password")
        iconSource: "qrc:/assets/icons/lock.svg"
        password: true
    }

    links: [
        LinkButton {
            objectName: "forgotLink"
            text: qsTr("Forgot your password or don't have one yet?")
            onClicked: Navigator.replace("/forgot_password")
        }
    ]
}
