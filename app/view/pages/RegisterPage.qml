import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Registration of a new e-mail account.
AccountFormPage {
    id: page
    objectName: "registerPage"

    RegisterController {
        id: form
    }

    iconSource: "qrc:/assets/icons/person_add.svg"
    formTitle: qsTr("Register")
    buttonText: qsTr("Register")
    loading: form.loading
    backAction: () => Navigator.replaceAll("/splash")
    onSubmitted: form.submitForm()

    FormField {
        controller: form
        name: "name"
        label: qsTr("Name")
        hint: "Ilva Renko"
        iconSource: "qrc:/assets/icons/person.svg"
    }
    FormField {
        controller: form
        name: "email"
        label: qsTr("Email")
        hint: "name@example.com"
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
            objectName: "loginLink"
            text: qsTr("Do you have an account? Sign in")
            onClicked: Navigator.replace("/login")
        },
        LinkButton {
            text: qsTr("Privacy Policy")
            font.pixelSize: 12
            onClicked: LinkHelper.openPrivacyPolicy()
        }
    ]
}
