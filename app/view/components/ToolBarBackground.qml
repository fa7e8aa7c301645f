import QtQuick
import QtQuick.Controls.Material

// The background of the screens' tool bars: the style's tool bar colour with
// its shadow drawn as a gradient strip. The style's own background makes that
// shadow by rendering the bar into a texture and blurring it, which cost a
// screen's first frame about a quarter of a second of processor time where
// the window is drawn in software.
Rectangle {
    id: background

    // A bar at the bottom of the screen casts its shadow upwards.
    property bool shadowAbove: false

    implicitHeight: 48
    // The bar's own colour, as the style's background takes it.
    color: parent ? parent.Material.toolBarColor : "transparent"

    Rectangle {
        width: parent.width
        height: 6
        y: background.shadowAbove ? -height : parent.height
        gradient: Gradient {
            GradientStop { position: 0; color: background.shadowAbove ? "transparent" : "#38000000" }
            GradientStop { position: 1; color: background.shadowAbove ? "#38000000" : "transparent" }
        }
    }
}
