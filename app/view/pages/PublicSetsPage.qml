import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// Every public set, filtered by a language pair and sorted; tapping a set
// offers to copy it, its information button shows the whole description.
AppPage {
    id: page
    objectName: "publicSetsPage"

    readonly property alias controller: publicController

    PublicSetsController {
        id: publicController
    }
    QtObject { id: fromField; property string text: "" }
    QtObject { id: toField; property string text: "" }

    header: AppToolBar {
        title: qsTr("Public Word Set's")
        showSettings: false
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: publicController.loading
        visible: running
    }

    EmptyListNotice {
        anchors.centerIn: parent
        visible: !publicController.loading && publicController.allCount === 0
    }

    ListView {
        id: list
        objectName: "publicSetList"
        visible: !publicController.loading && publicController.allCount > 0
        width: Math.min(600, parent.width - 24)
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        clip: true
        model: publicController.sets
        ScrollBar.vertical: ScrollBar {}

        // Pull down to refresh.
        onDragEnded: if (contentY < -80) publicController.fetchAllSets()

        // In a narrow window the pickers give up room (long names are cut
        // short) and "Sort by" shows its icon only.
        header: RowLayout {
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: list.width
            LanguageSelect {
                objectName: "fromFilter"
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                controller: fromField
                showAll: true
                onChanged: code => { publicController.fromFilter = code; publicController.filter() }
            }
            IconImage {
                source: "qrc:/assets/icons/arrow_forward.svg"
                sourceSize.width: 20; sourceSize.height: 20
                color: Material.foreground
                mirror: page.mirrored
            }
            LanguageSelect {
                objectName: "toFilter"
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                controller: toField
                showAll: true
                onChanged: code => { publicController.toFilter = code; publicController.filter() }
            }
            Item { Layout.fillWidth: true }
            SortMenuButton {
                display: list.width < 560 ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
                labels: ["Title", "Date", "Words"]
                sortBy: publicController.sortBy
                reverse: publicController.reverse
            // qmllint enable unqualified
                onChosen: key => publicController.sortTo(key)
            }
        }

        delegate: ItemDelegate {
            id: card
            required property string setId
            required property string title
            required property string shortDescription
            required property languageModel from
            required property languageModel to
            required property setModel record
            objectName: "publicSet_" + setId
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: list.width
            height: 68
            onClicked: publicController.copySet(setId)
            // qmllint enable unqualified
            background: Rectangle {
                radius: 8
                color: Material.theme === Material.Dark ? "#2a2a2a" : "#f3f0f8"
            }
            contentItem: RowLayout {
                spacing: 12
                Column {
                    spacing: 3
                    FlagImage { source: card.from.flag; width: 20; height: 15 }
                    FlagImage { source: card.to.flag; width: 20; height: 15 }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: card.title
                        font.pixelSize: 16
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    Label {
                        Layout.fillWidth: true
                        text: card.shortDescription
                        opacity: 0.7
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                }
                ToolButton {
                    objectName: "infoButton"
                    icon.source: "qrc:/assets/icons/info.svg"
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    onClicked: info.openFor(card.record)
                    // qmllint enable unqualified
                }
            }
        }
    }

    AppDialog {
        id: info
        objectName: "publicSetInfo"
        maxWidth: 500
        function openFor(set) {
            title = set.title + " (" + set.wordsCount + ")"
            descriptionText.text = set.description
            open()
        }
        contentItem: Flickable {
            implicitHeight: Math.min(descriptionText.implicitHeight, 360)
            contentHeight: descriptionText.implicitHeight
            clip: true
            TextEdit {
                id: descriptionText
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Material.foreground
            }
        }
        footer: DialogButtonBox {
            Button {
                text: qsTr("Close")
                flat: true
                onClicked: info.close()
            }
        }
    }
}
