import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The folder picker of a set: tick the folders that hold it, then Save.
AppDialog {
    id: dialog
    objectName: "folderDialog"

    required property SetsController controller
    required property FoldersDialogController selection // the screen's
    property string setId: ""

    function openFor(set) {
        setId = set.id
        selection.reset(set.folders)
        open()
    }

    title: qsTr("Selected Folders: @count").replace("@count", selection.selected.length)

    contentItem: Item {
        implicitHeight: Math.min(400, Math.max(60, list.contentHeight))
        Label {
            objectName: "noFoldersLabel"
            anchors.centerIn: parent
            visible: list.count === 0
            text: qsTr("No Folders found")
        }
        ListView {
            id: list
            objectName: "folderPickerList"
            anchors.fill: parent
            clip: true
            model: dialog.controller.folders
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
            delegate: ItemDelegate {
                id: entry
                required property string folderId
                required property string title
                required property string image
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                readonly property bool chosen: dialog.selection.selected.indexOf(folderId) >= 0
                objectName: "folderEntry_" + folderId
                width: list.width - 12
                highlighted: chosen
                onClicked: dialog.selection.toggle(folderId)
                contentItem: RowLayout {
                    spacing: 12
                    RoundedImage {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        radius: 18
                        source: entry.image !== "" ? entry.image : dialog.controller.defaultFolderImage
                // qmllint enable unqualified
                    }
                    Label {
                        Layout.fillWidth: true
                        text: entry.title
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    IconImage {
                        visible: entry.chosen
                        source: "qrc:/assets/icons/check.svg"
                        sourceSize.width: 20
                        sourceSize.height: 20
                        color: Material.accent
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "folderPickerClose"
            text: qsTr("Close")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "folderPickerSave"
            text: qsTr("Save")
            flat: true
            onClicked: {
                dialog.controller.saveSetFolders(dialog.setId, dialog.selection.selected)
                dialog.close()
            }
        }
    }
}
