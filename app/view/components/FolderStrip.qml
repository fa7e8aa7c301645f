import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The row of the user's folders above the set list: "+" first, then one card
// per folder (picture, title, number of sets, a menu with Delete and Edit).
// The open folder is highlighted; the mouse wheel scrolls sideways.
ListView {
    id: strip
    objectName: "folderStrip"

    required property SetsController controller
    signal addRequested()
    signal editRequested(folderModel folder)

    orientation: ListView.Horizontal
    height: 160
    spacing: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: controller.folders
    ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

    // Twice the wheel's vertical movement, at once.
    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => {
            const movement = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 2.4
            const most = Math.max(0, strip.contentWidth - strip.width)
            strip.contentX = Math.max(0, Math.min(most, strip.contentX - 2 * movement))
        }
    }

    header: Row {
        // Outer ids read from inside a component (see .qmllint.ini).
        // qmllint disable unqualified
        height: strip.height
        spacing: 8
        leftPadding: 6
        rightPadding: 8
        RoundButton {
            objectName: "addFolderButton"
            anchors.verticalCenter: parent.verticalCenter
            icon.source: "qrc:/assets/icons/add.svg"
            onClicked: strip.addRequested()
        }
        Repeater {
            model: strip.controller.foldersLoading && strip.count === 0 ? 5 : 0
            ListPlaceholder {
                width: 100
                height: 120
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Label {
            objectName: "addFolderLabel"
            visible: !strip.controller.foldersLoading && strip.count === 0
        // qmllint enable unqualified
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Add Folder")
        }
    }

    delegate: ItemDelegate {
        id: card
        required property string folderId
        required property string title
        required property string image
        required property int setCount
        required property folderModel record
        // Outer ids read from inside a component (see .qmllint.ini).
        // qmllint disable unqualified
        readonly property bool current: folderId === strip.controller.currentFolderId
        objectName: "folderCard_" + folderId
        width: 100
        height: strip.height - 16
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        padding: 0
        onClicked: strip.controller.loadFolder(folderId)
        // qmllint enable unqualified

        background: Rectangle {
            radius: 10
            color: Material.theme === Material.Dark ? "#2c2c2c" : "#fafafa"
            border.width: card.current ? 2 : 1
            border.color: card.current ? AppTheme.accent : (Material.theme === Material.Dark ? "#444" : "#ddd")
            layer.enabled: card.current
        }
        Rectangle {
            // the highlight's shadow
            visible: card.current
            z: -1
            anchors.fill: parent
            anchors.margins: -3
            radius: 12
            color: Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, 0.25)
        }

        contentItem: ColumnLayout {
            spacing: 4
            Image {
                Layout.fillWidth: true
                Layout.preferredHeight: 75
                Layout.margins: 4
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                source: card.image !== "" ? card.image : strip.controller.defaultFolderImage
                // qmllint enable unqualified
                fillMode: Image.PreserveAspectCrop
                sourceSize.height: 150
                clip: true
                asynchronous: true
            }
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 4
                Layout.rightMargin: 4
                text: card.title
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item { Layout.fillHeight: true }
        }

        // Number of sets in the folder.
        Rectangle {
            objectName: "folderBadge"
            x: 4; y: 4
            width: Math.max(20, countText.implicitWidth + 10)
            height: 20
            radius: 10
            color: AppTheme.accent
            Label {
                id: countText
                anchors.centerIn: parent
                text: card.setCount
                color: "white"
                font.pixelSize: 11
            }
        }
        // Edit badge with its menu.
        RoundButton {
            objectName: "folderMenuButton"
            x: card.width - width + 2
            y: -2
            width: 32; height: 32
            padding: 4
            icon.source: "qrc:/assets/icons/edit.svg"
            icon.width: 16; icon.height: 16
            onClicked: folderMenu.open()
            Menu {
                id: folderMenu
                y: parent.height
                MenuItem {
                    objectName: "folderDelete"
                    text: qsTr("Delete")
                    icon.source: "qrc:/assets/icons/delete.svg"
                    icon.color: "red"
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    onTriggered: strip.controller.deleteFolder(card.folderId)
                }
                MenuItem {
                    objectName: "folderEdit"
                    text: qsTr("Edit")
                    icon.source: "qrc:/assets/icons/edit.svg"
                    onTriggered: strip.editRequested(card.record)
                    // qmllint enable unqualified
                }
            }
        }
    }
}
