import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// E-mail login.
AccountFormPage {
    id: page
    objectName: "loginPage"

    LoginController {
        id: form
    }

    iconSource: "qrc:/assets/icons/account_circle.svg"
    formTitle: qsTr("Login")
    buttonText: qsTr("Sign in")
    loading: form.loading
    backAction: () => Navigator.replaceAll("/splash")
    onSubmitted: form.submitForm()

    FormField {
        controller: form
        name: "email"
        label: qsTr("Email")
        hint: qsTr("name@example.com")
        iconSource: "qrc:/assets/icons/email.svg"
    }
    FormField {
        controller: form
        name: "password"
        label: qsTr("Password")
        hint: qsTr("Enter your password")
        iconSource: "qrc:/assets/icons/lock.svg"
        password: true
    }

    links: [
        LinkButton {
            objectName: "registerLink"
            text: qsTr("Don't have an account? Sign up")
            onClicked: Navigator.replace("/register")
        },
        LinkButton {
            objectName: "forgotLink"
            text: qsTr("Forgot password?")
            onClicked: Navigator.replace("/forgot_password")
        },
        LinkButton {
            text: qsTr("Privacy Policy")
            font.pixelSize: 12
            onClicked: LinkHelper.openPrivacyPolicy()
        }
    ]
}
