import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// Top-bar button with the interface languages: a menu below the button that
// lists the 24 languages by their own names, in table order; the current
// one is disabled, choosing another switches to it.
ToolButton {
    id: root
    objectName: "languageMenuButton"

    icon.source: "qrc:/assets/icons/translate.svg"
    icon.color: Material.foreground
    Accessible.name: qsTr("Change Language")
    ToolTip.visible: hovered && !menu.visible
    ToolTip.delay: 500
    ToolTip.text: qsTr("Change Language")

    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "languageMenu"
        y: root.height

        Instantiator {
            model: LanguageHelper.languages
            delegate: MenuItem {
                required property var modelData
                objectName: "languageItem_" + modelData.code
                text: modelData.name
                height: 30
                enabled: modelData.code !== LanguageHelper.language
                onTriggered: LanguageHelper.changeLanguage(modelData.code)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
