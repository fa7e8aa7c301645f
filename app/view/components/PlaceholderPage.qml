import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Stands in for a screen that is not built yet; it names its route and, for
// data screens, still applies the sign-in and parameter guard.
AppPage {
    id: page

    property string routeName
    property bool guarded: false
    property var requiredParameters: []

    objectName: "placeholder:" + routeName

    header: AppToolBar {
        title: page.routeName
    }

    Loader {
        active: page.guarded
        sourceComponent: Component {
            SafeController {
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                requiredParameters: page.requiredParameters
                // qmllint enable unqualified
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.routeName
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("This screen is on its way.")
            opacity: 0.7
        }
    }
}
