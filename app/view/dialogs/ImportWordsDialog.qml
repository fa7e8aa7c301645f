import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The import dialog of the words screen: lines of "word = meaning" to add to
// the set, or a topic for the server's AI to turn into such lines. The text
// stays between openings for as long as the dialog object lives.
//
//     ImportWordsDialog { controller: wordsController }   // then open()
//
// With a WordsController the set and its languages come from it and its
// list reloads once the words were sent; without one, set setId, from and to
// and listen to wordsImported().
AppDialog {
    id: dialog
    objectName: "importWordsDialog"

    // The words screen's controller (setId, from, to, fetchAllWords()).
    property var controller: null
    property string setId: controller ? controller.setId : ""
    property string from: controller ? controller.from : "en"
    property string to: controller ? controller.to : "fa"
    readonly property alias importer: importController

    // Words were stored; the words list should reload.
    signal wordsImported()

    ImportWordsController {
        id: importController
        setId: dialog.setId
        from: dialog.from
        to: dialog.to
        onWordsImported: {
            if (dialog.controller)
                dialog.controller.fetchAllWords()
            dialog.wordsImported()
        }
        onCloseRequested: dialog.close()
    }

    title: qsTr("Import Words")
    maxWidth: 700
    onOpened: wordsField.forceActiveFocus()

    contentItem: ColumnLayout {
        spacing: 4
        Label {
            text: qsTr("import.words.label")
            font.pixelSize: 12
            color: wordsField.activeFocus ? Material.accent : palette.placeholderText
        }
        ScrollView {
            id: scroller
            Layout.fillWidth: true
            readonly property real lineHeight: wordsField.font.pixelSize * 1.45
            Layout.preferredHeight: Math.max(10 * lineHeight,
                                             Math.min(100 * lineHeight, wordsField.implicitHeight,
                                                      dialog.parent ? dialog.parent.height - 260 : 10 * lineHeight))
            TextArea {
                id: wordsField
                objectName: "importWordsField"
                text: importController.text
                onTextChanged: if (text !== importController.text) importController.text = text
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("import.words.hint")
                placeholderTextColor: "grey"
                selectByMouse: true
            }
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "importGenerateButton"
            text: qsTr("Generate with AI")
            flat: true
            onClicked: importController.generateWords()
        }
        Button {
            objectName: "importCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "importAddButton"
            Layout.rightMargin: 8
            text: qsTr("Add")
            flat: true
            enabled: !importController.importing
            onClicked: importController.submitWords()
        }
    }

    WaitingLayer {
        running: importController.generating
    }
}
