import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// The exam launcher: which side the questions ask about and the kind of
// questions; "OK" opens the exam screen.
AppDialog {
    id: dialog
    objectName: "examDialog"

    required property WordsController controller
    property string language: "both"
    property string type: "mix"

    onAboutToShow: {
        language = "both"
        type = "mix"
    }

    title: qsTr("Exam")
    maxWidth: 700

    contentItem: Flickable {
        implicitHeight: Math.min(choices.implicitHeight, 480)
        contentHeight: choices.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: choices
            width: parent.width
            spacing: 0
            Label {
                text: qsTr("Select exam language")
                font.bold: true
                font.pixelSize: 16
                bottomPadding: 4
            }
            Repeater {
                model: [
                    { value: "word", language: LanguageCore.findFromCode(dialog.controller.from) },
                    { value: "meaning", language: LanguageCore.findFromCode(dialog.controller.to, "fa") },
                    { value: "both", language: null }
                ]
                ChoiceRow {
                    required property var modelData
                    objectName: "examLanguage_" + modelData.value
                    text: modelData.language ? (Tr.language, qsTr(modelData.language.name)) : qsTr("Both")
                    flag: modelData.language ? modelData.language.flag : ""
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    checked: dialog.language === modelData.value
                    onPicked: dialog.language = modelData.value
                    // qmllint enable unqualified
                }
            }
            MenuSeparator { Layout.fillWidth: true }
            Label {
                text: qsTr("Select exam type")
                font.bold: true
                font.pixelSize: 16
                bottomPadding: 4
            }
            Repeater {
                model: [
                    { value: "mix", label: "Mix" },
                    { value: "multiple_choice", label: "Multi Choices" },
                    { value: "true_false", label: "Yes or No" }
                ]
                ChoiceRow {
                    required property var modelData
                    objectName: "examType_" + modelData.value
                    text: qsTr(modelData.label)
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    checked: dialog.type === modelData.value
                    onPicked: dialog.type = modelData.value
                    // qmllint enable unqualified
                }
            }
        }
    }

    // "Cancel", then "OK".
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "examCancelButton"
            Layout.bottomMargin: 8
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "examOkButton"
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: qsTr("OK")
            flat: true
            onClicked: {
                dialog.close()
                dialog.controller.startExam(dialog.language, dialog.type)
            }
        }
    }

    // A radio button row; the whole row selects it.
    component ChoiceRow: ItemDelegate {
        id: choice
        property string flag
        signal picked()
        Layout.fillWidth: true
        checkable: false
        onClicked: picked()
        contentItem: RowLayout {
            spacing: 8
            RadioButton {
                objectName: choice.objectName + "_radio"
                checkable: false // the dialog's choice decides the mark
                checked: choice.checked
                onClicked: choice.picked()
            }
            Label {
                Layout.fillWidth: true
                text: choice.text
                horizontalAlignment: Text.AlignLeft
            }
            FlagImage {
                visible: choice.flag !== ""
                source: choice.flag
                implicitWidth: choice.flag === "" ? 0 : 30
                implicitHeight: choice.flag === "" ? 0 : 20
            }
        }
    }
}
