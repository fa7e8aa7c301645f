import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// One set of the sets screen: progress ring, title, short description and a
// mark for the progress, on a faint progress colour. Swiping sideways shows
// Edit, Public/Private and Folder. A delegate of SetsController.sets.
SwipeDelegate {
    id: row

    required property string setId
    required property string title
    required property string shortDescription
    required property bool isPublic
    required property int flashcardPercentage
    required property int flashcardPassedCount
    required property int wordsCount
    // The whole set, for the dialogs.
    required property setModel record
    // Words of the set to review today.
    property int dueToday: 0
    signal opened()
    signal editRequested()
    signal publicRequested()
    signal folderRequested()
    signal reviewRequested()

    readonly property color progressColor: ColorHelper.calcColor(flashcardPercentage / 100)

    objectName: "setRow_" + setId
    height: 72
    padding: 12
    clip: true

    background: Rectangle {
        color: Qt.rgba(row.progressColor.r, row.progressColor.g, row.progressColor.b, 40 / 255)
        radius: 8
    }

    contentItem: RowLayout {
        spacing: 12
        ProgressCircle {
            value: row.flashcardPercentage / 100
            color: row.progressColor
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: 16
                font.weight: Font.Medium
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                Layout.fillWidth: true
                text: row.shortDescription
                visible: text.length > 0 // a title alone sits in the middle of the row
                opacity: 0.7
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        // The words of the set to review today; a click starts the review.
        AbstractButton {
            id: dueBadge
            objectName: "dueBadge"
            visible: row.dueToday > 0
            implicitWidth: Math.max(implicitHeight, dueLabel.implicitWidth + 14)
            implicitHeight: 24
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Review due words")
            background: Rectangle {
                radius: height / 2
                color: dueBadge.down ? Qt.darker(AppTheme.accent, 1.2) : AppTheme.accent
            }
            contentItem: Label {
                id: dueLabel
                objectName: "dueCount"
                text: row.dueToday
                color: "white"
                font.pixelSize: 12
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: row.reviewRequested()
        }
        Item {
            objectName: "trailing"
            readonly property string mark: row.flashcardPercentage === 100 ? "done"
                                           : row.flashcardPercentage === 0 ? "start" : "count"
            Layout.preferredWidth: Math.max(24, countLabel.implicitWidth)
            Layout.preferredHeight: 24
            IconImage {
                anchors.centerIn: parent
                visible: parent.mark !== "count"
                source: parent.mark === "done" ? "qrc:/assets/icons/thumb_up.svg"
                                               : "qrc:/assets/icons/flight_takeoff.svg"
                sourceSize.width: 22
                sourceSize.height: 22
                color: row.progressColor
            }
            Label {
                id: countLabel
                objectName: "progressCount"
                anchors.centerIn: parent
                visible: parent.mark === "count"
                text: row.flashcardPassedCount + "/" + row.wordsCount
            }
        }
    }

    // The actions come in from the end of the row: the right in a
    // left-to-right layout, the left in a right-to-left one.
    swipe.right: mirrored ? null : swipeActions
    swipe.left: mirrored ? swipeActions : null

    Component {
        id: swipeActions
        Row {
            anchors.right: parent ? parent.right : undefined
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            height: row.height
            // The row's background is translucent: hide the actions once closed.
            visible: row.swipe.position !== 0
            Repeater {
                model: [
                    { key: "edit", label: qsTr("Edit"), icon: "edit" },
                    { key: "public", label: row.isPublic ? qsTr("Private") : qsTr("Public"),
                      icon: row.isPublic ? "private" : "public" },
                    { key: "folder", label: qsTr("Folder"), icon: "folder" }
                ]
                delegate: ToolButton {
                    required property var modelData
                    objectName: "swipe_" + modelData.key
                    height: row.height
                    width: 72
                    display: AbstractButton.TextUnderIcon
                    icon.source: "qrc:/assets/icons/" + modelData.icon + ".svg"
                    text: modelData.label
                    font.pixelSize: 12
                    // Items of a swipe area get their clicks through the
                    // delegate's attached signal, not their own.
                    SwipeDelegate.onClicked: act()
                    function act() {
                        row.swipe.close()
            // qmllint enable unqualified
                        if (modelData.key === "edit")
                            row.editRequested()
                        else if (modelData.key === "public")
                            row.publicRequested()
                        else
                            row.folderRequested()
                    }
                }
            }
        }
    }

    onClicked: if (swipe.position === 0) opened()
}
