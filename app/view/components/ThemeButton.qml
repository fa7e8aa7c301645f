import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// Top-bar button: a sun in the light theme, a moon in the dark one; a press
// switches to the other theme (and stores it).
ToolButton {
    id: root
    objectName: "themeButton"

    readonly property bool lightTheme: ThemeHelper.theme === "light"

    icon.source: lightTheme ? "qrc:/assets/icons/light_mode.svg" : "qrc:/assets/icons/dark_mode.svg"
    icon.color: Material.foreground
    Accessible.name: qsTr("Change Theme")
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: qsTr("Change Theme")

    onClicked: ThemeHelper.changeTheme(lightTheme ? "dark" : "light")
}
