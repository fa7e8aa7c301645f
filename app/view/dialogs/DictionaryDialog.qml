import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The English dictionary: the entries of a word with pronunciations and, per
// part of speech, definitions, synonyms and antonyms. Open with showDialog(word);
// every opening starts with no entries, and new entries show from the top.
Dialog {
    id: dialog
    objectName: "dictionaryDialog"

    function showDialog(word) {
        controller.wordField = word
        controller.searchWord()
        open()
    }

    readonly property DicContriller controller: DicContriller {}

    // New entries show from the top.
    Connections {
        target: dialog.controller.results
        function onModelReset() { entries.positionViewAtBeginning() }
    }

    modal: true
    Overlay.modal: Scrim {}
    anchors.centerIn: Overlay.overlay
    width: Math.min(700, (parent ? parent.width : 700) - 32)
    height: Math.min(640, (parent ? parent.height : 640) - 32)
    padding: 16

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        implicitHeight: 1
        color: Material.dividerColor
    }
    component Line: RowLayout {
        property alias text: label.text
        property alias icon: mark.source
        Layout.fillWidth: true
        spacing: 6
        IconImage {
            id: mark
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            sourceSize.width: 14
            sourceSize.height: 14
            color: Material.foreground
        }
        TextEdit {
            id: label
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pointSize: 16
            color: Material.foreground
        }
    }

    contentItem: ColumnLayout {
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            TextField {
                id: searchField
                objectName: "dictionarySearchField"
                Layout.fillWidth: true
                placeholderText: qsTr("Search Word")
                text: dialog.controller.wordField
                onTextEdited: dialog.controller.wordField = text
                onAccepted: dialog.controller.searchWord()
            }
            ToolButton {
                objectName: "dictionarySearchButton"
                icon.source: "qrc:/assets/icons/search.svg"
                onClicked: dialog.controller.searchWord()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                objectName: "dictionarySpinner"
                anchors.centerIn: parent
                running: visible
                visible: dialog.controller.loading
            }
            Label {
                objectName: "dictionaryStatus"
                anchors.centerIn: parent
                width: parent.width
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                visible: !dialog.controller.loading && dialog.controller.results.count === 0
                text: dialog.controller.error !== "" ? dialog.controller.error
                      : dialog.controller.wordField.length > 0 ? qsTr("Not found") : qsTr("Loading")
            }
            ListView {
                id: entries
                objectName: "dictionaryEntries"
                anchors.fill: parent
                clip: true
                spacing: 12
                visible: !dialog.controller.loading && dialog.controller.results.count > 0
                model: dialog.controller.results
                ScrollBar.vertical: ScrollBar {}
                // The entries are English: they run left to right in every interface.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                delegate: ColumnLayout {
                    id: entry
                    required property string word
                    // Lists of dicPhoneticsModel and dicMainingModel.
                    required property var phonetics
                    required property var meanings
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    width: entries.width - 12
                    // qmllint enable unqualified
                    spacing: 4
                    TextEdit {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        readOnly: true
                        selectByMouse: true
                        text: entry.word
                        font.pointSize: 20
                        font.bold: true
                        color: Material.foreground
                    }
                    Divider {}
                    Repeater {
                        model: entry.phonetics
                        RowLayout {
                            id: phonetic
                            required property dicPhoneticsModel modelData
                            Layout.fillWidth: true
                            ToolButton {
                                objectName: "phoneticSpeaker"
                                enabled: phonetic.modelData.audio.length > 0
                                icon.source: phonetic.modelData.audio.length > 0 ? "qrc:/assets/icons/volume_up.svg"
                                                                       : "qrc:/assets/icons/volume_off.svg"
                                // Outer ids read from inside a component (see .qmllint.ini).
                                // qmllint disable unqualified
                                onClicked: dialog.controller.playAudio(phonetic.modelData.audio)
                                // qmllint enable unqualified
                            }
                            TextEdit {
                                Layout.fillWidth: true
                                readOnly: true
                                selectByMouse: true
                                text: phonetic.modelData.text
                                font.pointSize: 16
                                color: Material.foreground
                            }
                        }
                    }
                    Divider {}
                    Repeater {
                        model: entry.meanings
                        ColumnLayout {
                            id: meaning
                            required property dicMainingModel modelData
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                text: (Tr.language, Tr.trParams("Meaning: @type", { type: meaning.modelData.partOfSpeech }))
                                font.pointSize: 18
                                font.bold: true
                            }
                            Repeater {
                                model: meaning.modelData.definitions
                                Line {
                                    required property string modelData
                                    icon: "qrc:/assets/icons/arrow_right.svg"
                                    text: modelData
                                }
                            }
                            Label {
                                visible: meaning.modelData.synonyms.length > 0
                                text: qsTr("Synonyms:")
                                font.pointSize: 16
                                font.bold: true
                            }
                            Repeater {
                                model: meaning.modelData.synonyms
                                Line {
                                    required property string modelData
                                    icon: "qrc:/assets/icons/check.svg"
                                    text: modelData
                                }
                            }
                            Label {
                                visible: meaning.modelData.antonyms.length > 0
                                text: qsTr("Antonyms:")
                                font.bold: true
                            }
                            Repeater {
                                model: meaning.modelData.antonyms
                                Line {
                                    required property string modelData
                                    icon: "qrc:/assets/icons/block.svg"
                                    text: modelData
                                }
                            }
                            Divider {}
                        }
                    }
                }
            }
        }

        Button {
            objectName: "dictionaryCloseButton"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: qsTr("Close")
            onClicked: dialog.close()
        }
    }
}
