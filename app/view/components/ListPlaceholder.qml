import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// An animated grey block that stands for content still loading.
Rectangle {
    radius: 8
    color: Material.theme === Material.Dark ? "#3a3a3a" : "#e0e0e0"
    SequentialAnimation on opacity {
        loops: Animation.Infinite
        running: true
        NumberAnimation { from: 1; to: 0.4; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.4; to: 1; duration: 700; easing.type: Easing.InOutQuad }
    }
}
