import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// Adds or edits a set: the two language pickers, title and description.
// Delete is offered for a stored set only.
AppDialog {
    id: dialog
    objectName: "setDialog"

    required property SetsController controller
    property string setId: ""
    readonly property bool editing: setId !== ""

    // The four fields the sets screen keeps.
    property alias titleField: titleField
    property alias descriptionField: descriptionField
    QtObject { id: fromField; property string text: "en" }
    QtObject { id: toField; property string text: "fa" }

    function openFor(set) {
        if (set) {
            setId = set.id
            titleField.text = set.title
            descriptionField.text = set.description
            fromField.text = set.from.code
            toField.text = set.to.code
        } else {
            setId = ""
            titleField.text = ""
            descriptionField.text = ""
            fromField.text = "en"
            toField.text = "fa"
        }
        open()
    }

    title: editing ? qsTr("Edit Set") : qsTr("Add Set")
    maxWidth: 560

    // The fields keep what was typed until the set is stored, so a refusal
    // (shown in a bar above the dialog) loses nothing.
    Connections {
        target: dialog.controller
        function onSetSubmitted() { dialog.close() }
        function onSetDeleted() { dialog.close() }
    }

    contentItem: Flickable {
        implicitHeight: Math.min(form.implicitHeight, 420)
        contentHeight: form.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: form
            width: parent.width
            spacing: 12
            // As wide as the two pickers want, narrower in a narrow window:
            // long language names are then cut short.
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                LanguageSelect { objectName: "fromSelect"; controller: fromField; Layout.fillWidth: true }
                IconImage {
                    source: "qrc:/assets/icons/arrow_forward.svg"
                    sourceSize.width: 20; sourceSize.height: 20
                    color: Material.foreground
                    mirror: dialog.mirrored
                }
                LanguageSelect { objectName: "toSelect"; controller: toField; Layout.fillWidth: true }
            }
            TextField {
                id: titleField
                objectName: "setTitleField"
                Layout.fillWidth: true
                placeholderText: qsTr("Title")
            }
            TextArea {
                id: descriptionField
                objectName: "setDescriptionField"
                Layout.fillWidth: true
                Layout.minimumHeight: 3 * font.pixelSize * 1.6
                Layout.maximumHeight: 5 * font.pixelSize * 1.6
                placeholderText: qsTr("Description")
                wrapMode: TextEdit.Wrap
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "setDeleteButton"
            visible: dialog.editing
            text: qsTr("Delete")
            flat: true
            onClicked: dialog.controller.deleteSet(dialog.setId)
        }
        Button {
            objectName: "setCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "setConfirmButton"
            text: dialog.editing ? qsTr("Save") : qsTr("Add")
            flat: true
            onClicked: dialog.controller.confirmSet(dialog.setId, titleField.text, descriptionField.text,
                                                    fromField.text, toField.text)
        }
    }
}
