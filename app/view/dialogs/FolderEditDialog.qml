import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// Creates or edits a folder: its picture (chosen in the photo picker) and
// its title. Open with openFor(folder) or openFor(null) for a new one.
AppDialog {
    id: dialog
    objectName: "folderEditDialog"

    required property SetsController controller
    required property PhotosController photosController // the screen's
    property string folderId: ""
    property string image: ""

    function openFor(folder) {
        folderId = folder ? folder.id : ""
        titleField.text = folder ? folder.title : ""
        image = folder ? folder.image : controller.defaultFolderImage
        open()
    }

    title: qsTr("Add New Folder")

    Connections {
        target: dialog.controller
        function onFolderSaved() { dialog.close() }
    }

    PhotosDialog {
        id: photos
        controller: dialog.photosController
        onPicked: address => {
            photos.close()
            dialog.image = address
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Button {
            objectName: "folderPictureButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            padding: 0
            flat: true
            contentItem: Image {
                objectName: "folderPicture"
                source: dialog.image !== "" ? dialog.image : dialog.controller.defaultFolderImage
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 200
                sourceSize.height: 200
            }
            onClicked: photos.showPhotoGridDialog(titleField.text !== "" ? titleField.text : "icons")
        }
        TextField {
            id: titleField
            objectName: "folderTitleField"
            Layout.fillWidth: true
            placeholderText: qsTr("Title")
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "folderCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "folderSaveButton"
            text: qsTr("Save")
            flat: true
            onClicked: dialog.controller.saveFolder(dialog.folderId, titleField.text, dialog.image)
        }
    }
}
