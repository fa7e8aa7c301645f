import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Searches pictures and hands the tapped thumbnail's address to `picked`;
// the caller closes the dialog. Open with showPhotoGridDialog(text).
AppDialog {
    id: dialog
    objectName: "photosDialog"

    required property PhotosController controller
    signal picked(string address)

    function showPhotoGridDialog(text) {
        open()
        controller.searchPhotos(text)
    }

    padding: 12
    height: Math.min(parent ? parent.height - 32 : 600, 620)

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: searchField
                objectName: "photoSearchField"
                Layout.fillWidth: true
                placeholderText: qsTr("Search Photos")
                text: dialog.controller.searchText
                onAccepted: dialog.controller.searchPhotos(text)
            }
            ToolButton {
                objectName: "photoSearchButton"
                icon.source: "qrc:/assets/icons/search.svg"
                onClicked: dialog.controller.searchPhotos(searchField.text)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            readonly property string state_: dialog.controller.loading ? "loading"
                : dialog.controller.photos.length > 0 ? "grid"
                : dialog.controller.searchText !== "" ? "none" : "waiting"
            objectName: "photoArea"
            BusyIndicator {
                anchors.centerIn: parent
                running: parent.state_ === "loading"
                visible: running
            }
            Label {
                id: photoMessage
                objectName: "photoMessage"
                anchors.centerIn: parent
                visible: parent.state_ === "none" || parent.state_ === "waiting"
                text: parent.state_ === "none" ? qsTr("No photos found") : qsTr("Loading Photos...")
            }
            GridView {
                id: grid
                objectName: "photoGrid"
                anchors.fill: parent
                visible: parent.state_ === "grid"
                clip: true
                readonly property int columns: Math.max(1, Math.ceil((width + 8) / 108))
                cellWidth: width / columns
                cellHeight: cellWidth
                model: dialog.controller.photos
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    objectName: "photoTile_" + index
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    width: grid.cellWidth - 8
                    height: width
                    padding: 0
                    contentItem: Image {
                        source: modelData
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 200
                        sourceSize.height: 200
                        asynchronous: true
                    }
                    onClicked: dialog.picked(modelData)
                    // qmllint enable unqualified
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Button {
                objectName: "photoBackButton"
                text: qsTr("Back")
                flat: true
                enabled: dialog.controller.page >= 2
                onClicked: dialog.controller.back()
            }
            Button {
                objectName: "photoNextButton"
                text: qsTr("Next")
                flat: true
                enabled: dialog.controller.page < dialog.controller.pageCount
                onClicked: dialog.controller.next()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "photoCloseButton"
                text: qsTr("Close")
                flat: true
                onClicked: dialog.close()
            }
        }
    }
}
