import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// A drop-down button that picks a language of the catalogue. The chosen code
// is written to controller.text (any object with a text property: a field or
// a QtObject); `changed` reports it. With showAll the menu starts with "All",
// whose value is the empty text. Typing filters the menu (by English name,
// translated name, own name or code); it opens with the current choice in view.
Item {
    id: root

    required property var controller
    property bool showAll: false
    signal changed(string code)

    // Follows the controller's code.
    readonly property string code: controller ? controller.text : ""
    readonly property var current: LanguageCore.findFromCode(code, showAll ? "All" : "en")
    readonly property var choices: (showAll ? [LanguageCore.findFromCode("", "all")] : []).concat(LanguageCore.all)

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

    LanguageMenu {
        id: menu
        objectName: "languageSelectMenu"
        y: face.y + face.height
        itemHeight: 48
        model: root.choices
        currentChoice: root.choices.findIndex(entry => entry.code === root.current.code)
        itemDelegate: MenuItem {
            id: item
            required property var modelData
            required property int index
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            readonly property bool isAll: root.showAll && index === 0
            // qmllint enable unqualified
            // Found by its English name, its name as translated, its own name and its code.
            readonly property string searchText: (Tr.language, isAll ? [modelData.name, qsTr(modelData.name)].join(" ")
                                                                     : [modelData.name, qsTr(modelData.name),
                                                                        LanguageCore.ownName(modelData.code),
                                                                        modelData.code].join(" "))
            objectName: "languageSelectItem_" + (isAll ? "all" : modelData.code)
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
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            onTriggered: root.choose(isAll ? "" : modelData.code)
            // qmllint enable unqualified
        }
    }
}
