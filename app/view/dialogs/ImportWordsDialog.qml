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
                readOnly: importController.importing
            }
        }
        // How many of the lines have been answered while "Add" runs.
        ProgressBar {
            objectName: "importProgress"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: importController.importing
            from: 0
            to: Math.max(1, importController.progressTotal)
            value: importController.progressDone
            Accessible.name: qsTr("Import Words")
        }
    }

    // One row while the three buttons fit; in a narrow window "Generate
    // with AI" stands above "Cancel" and "Add".
    footer: GridLayout {
        id: buttons
        readonly property bool oneRow: width >= generateButton.implicitWidth + cancelButton.implicitWidth
                                                + addButton.implicitWidth + 3 * columnSpacing + 8
        columns: oneRow ? 4 : 3
        columnSpacing: 4
        rowSpacing: 0
        Item { visible: buttons.oneRow; Layout.fillWidth: true }
        Button {
            id: generateButton
            objectName: "importGenerateButton"
            Layout.columnSpan: buttons.oneRow ? 1 : 3
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: buttons.oneRow ? 0 : 8
            text: qsTr("Generate with AI")
            flat: true
            onClicked: importController.generateWords()
        }
        Item { visible: !buttons.oneRow; Layout.fillWidth: true }
        Button {
            id: cancelButton
            objectName: "importCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            id: addButton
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
