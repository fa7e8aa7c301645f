import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The server's AI dictionary: a word explained from one language in another.
// Open with showDialog(word, from, to), the languages as catalogue codes;
// every opening starts with an empty answer, scrolled to the top.
Dialog {
    id: dialog
    objectName: "aiDictionaryDialog"

    function showDialog(word, from, to) {
        controller.from = from
        controller.to = to
        controller.wordField = word
        controller.searchWord()
        open()
    }

    readonly property AiDicContriller controller: AiDicContriller {
        onResultChanged: sections.contentItem.contentY = 0
    }
    readonly property var answer: controller.result

    modal: true
    Overlay.modal: Scrim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(732, (parent ? parent.width : 732) - 32)
    height: Math.min(640, (parent ? parent.height : 640) - 32)

    header: RowLayout {
        spacing: 4
        TextField {
            objectName: "aiDictionarySearchField"
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.rightMargin: 0
            placeholderText: qsTr("Search Word")
            text: dialog.controller.wordField
            onTextEdited: dialog.controller.wordField = text
            onAccepted: dialog.controller.searchWord()
        }
        ToolButton {
            objectName: "aiDictionarySearchButton"
            Layout.rightMargin: 8
            icon.source: "qrc:/assets/icons/search.svg"
            onClicked: dialog.controller.searchWord()
        }
    }

    component Section: ColumnLayout {
        property string heading
        property string body
        Layout.fillWidth: true
        spacing: 2
        Label {
            text: qsTr(parent.heading)
            font.pointSize: 16
            font.bold: true
        }
        TextEdit {
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: parent.body
            font.pointSize: 14
            color: Material.foreground
        }
    }

    contentItem: Item {
        BusyIndicator {
            objectName: "aiDictionarySpinner"
            anchors.centerIn: parent
            running: visible
            visible: dialog.controller.loading
        }
        Label {
            objectName: "aiDictionaryStatus"
            anchors.centerIn: parent
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            visible: !dialog.controller.loading && (!dialog.controller.hasResult || !dialog.answer.success)
            text: dialog.controller.error !== "" ? dialog.controller.error
                  : !dialog.controller.hasResult ? qsTr("Not found") : qsTr(dialog.answer.message)
        }
        ScrollView {
            id: sections
            objectName: "aiDictionarySections"
            anchors.fill: parent
            visible: !dialog.controller.loading && dialog.controller.hasResult && dialog.answer.success
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 12
                Section { heading: "Word"; body: dialog.answer ? dialog.answer.word : "" }
                Section { heading: "Meaning"; body: dialog.answer ? dialog.answer.meaning : "" }
                Section { heading: "Spelling"; body: dialog.answer ? dialog.answer.spelling : "" }
                Section {
                    heading: "Example"
                    body: dialog.answer ? dialog.answer.exampleFrom + "\n" + dialog.answer.exampleTo : ""
                }
                Section {
                    heading: "Synonyms"
                    body: dialog.answer ? dialog.answer.synonyms.map(s => "• " + s).join("\n") : ""
                }
                Section { heading: "Type"; body: dialog.answer ? dialog.answer.type : "" }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "aiDictionaryCloseButton"
            flat: true
            text: qsTr("Close")
            // Qt 6.4's types give DialogButtonBox no button roles (they are declared elsewhere).
            // qmllint disable type
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            // qmllint enable type
        }
    }
}
