import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// The welcome screen: what Vocaby is and the ways to sign in.
AppPage {
    id: page
    objectName: "splashPage"

    SplashController {
        id: controller
    }

    header: AppToolBar {
        showBack: false
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 16

        Image {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/assets/logo.png"
            sourceSize.width: 120
            sourceSize.height: 120
            fillMode: Image.PreserveAspectFit
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("app.title")
            font.pixelSize: 32
            font.weight: Font.Bold
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("app.description")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            opacity: 0.8
        }
        Button {
            objectName: "loginButton"
            Layout.fillWidth: true
            highlighted: true
            text: qsTr("Login with Email")
            onClicked: Navigator.push("/login")
        }
        Button {
            objectName: "registerButton"
            Layout.fillWidth: true
            text: qsTr("Register")
            onClicked: Navigator.push("/register")
        }
    }
}
