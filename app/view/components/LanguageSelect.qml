import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// A drop-down button that picks a language of the catalogue. The chosen code
// is written to controller.text (any object with a text property: a field or
// a QtObject); `changed` reports it. With showAll the menu starts with "All",
// whose value is the empty text.
Item {
    id: root

    required property var controller
    property bool showAll: false
    signal changed(string code)

    // Follows the controller's code.
    readonly property string code: controller ? controller.text : ""
    readonly property var current: LanguageCore.findFromCode(code, showAll ? "All" : "en")

    implicitWidth: 150
    implicitHeight: 48

    function choose(value) {
        root.controller.text = value
        root.changed(value)
    }

    Button {
        id: face
        objectName: "languageSelectButton"
        anchors.centerIn: parent
        width: parent.width
        flat: true
        ToolTip.visible: hovered && !menu.visible
        ToolTip.delay: 500
        ToolTip.text: qsTr("Change Language")
        contentItem: RowLayout {
            spacing: 8
            FlagImage {
                objectName: "languageSelectFlag"
                source: root.current.flag
                width: 24
                height: 24 / 1.33
            }
            Label {
                objectName: "languageSelectName"
                Layout.fillWidth: true
                text: Tr.language, qsTr(root.current.name)
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
        onClicked: menu.open()
    }

    Menu {
        id: menu
        objectName: "languageSelectMenu"
        y: face.y + face.height

        Instantiator {
            model: (root.showAll ? [LanguageCore.findFromCode("", "all")] : []).concat(LanguageCore.all)
            delegate: MenuItem {
                id: item
                required property var modelData
                required property int index
                readonly property bool isAll: root.showAll && index === 0
                objectName: "languageSelectItem_" + (isAll ? "all" : modelData.code)
                height: 48
                contentItem: RowLayout {
                    spacing: 8
                    FlagImage {
                        source: item.isAll ? "" : item.modelData.flag
                        width: 24
                        height: 24 / 1.33
                        Layout.preferredWidth: 24
                    }
                    Label {
                        Layout.fillWidth: true
                        text: Tr.language, qsTr(item.modelData.name)
                        elide: Text.ElideRight
                    }
                }
                onTriggered: root.choose(isAll ? "" : modelData.code)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
