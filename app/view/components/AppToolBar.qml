import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// Top bar with an optional back button, a title and trailing actions.
ToolBar {
    id: bar

    Material.foreground: "white"
    background: ToolBarBackground {}

    property string title
    property bool showBack: Navigator.depth > 1
    property bool showSettings: true
    // Runs instead of Navigator.back() when set.
    property var backAction: null
    default property alias actions: trailing.data

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            id: backButton
            objectName: "backButton"
            visible: bar.showBack
            icon.source: "qrc:/assets/icons/arrow_back.svg"
            icon.color: bar.Material.foreground
            // backAction holds the page's own step back, a JavaScript function: QML has no
            // property type for functions, so qmllint cannot tell that it may be called.
            // qmllint disable type
            onClicked: bar.backAction ? bar.backAction() : Navigator.back()
            // qmllint enable type
            Accessible.name: qsTr("Back")
            // the arrow points the way the page came from
            transform: Scale {
                origin.x: 20
                xScale: backButton.mirrored ? -1 : 1
            }
        }

        Label {
            text: bar.title
            elide: Label.ElideRight
            font.pixelSize: 20
            font.weight: Font.Medium
            leftPadding: bar.showBack ? 4 : 16
            Layout.fillWidth: true
            horizontalAlignment: Qt.AlignLeft
        }

        Row {
            id: trailing
        }

        LanguageMenuButton {
            visible: bar.showSettings
        }

        ThemeButton {
            visible: bar.showSettings
        }
    }
}
