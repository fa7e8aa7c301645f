import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Asks the server to mail a password reset link.
AccountFormPage {
    id: page
    objectName: "forgotPassPage"

    ForgotPassController {
        id: form
    }

    iconSource: "qrc:/assets/icons/lock_reset.svg"
    formTitle: qsTr("Forgot password?")
    buttonText: qsTr("Send Reset Link")
    loading: form.loading
    onSubmitted: form.submitForm()

    FormField {
        controller: form
        name: "email"
        label: qsTr("Email")
        hint: "name@example.com"
        iconSource: "qrc:/assets/icons/email.svg"
    }

    links: [
        LinkButton {
            objectName: "registerLink"
            text: qsTr("Don't have an account? Sign up")
            onClicked: Navigator.replace("/register")
        },
        LinkButton {
            objectName: "loginLink"
            text: qsTr("Login page")
            onClicked: Navigator.replace("/login")
        }
    ]
}
