import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The words of one set: title with the count, the progress bar, actions and
// menu, the sortable word list (built lazily as it scrolls), placeholders
// while the first load runs, the empty state, and the floating button for
// flashcards, AI content and the exam.
AppPage {
    id: page
    objectName: "wordsPage"

    readonly property alias controller: wordsController
    readonly property var words: wordsController.words
    readonly property string state_: words.count > 0 ? "list" : wordsController.isLoading ? "loading" : "empty"

    // Ctrl+N adds a word, Ctrl+I imports, F1 lists the keys (StudyKeys).
    keyContext: "screen"
    keyActions: ["add", "import", "help"]
    onKeyAction: action => {
        if (action === "add")
            wordsController.addWord()
        else if (action === "import")
            importDialog.open()
        else
            shortcutsDialog.open()
    }

    // A file dropped on the window: its words into this set.
    function importFile(url) {
        importDialog.openFile(url)
    }

    WordsController {
        id: wordsController
        onAddWordRequested: word => wordDialog.openFor(word, true)
        onEditWordRequested: word => wordDialog.openFor(word, false)
        onWordSaved: wordDialog.close()
        onExamDialogRequested: examDialog.open()
        onAiContentReady: (answer, rtl) => aiContentDialog.showContent(answer, rtl)
    }
    PhotosController {
        id: photoSearch
    }

    header: ToolBar {
        Material.foreground: "white"
        background: ToolBarBackground {}
        implicitHeight: bar.implicitHeight + progressTrack.height

        RowLayout {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
            ToolButton {
                id: backButton
                objectName: "backButton"
                icon.source: "qrc:/assets/icons/arrow_back.svg"
                icon.color: Material.foreground
                onClicked: wordsController.backToSets()
                transform: Scale {
                    origin.x: 20
                    xScale: backButton.mirrored ? -1 : 1
                }
            }
            Label {
                objectName: "wordsTitle"
                Layout.fillWidth: true
                text: (Tr.language, Tr.trParams("Words @count", { count: String(page.words.count) }))
                elide: Label.ElideRight
                font.pixelSize: 20
                font.weight: Font.Medium
                leftPadding: 4
                horizontalAlignment: Qt.AlignLeft
            }
            ToolButton {
                objectName: "flashcardsButton"
                icon.source: "qrc:/assets/icons/school.svg"
                icon.color: Material.foreground
                onClicked: wordsController.openFlashcards()
            }
            ToolButton {
                objectName: "addWordButton"
                icon.source: "qrc:/assets/icons/add.svg"
                icon.color: Material.foreground
                onClicked: wordsController.addWord()
            }
            ToolButton {
                objectName: "importButton"
                icon.source: "qrc:/assets/icons/install.svg"
                icon.color: Material.foreground
                onClicked: importDialog.open()
            }
            ToolButton {
                id: menuButton
                objectName: "menuButton"
                icon.source: "qrc:/assets/icons/more_vert.svg"
                icon.color: Material.foreground
                onClicked: menu.open()
                Menu {
                    id: menu
                    objectName: "wordsMenu"
                    y: menuButton.height
                    // As wide as its longest item, within the window.
                    width: {
                        let widest = 200
                        for (let i = 0; i < count; ++i)
                            widest = Math.max(widest, itemAt(i).implicitWidth)
                        return Math.min(widest + leftPadding + rightPadding, page.width - 16)
                    }
                    // The print and share window and the save dialog are modal:
                    // they open once the menu has gone, not over it.
                    property bool printWhenClosed: false
                    property bool exportWhenClosed: false
                    onClosed: {
                        if (printWhenClosed) {
                            printWhenClosed = false
                            wordsController.printFlashCards()
                        }
                        if (exportWhenClosed) {
                            exportWhenClosed = false
                            wordsController.exportCsvAs()
                        }
                    }
                    Repeater {
                        model: [
                            { key: "deleteSet", label: "Delete this set" },
                            { key: "export", label: "Export to clipboard" },
                            { key: "exportCsv", label: "Export to CSV" },
                            { key: "editAll", label: "Edit All" },
                            { key: "print", label: "Print flash cards" }
                        ]
                        MenuItem {
                            required property var modelData
                            objectName: "menu_" + modelData.key
                            height: 48
                            text: qsTr(modelData.label)
                            onTriggered: {
                                switch (modelData.key) {
                                case "deleteSet": wordsController.deleteSet(); break
                                case "export": wordsController.exportWords(); break
                                case "exportCsv": menu.exportWhenClosed = true; break
                                case "editAll": wordsController.editAll(false); break
                                case "print": menu.printWhenClosed = true; break
                                }
                            }
                        }
                    }
                }
            }
        }

        // The set's progress, in its colour; above 1 shows a full bar.
        Rectangle {
            id: progressTrack
            objectName: "progressBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: bar.bottom
            height: 5
            radius: 5
            color: Qt.rgba(1, 1, 1, 0.25)
            Rectangle {
                objectName: "progressFill"
                height: parent.height
                radius: 5
                anchors.left: parent.left // the right edge in a right-to-left layout
                width: parent.width * Math.max(0, Math.min(1, wordsController.progress))
                color: ColorHelper.calcColor(wordsController.progress)
            }
        }
    }

    // The list of words, once there are any.
    ListView {
        id: list
        objectName: "wordList"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Math.min(600, page.width)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: page.state_ === "list"
        clip: true
        model: page.words
        cacheBuffer: 400
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        // Pulling the list down past its top reloads it.
        onDragEnded: if (verticalOvershoot < -80) wordsController.fetchAllWords()

        header: Item {
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: list.width
            // qmllint enable unqualified
            height: sortButton.implicitHeight + 4
            SortMenuButton {
                id: sortButton
                objectName: "sortButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.top: parent.top
                anchors.topMargin: 4
                labels: ["Word", "Meaning", "Image", "Date"]
                display: AbstractButton.IconOnly
                icon.color: Material.accent
                icon.width: 20
                icon.height: 20
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                sortBy: wordsController.sortBy
                reverse: wordsController.sortReverse
                onChosen: key => wordsController.sortTo(key, true)
            }
        }

        delegate: WordRow {
            width: list.width
            onClicked: wordsController.editWord(index)
            onDeleteRequested: wordsController.deleteWord(wordId)
        }
        footer: Item { width: list.width; height: 80 }
                // qmllint enable unqualified
    }

    // Ten placeholders while the first load runs.
    Column {
        objectName: "wordPlaceholders"
        anchors.top: parent.top
        anchors.topMargin: 10
        width: Math.min(600, page.width) - 20
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        visible: page.state_ === "loading"
        Repeater {
            model: page.state_ === "loading" ? 10 : 0
            ListPlaceholder {
                width: parent.width
                height: 70
                radius: 5
                color: AppTheme.cardLoadingBase
            }
        }
    }

    // An empty set: the notice and the way into the bulk editor.
    ColumnLayout {
        objectName: "emptyWords"
        anchors.centerIn: parent
        visible: page.state_ === "empty"
        spacing: 12
        readonly property color faint: Qt.rgba(Material.foreground.r, Material.foreground.g, Material.foreground.b, 50 / 255)
        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/assets/icons/info.svg"
            sourceSize.width: 100
            sourceSize.height: 100
            color: parent.faint
        }
        Label {
            objectName: "emptyListLabel"
            Layout.alignment: Qt.AlignHCenter
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("The list is empty!")
            font.pixelSize: 20
            font.bold: true
            color: parent.faint
        }
        RoundButton {
            objectName: "emptyAddButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            icon.source: "qrc:/assets/icons/add.svg"
            highlighted: true
            Material.accent: AppTheme.accent // the white icon needs the dark accent
            onClicked: wordsController.editAll(true)
        }
    }

    // The floating button: opens upwards into flashcards, AI content, exam.
    Column {
        id: fab
        objectName: "floatingButton"
        property bool expanded: false
        // Bottom start corner in a right-to-left interface, else bottom end.
        readonly property bool atLeft: AppTheme.rtl
        anchors.bottom: parent.bottom
        anchors.margins: 16
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        x: atLeft ? 16 : parent.width - width - 16
        spacing: 12

        // Collapses (which removes the entries) and runs the entry's action.
        function choose(key) {
            expanded = false
            if (key === "flashcards")
                wordsController.openFlashcards()
            else if (key === "aiContent")
                wordsController.aiContent()
            else
                wordsController.exam()
        }

        Repeater {
            model: fab.expanded ? [
                { key: "flashcards", label: "Flashcards", icon: "school" },
                { key: "aiContent", label: "AI Content", icon: "tokens" },
                { key: "exam", label: "Exam", icon: "quiz" }
            ] : []
            delegate: Row {
                id: fabItem
                required property var modelData
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                anchors.right: fab.atLeft ? undefined : parent.right
                anchors.left: fab.atLeft ? parent.left : undefined
                layoutDirection: fab.atLeft ? Qt.RightToLeft : Qt.LeftToRight
                // qmllint enable unqualified
                spacing: 8
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(fabItem.modelData.label)
                    padding: 6
                    background: Rectangle { radius: 4; color: Material.background; opacity: 0.9 }
                }
                RoundButton {
                    objectName: "fab_" + fabItem.modelData.key
                    width: 44
                    height: 44
                    icon.source: "qrc:/assets/icons/" + fabItem.modelData.icon + ".svg"
                    icon.color: "white"
                    Material.background: AppTheme.accent
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    onClicked: fab.choose(fabItem.modelData.key)
                    // qmllint enable unqualified
                }
            }
        }
        RoundButton {
            objectName: "fabButton"
            anchors.right: fab.atLeft ? undefined : parent.right
            anchors.left: fab.atLeft ? parent.left : undefined
            width: 56
            height: 56
            icon.source: fab.expanded ? "qrc:/assets/icons/close.svg" : "qrc:/assets/icons/school.svg"
            icon.color: "white"
            Material.background: AppTheme.accent
            onClicked: fab.expanded = !fab.expanded
        }
    }

    // Lives with the page, so its text stays between two openings.
    ImportWordsDialog {
        id: importDialog
        controller: wordsController
    }
    AiContentDialog {
        id: aiContentDialog
        controller: wordsController
    }
    WaitingLayer {
        objectName: "aiContentWaiting"
        running: wordsController.aiLoading
    }

    ShortcutsDialog {
        id: shortcutsDialog
    }
    WordDialog {
        id: wordDialog
        controller: wordsController
        photosController: photoSearch
    }

    ExamDialog {
        id: examDialog
        controller: wordsController
    }
}
