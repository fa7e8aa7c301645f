import QtQuick
import Vocaby

// The dim behind modal popups. Material's own turns light on the dark theme
// and washes the whole window out; this one darkens in both themes.
Rectangle {
    color: ThemeHelper.dark ? "#99000000" : "#99303030"
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
