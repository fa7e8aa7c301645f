import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// Bar chart of failed (red) and memorised (blue) words per day. `days` are
// StatisticsController.days, `maxY` the top of the vertical axis.
// Time runs left to right in every interface language.
Item {
    id: chart
    objectName: "statisticsChart"

    property RecordListModel days: null
    property real maxY: 1
    readonly property int dayCount: days ? days.count : 0

    readonly property color failedColor: "#F44336"
    readonly property color passedColor: "#2196F3"
    readonly property real barWidth: 10
    readonly property real barsSpace: 2
    // Labels stand 16 below the axis with 8 extra above, rotated by -45 rad.
    readonly property real labelAngle: -45 * 180 / Math.PI % 360
    readonly property real labelGap: 16 + 8
    readonly property real labelsHeight: {
        let widest = 0
        for (let i = 0; i < labelRepeater.count; ++i) {
            const item = labelRepeater.itemAt(i)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        const radians = Math.abs(labelAngle) * Math.PI / 180
        return Math.max(38, labelGap + widest * Math.sin(radians) + labelMetrics.height * Math.cos(radians))
    }
    readonly property real groupWidth: plot.width / Math.max(1, dayCount)

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function barHeight(value) {
        return chart.maxY > 0 ? Math.min(1, value / chart.maxY) * plot.height : 0
    }

    // One bar of a day: the day's count in its colour, the n-th of the group.
    component Bar: Rectangle {
        id: bar
        required property string name
        required property int slot
        required property real value
        objectName: name + "Bar"
        // Outer ids read from inside a component (see .qmllint.ini).
        // qmllint disable unqualified
        x: slot * (chart.barWidth + chart.barsSpace)
        anchors.bottom: parent.bottom
        width: chart.barWidth
        height: chart.barHeight(value)
        radius: 3

        Behavior on height {
            NumberAnimation { duration: 150; easing.type: Easing.Linear }
        }

        MouseArea {
            // a little wider than the bar, and the whole height, so short bars are easy to hit
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: chart.barWidth + chart.barsSpace
            height: plot.height
            hoverEnabled: true
            onContainsMouseChanged: tip.showFor(containsMouse ? bar : null)
            onPressed: tip.showFor(bar)
        // qmllint enable unqualified
        }
    }

    FontMetrics {
        id: labelMetrics
        font.pixelSize: 12
        font.bold: true
    }

    Item {
        id: plot
        objectName: "chartPlot"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: 20
        height: Math.max(0, chart.height - chart.labelsHeight)
        clip: false

        // Grid: five horizontal steps, and a vertical line between days.
        Repeater {
            model: 4
            Rectangle {
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                y: plot.height * (index + 1) / 5
                width: plot.width
                height: 1
                color: Material.foreground
                opacity: 0.12
            }
        }
        Repeater {
            model: Math.max(0, chart.dayCount - 1)
            Rectangle {
                x: chart.groupWidth * (index + 1)
                width: 1
                height: plot.height
                // qmllint enable unqualified
                color: Material.foreground
                opacity: 0.12
            }
        }

        Repeater {
            id: groupRepeater
            model: chart.days

            Item {
                id: group
                required property int index
                required property int countFailed
                required property int countPassed
                objectName: "barGroup" + index
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                x: chart.groupWidth * index + (chart.groupWidth - width) / 2
                width: chart.barWidth * 2 + chart.barsSpace
                height: plot.height

                Bar { name: "failed"; slot: 0; value: group.countFailed; color: chart.failedColor }
                Bar { name: "passed"; slot: 1; value: group.countPassed; color: chart.passedColor }
                // qmllint enable unqualified
            }
        }

        Rectangle {
            objectName: "chartBorder"
            anchors.fill: parent
            color: "transparent"
            border.width: 1
            border.color: Material.foreground
            opacity: 0.35
        }

        // The touched bar's value, as a real number ("5.0"), centred above it.
        Rectangle {
            id: tip
            objectName: "barTooltip"
            property Bar bar: null
            function showFor(item) { bar = item }
            visible: bar !== null
            readonly property point origin: bar ? bar.mapToItem(plot, bar.width / 2, 0) : Qt.point(0, 0)
            x: origin.x - width / 2
            y: Math.max(0, origin.y - height - 6)
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 8
            radius: 4
            color: "#455A64"
            z: 2

            Label {
                id: tipText
                objectName: "barTooltipText"
                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                text: tip.bar ? tip.bar.value.toFixed(1) : ""
                color: tip.bar ? tip.bar.color : "white"
                font.bold: true
            }
        }
    }

    // Date labels under the groups, rotated; each hangs down to the left of its group.
    Repeater {
        id: labelRepeater
        model: chart.days

        Label {
            required property int index
            required property string date
            objectName: "dateLabel" + index
            text: date
            font.pixelSize: 12
            font.bold: true
            rightPadding: 20
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            x: chart.groupWidth * (index + 0.5) - width
            y: plot.height + chart.labelGap
            transformOrigin: Item.TopRight
            rotation: chart.labelAngle
            // qmllint enable unqualified
        }
    }
}
