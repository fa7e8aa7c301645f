import QtQuick
import Qt5Compat.GraphicalEffects

// A picture that covers its box, clipped to corners of the given radius
// (half the size gives a circle).
Item {
    id: root

    property string source
    property real radius: 0

    Image {
        id: picture
        anchors.fill: parent
        source: root.source
        sourceSize.width: 2 * root.width
        sourceSize.height: 2 * root.height
        fillMode: Image.PreserveAspectCrop
        smooth: true
        asynchronous: true
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        visible: root.source !== ""
        source: picture
        maskSource: Rectangle {
            width: picture.width
            height: picture.height
            radius: root.radius
        }
    }
}
