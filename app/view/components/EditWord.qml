import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The editor of one word: the picture circle (opens the photo picker), the
// word and the meaning, each with a speaker and an "AI Translator" button.
// Typing writes into `word` and reports `edited`; a picture or a translation
// writes into `word` and reports `changed`, after which the owner stores the
// record and the fields show it.
Pane {
    id: editor

    property wordModel word
    property string from: "en"
    property string to: "fa"
    required property PhotosController photosController // for the picker

    signal edited(wordModel word)
    signal changed(wordModel word)

    function setImage(address) {
        word.image = address
        changed(word)
    }

    padding: 10
    background: null

    contentItem: RowLayout {
        spacing: 12

        AbstractButton {
            id: picture
            objectName: "wordPicture"
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            onClicked: {
                photos.active = true
                (photos.item as PhotosDialog).showPhotoGridDialog(editor.word.word)
            }
            contentItem: Item {
                RoundedImage {
                    anchors.fill: parent
                    radius: 25
                    source: editor.word.image
                }
                IconImage {
                    anchors.centerIn: parent
                    visible: editor.word.image === ""
                    source: "qrc:/assets/icons/photo.svg"
                    sourceSize.width: 50
                    sourceSize.height: 50
                    color: Qt.rgba(0.5, 0.5, 0.5, 100 / 255)
                }
            }
            background: null
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            WordField {
                objectName: "wordRow"
                Layout.fillWidth: true
                text: editor.word.word
                language: editor.from
                fallback: "en"
                placeholder: qsTr("Word")
                onTyped: value => {
                    editor.word.word = value
                    editor.edited(editor.word)
                }
                onTranslate: AiTranslateHelper.word(editor.word.meaning, editor.from, editor.to, editor, value => {
                    editor.word.word = value
                    editor.changed(editor.word)
                })
            }
            WordField {
                objectName: "meaningRow"
                Layout.fillWidth: true
                text: editor.word.meaning
                language: editor.to
                fallback: "fa"
                placeholder: qsTr("Meaning")
                onTyped: value => {
                    editor.word.meaning = value
                    editor.edited(editor.word)
                }
                onTranslate: AiTranslateHelper.meaning(editor.word.word, editor.from, editor.to, editor, value => {
                    editor.word.meaning = value
                    editor.changed(editor.word)
                })
            }
        }
    }

    // Made at the first tap, so that long lists of editors stay light.
    Loader {
        id: photos
        active: false
        sourceComponent: PhotosDialog {
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            controller: editor.photosController
            // qmllint enable unqualified
            onPicked: address => {
                close()
                editor.setImage(address)
            }
        }
    }

    // One text of the word with its speaker and its AI button.
    component WordField: RowLayout {
        id: field
        property string text
        property string language
        property string fallback
        property string placeholder
        signal typed(string value)
        signal translate()

        spacing: 4
        TextField {
            id: input
            objectName: field.objectName + "Field"
            Layout.fillWidth: true
            text: field.text
            placeholderText: field.placeholder
            readonly property bool rtl: LanguageCore.findFromCode(field.language, field.fallback).isRtl()
            // Mirroring turns the start alignment and the speaker's place
            // to the right for a right-to-left language.
            horizontalAlignment: TextInput.AlignLeft
            LayoutMirroring.enabled: rtl
            LayoutMirroring.childrenInherit: true
            leftPadding: rtl ? 12 : speaker.width + 4
            rightPadding: rtl ? speaker.width + 4 : 12
            onTextChanged: if (text !== field.text) field.typed(text)
            ToolButton {
                id: speaker
                objectName: field.objectName + "Speaker"
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                icon.source: "qrc:/assets/icons/volume_up.svg"
                icon.color: "grey"
                icon.width: 20
                icon.height: 20
                focusPolicy: Qt.NoFocus
                onClicked: PlaySound.play(input.text, field.language)
            }
        }
        ToolButton {
            objectName: field.objectName + "Ai"
            icon.source: "qrc:/assets/icons/tokens.svg"
            icon.width: 20
            icon.height: 20
            icon.color: Material.accent
            ToolTip.visible: hovered
            ToolTip.text: qsTr("AI Translator")
            onClicked: field.translate()
        }
    }
}
