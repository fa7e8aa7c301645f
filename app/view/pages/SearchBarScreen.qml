import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The word search over the whole window: a query field in a deep purple top
// bar, and once the query is submitted, the matching words of every set,
// page by page as the list is scrolled. A result opens its set's words.
// closed() asks the owner (the sets screen) to take the view away.
Page {
    id: screen
    objectName: "searchBarScreen"

    signal closed()

    readonly property alias controller: searchController
    // True once the learner submitted the query; typing again hides the results.
    property bool submitted: false

    SearchController {
        id: searchController
    }

    function submit() {
        submitted = true
        searchController.search(queryField.text)
    }

    Component.onCompleted: queryField.forceActiveFocus()
    Keys.onBackPressed: screen.closed()
    Keys.onEscapePressed: screen.closed()

    header: ToolBar {
        objectName: "searchTopBar"
        Material.foreground: "white"
        Material.elevation: 0
        background: Rectangle { color: "#7E57C2" }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                id: backButton
                objectName: "searchBackButton"
                icon.source: "qrc:/assets/icons/arrow_back.svg"
                icon.color: "white"
                onClicked: screen.closed()
                transform: Scale {
                    origin.x: backButton.width / 2
                    xScale: backButton.mirrored ? -1 : 1
                }
            }
            TextField {
                id: queryField
                objectName: "searchQueryField"
                Layout.fillWidth: true
                Layout.fillHeight: true
                topPadding: 0
                bottomPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                placeholderText: qsTr("Search")
                placeholderTextColor: "#BDBDBD"
                color: "white"
                font.pixelSize: 18
                background: null
                Material.accent: "white"
                selectByMouse: true
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: screen.submitted = false
                onAccepted: screen.submit()
                Keys.onEscapePressed: screen.closed()
            }
            ToolButton {
                objectName: "searchClearButton"
                icon.source: "qrc:/assets/icons/close.svg"
                icon.color: "white"
                onClicked: {
                    queryField.clear()
                    screen.submitted = false
                    queryField.forceActiveFocus()
                }
            }
        }
    }

    BusyIndicator {
        objectName: "searchSpinner"
        anchors.centerIn: parent
        visible: screen.submitted && searchController.isLoading
        running: visible
    }

    Label {
        objectName: "searchEmptyLabel"
        anchors.centerIn: parent
        visible: screen.submitted && !searchController.isLoading && searchController.results.count === 0
        text: qsTr("The list is empty!")
        color: "grey"
        font.pixelSize: 16
    }

    ListView {
        id: resultList
        objectName: "searchResults"
        visible: screen.submitted && !searchController.isLoading && searchController.results.count > 0
        width: Math.min(600, parent.width)
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter
        topMargin: 16
        bottomMargin: 16
        clip: true
        model: searchController.results
        ScrollBar.vertical: ScrollBar {}

        // The scroll position, watched for paging.
        function watch() {
            if (visible)
                searchController.scrolled(contentY - originY + topMargin,
                                          Math.max(0, contentHeight + topMargin + bottomMargin - height))
        }
        onContentYChanged: watch()
        onContentHeightChanged: watch()
        onHeightChanged: watch()

        delegate: Pane {
            id: row
            required property int index
            required property string word
            required property string meaning
            objectName: "searchResult_" + index
            width: ListView.view.width - 32
            x: 16
            topPadding: 0
            bottomPadding: 0
            leftPadding: 0
            rightPadding: 0
            background: Item {}
            contentItem: Item {
                implicitHeight: card.implicitHeight + 16
                ItemDelegate {
                    id: card
                    y: 8
                    width: parent.width
                    implicitHeight: Math.max(64, texts.implicitHeight + 20)
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    onClicked: searchController.openResult(row.index)
                    // qmllint enable unqualified
                    background: Rectangle {
                        radius: 12
                        readonly property color flat: AppTheme.dark ? "#2D2A33" : "#F3EDF7"
                        color: card.down ? Qt.darker(flat, 1.1) : flat
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        ColumnLayout {
                            id: texts
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: row.word
                                font.pixelSize: 18
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.meaning
                                font.pixelSize: 16
                                opacity: 0.7
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                            }
                        }
                        IconImage {
                            source: "qrc:/assets/icons/arrow_forward.svg"
                            sourceSize.width: 16
                            sourceSize.height: 16
                            color: card.Material.foreground
                            mirror: card.mirrored
                        }
                    }
                }
            }
        }

        footer: Item {
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: resultList.width
            height: searchController.isLoadingMore ? moreSpinner.implicitHeight + 32 : 0
            BusyIndicator {
                id: moreSpinner
                objectName: "searchMoreSpinner"
                anchors.centerIn: parent
                visible: searchController.isLoadingMore
            // qmllint enable unqualified
                running: visible
            }
        }
    }
}
