import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The keys of study (StudyKeys), by screen: each action with its keys and
// "Change", which takes the next key pressed (Esc keeps the old one);
// "Restore defaults" puts every key back.
AppDialog {
    id: dialog
    objectName: "shortcutsDialog"

    // The action waiting for its new key; "" when none.
    property string changing: ""

    title: qsTr("Keyboard shortcuts")
    maxWidth: 520
    closePolicy: changing === "" ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose
    onClosed: changing = ""

    readonly property var sections: [
        { context: "flashcard", heading: "Flashcards" },
        { context: "exam", heading: "Exam" },
        { context: "screen", heading: "Sets and words" }
    ]

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        // Takes the key while an action waits for one.
        Item {
            id: catcher
            objectName: "shortcutCatcher"
            Keys.onPressed: event => {
                if (dialog.changing === "")
                    return
                event.accepted = true
                if (event.key !== Qt.Key_Escape
                        && !StudyKeys.assign(dialog.changing, event.key, event.modifiers, event.nativeScanCode))
                    return // a lone modifier: wait for the key
                dialog.changing = ""
                catcher.focus = false
            }
        }

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0

            Repeater {
                model: dialog.sections
                ColumnLayout {
                    id: section
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        Layout.topMargin: 12
                        Layout.bottomMargin: 4
                        text: qsTr(section.modelData.heading)
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Material.accent
                    }
                    Repeater {
                        // Each action once, under the first screen it works on.
                        // A list from C++ is a JavaScript array here (see LanguageMenuButton).
                        // qmllint disable type
                        model: StudyKeys.actions.filter(action => action.contexts[0] === section.modelData.context)
                        // qmllint enable type
                        RowLayout {
                            required property var modelData
                            objectName: "shortcut_" + modelData.name
                            Layout.fillWidth: true
                            Layout.preferredHeight: 44
                            spacing: 8
                            Label {
                                Layout.fillWidth: true
                                // Outer ids read from inside a component (see .qmllint.ini).
                                // qmllint disable unqualified
                                text: (Tr.language, Tr.trParams(section.modelData.label, { number: modelData.number }))
                                // qmllint enable unqualified
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                            // The keys, as printed on them: never mirrored.
                            Rectangle {
                                Layout.preferredWidth: keysLabel.implicitWidth + 16
                                Layout.preferredHeight: 28
                                radius: 6
                                color: "transparent"
                                border.color: Material.dividerColor
                                Label {
                                    id: keysLabel
                                    objectName: "shortcutKeys"
                                    anchors.centerIn: parent
                                    // Outer ids read from inside a component (see .qmllint.ini).
                                    // qmllint disable unqualified
                                    text: dialog.changing === modelData.name ? qsTr("Press a key…")
                                                                             : (modelData.keys || "—")
                                    font.bold: dialog.changing !== modelData.name
                                    LayoutMirroring.enabled: false
                                }
                            }
                            Button {
                                objectName: "changeShortcut"
                                flat: true
                                text: qsTr("Change")
                                focusPolicy: Qt.NoFocus
                                onClicked: {
                                    dialog.changing = modelData.name
                                    // qmllint enable unqualified
                                    catcher.forceActiveFocus()
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "resetShortcuts"
            text: qsTr("Restore defaults")
            flat: true
            focusPolicy: Qt.NoFocus
            // Qt 6.4's types give DialogButtonBox no button roles (they are declared elsewhere).
            // qmllint disable type
            DialogButtonBox.buttonRole: DialogButtonBox.ResetRole
            // qmllint enable type
            onClicked: {
                dialog.changing = ""
                StudyKeys.resetAll()
            }
        }
        Button {
            objectName: "closeShortcuts"
            text: qsTr("Close")
            flat: true
            focusPolicy: Qt.NoFocus
            onClicked: dialog.close()
        }
    }
}
