import QtQuick
import QtQuick.Shapes

// A small ring filled clockwise to `value` (0 to 1) in `color`.
Item {
    id: root
    property real value: 0
    property color color: "green"
    implicitWidth: 28
    implicitHeight: 28

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: Qt.rgba(root.color.r, root.color.g, root.color.b, 0.25)
            strokeWidth: 4
            fillColor: "transparent"
            PathAngleArc {
                centerX: root.width / 2; centerY: root.height / 2
                radiusX: root.width / 2 - 2; radiusY: root.height / 2 - 2
                startAngle: 0; sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: root.color
            strokeWidth: 4
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.width / 2; centerY: root.height / 2
                radiusX: root.width / 2 - 2; radiusY: root.height / 2 - 2
                startAngle: -90; sweepAngle: 360 * Math.max(0, Math.min(1, root.value))
            }
        }
    }
}
