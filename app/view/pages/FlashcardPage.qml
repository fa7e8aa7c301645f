import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// A flashcard practice: one page per card and a result page, turned by the
// answers. The title counts the position, the passed and the unpassed cards;
// the bar below it shows how far the run has come.
AppPage {
    id: page
    objectName: "flashcardPage"

    readonly property alias controller: flashcards
    readonly property int total: flashcards.words.count

    // The keys do what the buttons do (StudyKeys: Space shows, 1 / Left
    // "I dont know", 2 / Right "I know", E edits, R reads aloud, Ctrl+Z takes
    // back, Esc leaves, F1 lists the keys).
    keyContext: "flashcard"
    keyActions: ["show", "dontKnow", "know", "edit", "speak", "undo", "leave", "help"]
    onKeyAction: action => {
        const card = flashcards.finishPage ? null : flashcards.words.get(flashcards.currentPage)
        if (action === "show")
            showButton.clicked()
        else if (action === "dontKnow" && dontKnowButton.visible)
            dontKnowButton.clicked()
        else if (action === "know")
            knowButton.clicked()
        else if (action === "edit" && card)
            wordDialog.openFor(card, false)
        else if (action === "speak" && card)
            PlaySound.play(card.word, "en")
        else if (action === "undo" && flashcards.canUndo)
            flashcards.undoLastAnswer()
        else if (action === "leave")
            flashcards.leave()
        else if (action === "help")
            shortcutsDialog.open()
    }

    FlashcardController {
        id: flashcards
        onScrollRequested: (target, bounce) => cards.turnTo(target, bounce)
        onWordSaved: wordDialog.close()
    }
    PhotosController {
        id: photoSearch
    }

    // A counter of the title: bold 12-point text on a small tinted card.
    component Counter: Rectangle {
        property alias text: counterLabel.text
        property color textColor: Material.foreground
        implicitWidth: counterLabel.implicitWidth + 16
        implicitHeight: 24
        radius: 6
        Label {
            id: counterLabel
            anchors.centerIn: parent
            font.pixelSize: 12
            font.bold: true
            color: parent.textColor
        }
    }

    // An item of the answer bar: an icon over its label.
    component AnswerButton: ToolButton {
        property color tint: Material.foreground
        property int iconSize: 35
        // Every icon sits centred in a slot of the largest size, so the three
        // labels stay on one line whatever the icons' sizes.
        readonly property real slack: (45 - iconSize) / 2
        topPadding: padding + slack
        spacing: 6 + slack
        Layout.fillWidth: true
        Layout.fillHeight: true
        display: AbstractButton.TextUnderIcon
        icon.color: tint
        icon.width: iconSize
        icon.height: iconSize
        font.capitalization: Font.MixedCase
        // The keys stay with the page: Space shows the answer, it does not
        // press the button clicked last.
        focusPolicy: Qt.NoFocus
    }

    // A chip of the result page: a rounded, outlined text button.
    component Chip: Button {
        id: chip
        flat: true
        font.capitalization: Font.MixedCase
        topInset: 4
        bottomInset: 4
        background: Rectangle {
            radius: height / 2
            color: chip.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
            border.color: Qt.rgba(0.5, 0.5, 0.5, 0.5)
        }
    }

    header: ToolBar {
        Material.foreground: "white"
        background: ToolBarBackground {}
        implicitHeight: bar.implicitHeight + track.height

        RowLayout {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 6
            ToolButton {
                id: backButton
                objectName: "backButton"
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/assets/icons/arrow_back.svg"
                icon.color: Material.foreground
                onClicked: flashcards.leave()
                transform: Scale {
                    origin.x: 20
                    xScale: backButton.mirrored ? -1 : 1
                }
            }
            Counter {
                objectName: "positionCounter"
                color: Qt.rgba(1, 1, 1, 0.2)
                textColor: "white"
                text: (flashcards.finishPage ? page.total : flashcards.currentPage + 1) + " / " + page.total
            }
            Counter {
                objectName: "passedCounter"
                color: "#C8E6C9"
                textColor: "#2E7D32"
                text: flashcards.passedCount
            }
            Counter {
                objectName: "unpassedCounter"
                color: "#FFE0B2"
                textColor: "#E65100"
                text: flashcards.unpassedCount
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "frontSideButton"
                focusPolicy: Qt.NoFocus
                icon.source: "qrc:/assets/icons/swap_vert.svg"
                icon.color: Material.foreground
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Switch front side")
                onClicked: flashcards.changeLayoutMeaning()
            }
            ToolButton {
                objectName: "undoButton"
                focusPolicy: Qt.NoFocus
                enabled: flashcards.canUndo
                icon.source: "qrc:/assets/icons/undo.svg"
                icon.color: Material.foreground
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Undo last answer")
                onClicked: flashcards.undoLastAnswer()
                // The arrow turns back in the reading direction.
                transform: Scale {
                    origin.x: 20
                    xScale: page.mirrored ? -1 : 1
                }
            }
            ToolButton {
                objectName: "restartButton"
                focusPolicy: Qt.NoFocus
                // A review keeps its answers on the server: no reset there.
                visible: !flashcards.review
                icon.source: "qrc:/assets/icons/replay.svg"
                icon.color: Material.foreground
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Restart")
                onClicked: flashcards.resetFlashcard()
            }
        }

        Rectangle {
            id: track
            objectName: "progressBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: bar.bottom
            height: 5
            color: Qt.rgba(1, 1, 1, 0.25)
            Rectangle {
                objectName: "progressFill"
                height: parent.height
                anchors.left: parent.left // the right edge in a right-to-left layout
                width: parent.width * Math.max(0, Math.min(1, flashcards.progress))
                color: ColorHelper.calcColor(flashcards.progress)
            }
        }
    }

    // The cards, then the result page; 500 ms turns, a bounce after "I dont know".
    PagedView {
        id: cards
        objectName: "cardPages"
        model: page.total + 1
        onShownPageChanged: flashcards.currentPage = shownPage
        onMovementEnded: flashcards.updateProgress()
        onTurned: flashcards.scrollEnded()

        delegate: Loader {
            required property int index
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: cards.width
            height: cards.height
            sourceComponent: index < page.total ? cardPage : resultPage
            property int cardIndex: index
            LayoutMirroring.enabled: page.mirrored
            // qmllint enable unqualified
            LayoutMirroring.childrenInherit: true
        }
    }

    Component {
        id: cardPage
        Item {
            id: cardColumn
            // The page's slot, from the Loader it is made in (qmllint sees an Item).
            // qmllint disable type
            readonly property int cardIndex: parent ? parent.cardIndex : 0
            // qmllint enable type
            // The card's word, read again whenever its row changes.
            readonly property var card: cardRow.record
            ListRow {
                id: cardRow
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                model: flashcards.words
                row: cardColumn.cardIndex
            }
            readonly property bool shown: cardIndex === flashcards.currentPage
            readonly property real cardHeight: (height - 30) / 2

            // The word: tools, the picture when asked for, the text. The front
            // side is the top card.
            Pane {
                objectName: "wordCard"
                x: 10
                y: flashcards.frontMeaning ? cardColumn.cardHeight + 20 : 10
                // qmllint enable unqualified
                width: cardColumn.width - 20
                height: cardColumn.cardHeight
                Material.elevation: 3
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 4
                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 0
                        ToolButton {
                            objectName: "editCardButton"
                            focusPolicy: Qt.NoFocus
                            icon.source: "qrc:/assets/icons/edit.svg"
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Edit")
                            // Outer ids read from inside a component (see .qmllint.ini).
                            // qmllint disable unqualified
                            onClicked: wordDialog.openFor(cardColumn.card, false)
                            // qmllint enable unqualified
                        }
                        ToolButton {
                            objectName: "pronounceButton"
                            focusPolicy: Qt.NoFocus
                            icon.source: "qrc:/assets/icons/volume_up.svg"
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Pronounce")
                            onClicked: PlaySound.play(cardColumn.card.word, "en")
                        }
                        ToolButton {
                            objectName: "dictionaryButton"
                            focusPolicy: Qt.NoFocus
                            icon.source: "qrc:/assets/icons/book.svg"
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Dictionary")
                            // Outer ids read from inside a component (see .qmllint.ini).
                            // qmllint disable unqualified
                            onClicked: dictionaryDialog.showDialog(cardColumn.card.word)
                        }
                        ToolButton {
                            objectName: "aiDictionaryButton"
                            focusPolicy: Qt.NoFocus
                            icon.source: "qrc:/assets/icons/auto_awesome.svg"
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("AI Dictionary")
                            onClicked: aiDictionaryDialog.showDialog(cardColumn.card.word, flashcards.from,
                                                                     flashcards.to)
                        }
                        ToolButton {
                            objectName: "pictureButton"
                            focusPolicy: Qt.NoFocus
                            visible: cardColumn.card !== null && cardColumn.card.image !== ""
                            icon.source: "qrc:/assets/icons/photo.svg"
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Picture")
                            onClicked: flashcards.showImage = !flashcards.showImage
                        }
                    }
                    Image {
                        objectName: "cardPicture"
                        visible: cardColumn.shown && flashcards.showImage
                            // qmllint enable unqualified
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredHeight: 1
                        source: visible ? cardColumn.card.image : ""
                        fillMode: Image.PreserveAspectCrop
                        // Drawn at the size shown, so that pictures stay sharp.
                        sourceSize.width: width
                        sourceSize.height: height
                        asynchronous: true
                    }
                    Label {
                        objectName: "wordText"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredHeight: 1
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        text: !cardColumn.card ? "" : !flashcards.frontMeaning ? cardColumn.card.word
                                                                               : (cardColumn.shown ? flashcards.answerText : "?")
                        // qmllint enable unqualified
                        font.pixelSize: 24
                        font.bold: true
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }

            // The meaning.
            Pane {
                objectName: "meaningCard"
                x: 10
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                y: flashcards.frontMeaning ? 10 : cardColumn.cardHeight + 20
                width: cardColumn.width - 20
                height: cardColumn.cardHeight
                Material.elevation: 3
                Label {
                    objectName: "meaningText"
                    anchors.fill: parent
                    text: !cardColumn.card ? "" : flashcards.frontMeaning ? cardColumn.card.meaning
                                                                          : (cardColumn.shown ? flashcards.answerText : "?")
                // qmllint enable unqualified
                    font.pixelSize: 24
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    Component {
        id: resultPage
        Pane {
            objectName: "resultPage"
            background: null
            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 12
                Label {
                    text: qsTr("Result")
                    font.pixelSize: 20
                }
                RowLayout {
                    spacing: 8
                    IconImage {
                        source: "qrc:/assets/icons/check.svg"
                        color: "#4CAF50"
                        sourceSize.width: 24
                        sourceSize.height: 24
                    }
                    Label {
                        objectName: "passedCount"
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        text: qsTr("Passed Count") + ": " + flashcards.passedCount
                        // qmllint enable unqualified
                        font.pixelSize: 20
                    }
                }
                RowLayout {
                    spacing: 8
                    IconImage {
                        source: "qrc:/assets/icons/close.svg"
                        color: "#F44336"
                        sourceSize.width: 24
                        sourceSize.height: 24
                    }
                    Label {
                        objectName: "unpassedCount"
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        text: qsTr("Unpassed Count") + ": " + flashcards.unpassedCount
                        // qmllint enable unqualified
                        font.pixelSize: 20
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    height: 1
                    color: Material.dividerColor
                }
                Flow {
                    Layout.fillWidth: true
                    layoutDirection: Qt.RightToLeft // mirrored in right-to-left languages
                    spacing: 8
                    Chip {
                        objectName: "closeChip"
                        text: qsTr("Close")
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        onClicked: flashcards.leave()
                    }
                    Chip {
                        objectName: "repeatUnpassedChip"
                        visible: flashcards.unpassedCount > 0
                        text: qsTr("Repeat Unpassed")
                        onClicked: flashcards.resetUnpassed()
                    }
                    Chip {
                        objectName: "repeatAllChip"
                        text: qsTr("Repeat All")
                        onClicked: flashcards.resetFlashcard()
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }

    // "I dont know", "Show", "I know"; on the result page: repeat the
    // unpassed cards, repeat all, back to the words.
    footer: ToolBar {
        objectName: "answerBar"
        Material.background: page.Material.dialogColor
        background: ToolBarBackground { shadowAbove: true }
        implicitHeight: 72
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            AnswerButton {
                id: dontKnowButton
                objectName: "dontKnowButton"
                visible: !flashcards.finishPage || flashcards.unpassedCount > 0
                text: qsTr("I dont know")
                icon.source: flashcards.finishPage ? "qrc:/assets/icons/signpost.svg" : "qrc:/assets/icons/close.svg"
                tint: flashcards.finishPage ? Material.foreground : "#F44336"
                iconSize: flashcards.finishPage ? 35 : 45
                onClicked: flashcards.finishPage ? flashcards.resetUnpassed() : flashcards.nextWord(false)
            }
            AnswerButton {
                id: showButton
                objectName: "showButton"
                text: qsTr("Show")
                icon.source: flashcards.finishPage ? "qrc:/assets/icons/replay.svg"
                                                   : flashcards.answerText === "?" ? "qrc:/assets/icons/visibility.svg"
                                                                                   : "qrc:/assets/icons/visibility_off.svg"
                tint: "#9E9E9E"
                onClicked: flashcards.finishPage ? flashcards.resetFlashcard() : flashcards.setShowMeaning()
            }
            AnswerButton {
                id: knowButton
                objectName: "knowButton"
                text: qsTr("I know")
                icon.source: flashcards.finishPage ? "qrc:/assets/icons/arrow_forward.svg" : "qrc:/assets/icons/check.svg"
                tint: flashcards.finishPage ? Material.foreground : "#4CAF50"
                iconSize: flashcards.finishPage ? 35 : 45
                onClicked: flashcards.finishPage ? flashcards.leave() : flashcards.nextWord(true)
            }
        }
    }

    WordDialog {
        id: wordDialog
        controller: flashcards
        photosController: photoSearch
    }
    DictionaryDialog {
        id: dictionaryDialog
    }
    AiDictionaryDialog {
        id: aiDictionaryDialog
    }
    ShortcutsDialog {
        id: shortcutsDialog
    }
}
