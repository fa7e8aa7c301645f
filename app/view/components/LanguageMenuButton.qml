import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// Top-bar button with the interface languages: a menu below the button that
// lists the 24 languages by their own names, in table order; the current
// one is disabled, choosing another switches to it. Typing filters the list
// (by own name, English name or code); it opens with the current one in view.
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

    LanguageMenu {
        id: menu
        objectName: "languageMenu"
        y: root.height
        model: LanguageHelper.languages
        // A list from C++ is a JavaScript array here; Qt 6.4's qmllint knows
        // none of the array methods on it.
        // qmllint disable type
        currentChoice: LanguageHelper.languages.findIndex(entry => entry.code === LanguageHelper.language)
        // qmllint enable type
        itemDelegate: MenuItem {
            required property var modelData
            // Found by its own name, its English name (also as translated) and its code.
            readonly property string englishName: LanguageCore.findFromCode(modelData.code).name
            readonly property string searchText: (Tr.language, [modelData.name, englishName, qsTr(englishName),
                                                                modelData.code, modelData.locale].join(" "))
            objectName: "languageItem_" + modelData.code
            text: modelData.name
            enabled: modelData.code !== LanguageHelper.language
            onTriggered: LanguageHelper.changeLanguage(modelData.code)
        }
    }
}
