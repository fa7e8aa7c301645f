import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// A year of study days: a column per week, a row per weekday, each day shaded
// by its answers (level 0 to 4), month names above and weekday names beside.
// The weeks run from the reading side: the newest on the right in a
// left-to-right language, on the left in a right-to-left one.
Item {
    id: calendar

    property var cells: []
    property var months: []
    property var weekdays: []
    property int columns: 53

    readonly property real labelWidth: 22
    readonly property real gap: 2
    readonly property real cell: Math.max(4, Math.min(14, (width - labelWidth) / Math.max(1, columns) - gap))
    readonly property real step: cell + gap
    // The grid (weekday names included) is centred in the width.
    readonly property real margin: Math.max(0, (width - labelWidth - columns * step + gap) / 2)
    readonly property real monthHeight: 16
    readonly property color tone: ThemeHelper.dark ? "#D0BCFF" : AppTheme.accent

    implicitHeight: monthHeight + 7 * step

    // The x of a week column, counted from the reading side.
    function columnX(column) {
        const x = margin + labelWidth + column * step
        return calendar.mirrored ? width - x - cell : x
    }
    function shade(level) {
        if (level === 0)
            return ThemeHelper.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
        return Qt.rgba(tone.r, tone.g, tone.b, [0, 0.3, 0.5, 0.75, 1][level])
    }
    readonly property bool mirrored: LayoutMirroring.enabled

    Repeater {
        model: calendar.months
        Label {
            required property var modelData
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            x: calendar.mirrored ? calendar.columnX(modelData.column) + calendar.cell - implicitWidth
                                 : calendar.columnX(modelData.column)
            // qmllint enable unqualified
            y: 0
            text: modelData.label
            font.pixelSize: 11
            opacity: 0.7
        }
    }
    Repeater {
        model: calendar.weekdays
        Label {
            required property string modelData
            required property int index
            // Every other weekday, so that the names stay readable.
            visible: index % 2 === 1
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            x: calendar.mirrored ? calendar.width - calendar.margin - calendar.labelWidth : calendar.margin
            width: calendar.labelWidth - 4
            y: calendar.monthHeight + index * calendar.step + (calendar.cell - height) / 2
            // qmllint enable unqualified
            text: modelData
            font.pixelSize: 10
            opacity: 0.7
            horizontalAlignment: Text.AlignLeft
        }
    }
    Repeater {
        objectName: "calendarCells"
        model: calendar.cells
        Rectangle {
            required property var modelData
            objectName: "calendarDay"
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            x: calendar.columnX(modelData.column)
            y: calendar.monthHeight + modelData.row * calendar.step
            width: calendar.cell
            height: calendar.cell
            radius: 2
            color: calendar.shade(modelData.level)
            // qmllint enable unqualified
            property bool hovered: hover.hovered
            HoverHandler { id: hover }
            ToolTip.visible: hovered
            ToolTip.text: (Tr.language, modelData.answers === 1
                           ? Tr.trParams("@date: 1 answer", { date: modelData.date })
                           : Tr.trParams("@date: @count answers",
                                         { date: modelData.date, count: String(modelData.answers) }))
        }
    }
}
