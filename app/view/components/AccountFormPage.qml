import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// Layout of the account forms: a grey icon, a title, the fields, the main
// button (disabled with a spinner while loading) and text links, centred in
// a scrollable column 350 wide.
AppPage {
    id: page

    property string iconSource
    property string formTitle
    property string buttonText
    property bool loading: false
    property var backAction: null
    default property alias fields: fieldColumn.data
    property alias links: linkColumn.data

    signal submitted()

    header: AppToolBar {
        showBack: true
        backAction: page.backAction
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 32)
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            width: Math.min(350, flick.width - 32)
            x: (flick.width - width) / 2
            y: Math.max(16, (flick.contentHeight - implicitHeight) / 2)
            spacing: 16

            IconImage {
                Layout.alignment: Qt.AlignHCenter
                source: page.iconSource
                sourceSize.width: 80
                sourceSize.height: 80
                color: "grey"
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: page.formTitle
                font.pixelSize: 24
                font.bold: true
            }
            ColumnLayout {
                id: fieldColumn
                Layout.fillWidth: true
                spacing: 12
            }
            RoundedButton {
                objectName: "submitButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: page.buttonText
                busy: page.loading
                enabled: !page.loading
                onClicked: page.submitted()
            }
            ColumnLayout {
                id: linkColumn
                Layout.fillWidth: true
                spacing: 4
            }
        }
    }
}
