import QtCore
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Vocaby

// The import dialog of the words screen: lines of "word = meaning" to add to
// the set, or a topic for the server's AI to turn into such lines, or "From
// a file…": a table, a flashcard site's text export or an Anki deck, shown
// in a preview with how to read it. The text stays between openings for as
// long as the dialog object lives.
//
//     importDialog.openFile(url)   // a file dropped on the window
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
    readonly property alias fileImporter: fileController
    // A file is read: the file panel shows in place of the lines.
    readonly property bool fileMode: fileController.fileName !== ""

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
    FileImportController {
        id: fileController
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
    FileDialog {
        id: fileChooser
        objectName: "importFileChooser"
        title: qsTr("import.file.choose")
        nameFilters: [qsTr("import.file.filter") + " (*.csv *.tsv *.txt *.apkg *.colpkg)",
                      qsTr("import.file.all") + " (*)"]
        onAccepted: fileController.openFile(selectedFile)
        // The home folder the first time, then wherever the learner went last.
        Component.onCompleted: currentFolder = StandardPaths.writableLocation(StandardPaths.HomeLocation)
    }

    // Opens the dialog on a file (dropped on the window); a file that cannot
    // be imported gives the error bar and leaves the dialog as it was.
    function openFile(url) {
        if (fileController.openFile(url))
            open()
    }

    title: qsTr("Import Words")
    maxWidth: 700
    onOpened: if (!fileMode) wordsField.forceActiveFocus()

    contentItem: StackLayout {
      currentIndex: dialog.fileMode ? 1 : 0
      ColumnLayout {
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
      ScrollView {
        contentWidth: availableWidth
        FileImportPanel {
            width: parent.width
            importer: fileController
        }
      }
    }

    // One row while the buttons fit. In a narrower window two rows: "From a
    // file…" and "Generate with AI" at the two ends of the first, "Cancel"
    // and "Add" at the end of the second; narrower still, the first two
    // stand one above the other. With a file: "Back" (to the lines),
    // "Cancel" (the dialog, or the import under way) and "Import".
    footer: GridLayout {
        id: buttons
        readonly property real sideWidth: fileButton.implicitWidth
                                          + (generateButton.visible ? generateButton.implicitWidth : 0)
        readonly property real answerWidth: cancelButton.implicitWidth + addButton.implicitWidth
        readonly property bool oneRow: width >= sideWidth + answerWidth + 4 * columnSpacing + 16
        readonly property bool sideBySide: width >= sideWidth + 2 * columnSpacing + 16
        columns: oneRow ? 2 : 1
        columnSpacing: 4
        rowSpacing: 0
        GridLayout {
            Layout.fillWidth: true
            columns: buttons.sideBySide ? 3 : 1
            columnSpacing: buttons.columnSpacing
            rowSpacing: 0
            Button {
                id: fileButton
                objectName: "importFileButton"
                Layout.leftMargin: 8
                text: dialog.fileMode ? qsTr("import.file.back") : qsTr("import.file.from")
                flat: true
                enabled: !fileController.importing && !importController.importing
                onClicked: dialog.fileMode ? fileController.clear() : fileChooser.open()
            }
            Item { visible: buttons.sideBySide; Layout.fillWidth: true }
            Button {
                id: generateButton
                objectName: "importGenerateButton"
                Layout.alignment: buttons.sideBySide ? Qt.AlignVCenter : Qt.AlignLeft
                Layout.leftMargin: buttons.sideBySide ? 0 : 8
                Layout.rightMargin: buttons.sideBySide && !buttons.oneRow ? 8 : 0
                visible: !dialog.fileMode
                text: qsTr("Generate with AI")
                flat: true
                onClicked: importController.generateWords()
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: buttons.columnSpacing
            Button {
                id: cancelButton
                objectName: "importCancelButton"
                text: qsTr("Cancel")
                flat: true
                onClicked: fileController.importing ? fileController.cancel() : dialog.close()
            }
            Button {
                id: addButton
                objectName: "importAddButton"
                Layout.rightMargin: 8
                text: dialog.fileMode ? qsTr("Import") : qsTr("Add")
                flat: true
                enabled: !importController.importing && !fileController.importing
                         && (!dialog.fileMode || fileController.wordCount > 0)
                onClicked: dialog.fileMode ? fileController.importWords() : importController.submitWords()
            }
        }
    }

    WaitingLayer {
        running: importController.generating
    }
}
