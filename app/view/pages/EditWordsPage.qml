import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The bulk word editor: every word of the set as an editor card with a red
// delete badge, a blank row for a new word, and the save and add buttons.
// Nothing is sent before "save"; a waiting layer covers the window while the
// save runs.
AppPage {
    id: page
    objectName: "editWordsPage"

    readonly property alias controller: editWordsController

    EditWordsController {
        id: editWordsController
    }
    PhotosController {
        id: photoSearch
    }

    header: AppToolBar {
        title: qsTr("Edit Words")
        showBack: true
        backAction: () => editWordsController.backToWords()
    }

    ListView {
        id: list
        objectName: "rowList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.min(700, page.width)
        anchors.horizontalCenter: parent.horizontalCenter
        clip: true
        topMargin: 10
        bottomMargin: 10
        model: editWordsController.rows
        cacheBuffer: 600
        boundsBehavior: Flickable.DragOverBounds
        // Beside the cards where the window has room, not over their delete badges.
        ScrollBar.vertical: ScrollBar {
            parent: list.parent
            anchors.top: list.top
            anchors.bottom: list.bottom
            x: page.mirrored ? Math.max(0, list.x - width) : Math.min(parent.width - width, list.x + list.width)
        }
        onDragEnded: if (verticalOvershoot < -80) editWordsController.fetchAllWords()

        delegate: Item {
            id: card
            required property int index
            required property var record
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: list.width
            // qmllint enable unqualified
            height: frame.height + 20
            objectName: "editRow_" + index

            Frame {
                id: frame
                x: 10
                y: 10
                width: parent.width - 20
                padding: 0
                background: Rectangle {
                    radius: 8
                    color: Material.theme === Material.Dark ? "#2b2b2b" : "#f4f2f8"
                }
                EditWord {
                    width: parent.width
                    word: card.record
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    from: editWordsController.from
                    to: editWordsController.to
                    photosController: photoSearch
                    // qmllint enable unqualified
                    onEdited: record => editWordsController.setRow(card.index, record, false)
                    onChanged: record => editWordsController.setRow(card.index, record, true)
                }
            }
            // The delete badge, near the top right corner in either direction.
            Rectangle {
                LayoutMirroring.enabled: false
                anchors.right: frame.right
                anchors.top: frame.top
                anchors.rightMargin: -6
                anchors.topMargin: -6
                width: 30
                height: 30
                radius: 15
                color: "#F44336"
                ToolButton {
                    objectName: "deleteRowButton"
                    anchors.fill: parent
                    padding: 0
                    icon.source: "qrc:/assets/icons/delete.svg"
                    icon.color: "white"
                    icon.width: 16
                    icon.height: 16
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    onClicked: editWordsController.deleteWord(card.index)
                }
            }
        }

        footer: Item {
            width: list.width
            height: 76
            Row {
                anchors.centerIn: parent
                spacing: 15
                RoundButton {
                    objectName: "saveRowsButton"
                    width: 56
                    height: 56
                    icon.source: "qrc:/assets/icons/save.svg"
                    icon.color: "white"
                    Material.background: "#E91E63"
                    onClicked: editWordsController.submitWords()
                }
                RoundButton {
                    objectName: "addRowButton"
                    width: 56
                    height: 56
                    icon.source: "qrc:/assets/icons/add.svg"
                    icon.color: "white"
                    Material.background: "#4CAF50"
                    onClicked: editWordsController.addWord()
                    // qmllint enable unqualified
                }
            }
        }
    }

    // The waiting layer of a save: dims and blocks the window.
    WaitingLayer {
        objectName: "savingLayer"
        running: editWordsController.saving
    }
}
