import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// "Add New Word" / "Edit Word": the word editor for one record with "Cancel"
// and "Save". The dialog closes when the controller reports the word saved; a
// failed save leaves it open with what was typed.
AppDialog {
    id: dialog
    objectName: "wordDialog"

    required property var controller // a WordsController
    required property PhotosController photosController
    property bool adding: true
    property wordModel word

    function openFor(record, isNew) {
        adding = isNew
        word = record
        editor.word = record // typing may have replaced the editor's binding
        open()
    }

    title: adding ? qsTr("Add New Word") : qsTr("Edit Word")
    maxWidth: 700
    // The edit dialog shows the editor without the dialog's padding.
    padding: adding ? 24 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: EditWord {
        id: editor
        objectName: "wordEditor"
        word: dialog.word
        from: dialog.controller.from
        to: dialog.controller.to
        photosController: dialog.photosController
        onChanged: record => dialog.word = record
    }

    // "Cancel", then "Save".
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "wordCancelButton"
            Layout.bottomMargin: 8
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "wordSaveButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: qsTr("Save")
            flat: true
            onClicked: dialog.adding ? dialog.controller.saveNewWord(editor.word)
                                     : dialog.controller.saveEditedWord(editor.word)
        }
    }
}
