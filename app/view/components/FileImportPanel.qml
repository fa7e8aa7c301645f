import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The file part of the import dialog: how the file is read (a table's
// delimiter, columns and header row; the cards' separators), a preview of
// its first rows, the count of its words, and the progress of the import.
//
//     FileImportPanel { importer: fileImportController }
ColumnLayout {
    id: panel

    required property FileImportController importer
    readonly property bool table: importer.kind === "table"
    readonly property bool cards: importer.kind === "cards"
    readonly property bool deck: importer.kind === "deck"
    // The choices of the column boxes: the header's names, else "Column 1", "Column 2"...
    readonly property var columnNames: {
        const header = importer.headerRow && importer.preview.length > 0 ? importer.preview[0] : []
        let names = []
        for (let i = 0; i < Math.max(2, importer.columnCount); ++i)
            names.push(header[i] ? header[i]
                                 : (Tr.language, Tr.trParams("import.file.column", { number: String(i + 1) })))
        return names
    }

    spacing: 8
    enabled: !importer.importing

    Label {
        objectName: "importFileName"
        Layout.fillWidth: true
        text: panel.importer.fileName
        font.weight: Font.Medium
        elide: Label.ElideMiddle
    }

    // Table or cards: a text file can be read either way.
    RowLayout {
        visible: !panel.deck
        Layout.fillWidth: true
        RadioButton {
            objectName: "importKindTable"
            text: qsTr("import.file.table")
            checked: panel.table
            onClicked: panel.importer.kind = "table"
        }
        RadioButton {
            objectName: "importKindCards"
            text: qsTr("import.file.cards")
            checked: panel.cards
            onClicked: panel.importer.kind = "cards"
        }
    }

    GridLayout {
        visible: panel.table
        Layout.fillWidth: true
        columns: width > 520 ? 4 : 2
        columnSpacing: 12
        rowSpacing: 0
        Label { text: qsTr("import.file.delimiter") }
        ComboBox {
            objectName: "importDelimiter"
            Layout.fillWidth: true
            readonly property var values: [",", ";", "\t"]
            model: [qsTr("import.file.comma"), qsTr("import.file.semicolon"), qsTr("import.file.tab")]
            currentIndex: Math.max(0, values.indexOf(panel.importer.delimiter))
            onActivated: index => importer.delimiter = values[index]
        }
        Label { text: qsTr("import.file.wordColumn") }
        ComboBox {
            objectName: "importWordColumn"
            Layout.fillWidth: true
            model: panel.columnNames
            currentIndex: panel.importer.wordColumn
            onActivated: index => importer.wordColumn = index
        }
        Label { text: qsTr("import.file.meaningColumn") }
        ComboBox {
            objectName: "importMeaningColumn"
            Layout.fillWidth: true
            model: panel.columnNames
            currentIndex: panel.importer.meaningColumn
            onActivated: index => importer.meaningColumn = index
        }
        CheckBox {
            objectName: "importHeaderRow"
            Layout.columnSpan: 2
            text: qsTr("import.file.header")
            checked: panel.importer.headerRow
            onToggled: panel.importer.headerRow = checked
        }
    }

    GridLayout {
        visible: panel.cards
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 12
        rowSpacing: 0
        Label { text: qsTr("import.file.termSeparator") }
        SeparatorChoice {
            objectName: "importTermSeparator"
            Layout.fillWidth: true
            plainValue: "\t"
            plainLabel: qsTr("import.file.tab")
            value: panel.importer.termSeparator
            onChosen: text => importer.termSeparator = text
        }
        Label { text: qsTr("import.file.cardSeparator") }
        SeparatorChoice {
            objectName: "importCardSeparator"
            Layout.fillWidth: true
            plainValue: "\n"
            plainLabel: qsTr("import.file.newLine")
            value: panel.importer.cardSeparator
            onChosen: text => importer.cardSeparator = text
        }
    }

    Label {
        text: qsTr("import.file.preview")
        font.pixelSize: 12
        color: palette.placeholderText
    }
    // The first rows, the chosen word and meaning cells in the accent colour.
    Frame {
        objectName: "importPreview"
        Layout.fillWidth: true
        padding: 8
        ColumnLayout {
            width: parent.width
            spacing: 2
            Repeater {
                model: panel.importer.preview
                RowLayout {
                    id: previewRow
                    required property var modelData
                    required property int index
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    readonly property bool header: panel.table && importer.headerRow && index === 0
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: previewRow.modelData
                        Label {
                            required property string modelData
                            required property int index
                            readonly property bool chosen: panel.deck || panel.cards
                                                           || index === importer.wordColumn
                                                           || index === importer.meaningColumn
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData
                            elide: Label.ElideRight
                            maximumLineCount: 1
                            font.weight: previewRow.header ? Font.Medium : Font.Normal
                            color: chosen && !previewRow.header ? Material.accent : Material.foreground
                    // qmllint enable unqualified
                            opacity: chosen ? 1 : 0.6
                        }
                    }
                }
            }
        }
    }

    Label {
        objectName: "importWordCount"
        Layout.fillWidth: true
        wrapMode: Label.Wrap
        text: (Tr.language, Tr.trParams(panel.importer.pictureCount > 0 ? "import.file.countPictures" : "import.file.count",
                                        // Outer ids read from inside a component (see .qmllint.ini).
                                        // qmllint disable unqualified
                                        { count: String(importer.wordCount), pictures: String(importer.pictureCount) }))
                                        // qmllint enable unqualified
    }

    ProgressBar {
        objectName: "importFileProgress"
        Layout.fillWidth: true
        visible: panel.importer.importing
        from: 0
        to: Math.max(1, panel.importer.progressTotal)
        value: panel.importer.progressDone
        Accessible.name: qsTr("Import Words")
    }
}
