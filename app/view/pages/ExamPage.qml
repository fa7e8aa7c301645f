import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// An exam written by the server: a spinner while it is written, then one
// question per page (options, yes or no, or a single arrow), a second of
// feedback after each answer, and the score with the wrong answers.
AppPage {
    id: page
    objectName: "examPage"

    readonly property alias controller: exam

    // The keys of StudyKeys: 1 to 4 pick an option, Y and N answer yes or no,
    // Esc leaves, F1 lists the keys.
    keyContext: "exam"
    keyActions: ["option1", "option2", "option3", "option4", "yes", "no", "leave", "help"]
    onKeyAction: action => {
        if (action === "leave")
            return exam.backToWords()
        if (action === "help")
            return shortcutsDialog.open()
        const question = pages.itemAtIndex(exam.currentIndex)
        if (exam.loading || exam.feedbackShown || !question)
            return
        const kind = question.modelData.kind
        if (kind === "true_false" && (action === "yes" || action === "no"))
            exam.nextQuestion(question.index, action === "yes" ? "Yes" : "No")
        const number = action.startsWith("option") ? Number(action.slice(6)) : 0
        if (kind === "multiple_choice" && number >= 1 && number <= question.options.length)
            exam.nextQuestion(question.index, question.options[number - 1])
    }

    ExamController {
        id: exam
        onScrollRequested: index => pages.turnTo(index, false)
        onResultRequested: resultDialog.open()
    }

    header: ToolBar {
        Material.foreground: "white"
        background: ToolBarBackground {}
        implicitHeight: 56 + (exam.loading ? 0 : 4)
        ToolButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: exam.loading ? 0 : -2
            icon.source: "qrc:/assets/icons/arrow_back.svg"
            icon.color: Material.foreground
            onClicked: exam.backToWords()
            transform: Scale {
                origin.x: 20
                xScale: backButton.mirrored ? -1 : 1
            }
        }
        Label {
            objectName: "examPosition"
            visible: !exam.loading
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -2
            text: (exam.currentIndex === exam.count ? exam.count : exam.currentIndex + 1) + " / " + exam.count
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Rectangle {
            objectName: "progressBar"
            visible: !exam.loading
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 4
            color: Qt.rgba(1, 1, 1, 0.25)
            Rectangle {
                height: parent.height
                anchors.left: parent.left // the right edge in a right-to-left layout
                width: parent.width * Math.max(0, Math.min(1, exam.progress))
                color: ColorHelper.calcColor(exam.progress)
            }
        }
    }

    BusyIndicator {
        objectName: "examLoading"
        anchors.centerIn: parent
        running: exam.loading
        visible: running
    }

    PagedView {
        id: pages
        objectName: "questionPages"
        visible: !exam.loading
        model: exam.questions
        onShownPageChanged: exam.currentIndex = shownPage
        onMovementEnded: exam.updateProgress()
        onTurned: exam.updateProgress()

        delegate: Pane {
            id: questionPage
            required property var modelData
            required property int index
            objectName: "question_" + index
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            width: pages.width
            height: pages.height
            padding: 16
            background: null
            LayoutMirroring.enabled: page.mirrored
            // qmllint enable unqualified
            LayoutMirroring.childrenInherit: true

            // A new order of the options every time the page is built.
            readonly property var options: {
                const list = modelData.options.slice()
                for (let i = list.length - 1; i > 0; --i) {
                    const j = Math.floor(Math.random() * (i + 1))
                    const kept = list[i]
                    list[i] = list[j]
                    list[j] = kept
                }
                return list
            }
            readonly property bool asks: modelData.kind === "multiple_choice" || modelData.kind === "true_false"

            ColumnLayout {
                anchors.fill: parent
                visible: questionPage.asks
                spacing: 8
                Label {
                    objectName: "questionText"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: questionPage.modelData.question
                    font.pixelSize: 22
                    font.bold: true
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Repeater {
                    model: questionPage.modelData.kind === "multiple_choice" ? questionPage.options : []
                    Button {
                        required property string modelData
                        required property int index
                        objectName: "option_" + index
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        font.pixelSize: 18
                        font.capitalization: Font.MixedCase
                        // The arrow points at the text in either direction.
                        icon.source: mirrored ? "qrc:/assets/icons/arrow_back.svg" : "qrc:/assets/icons/arrow_forward.svg"
                        // A word of the set, as written (never looked up).
                        text: modelData
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        onClicked: exam.nextQuestion(questionPage.index, modelData)
                        // qmllint enable unqualified
                    }
                }
                RowLayout {
                    visible: questionPage.modelData.kind === "true_false"
                    Layout.fillWidth: true
                    Layout.topMargin: 32
                    spacing: 12
                    // The cross on the left and the check on the right, in
                    // every language.
                    LayoutMirroring.enabled: false
                    Button {
                        objectName: "noButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 50
                        icon.source: "qrc:/assets/icons/close.svg"
                        icon.color: "#F44336"
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        onClicked: exam.nextQuestion(questionPage.index, "No")
                    }
                    Button {
                        objectName: "yesButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 50
                        icon.source: "qrc:/assets/icons/check.svg"
                        icon.color: "#4CAF50"
                        onClicked: exam.nextQuestion(questionPage.index, "Yes")
                        // qmllint enable unqualified
                    }
                }
            }
            // A kind of question that cannot be shown counts as answered.
            RoundButton {
                objectName: "skipButton"
                visible: !questionPage.asks
                anchors.centerIn: parent
                width: 120
                height: 120
                icon.source: "qrc:/assets/icons/arrow_forward.svg"
                icon.width: 100
                icon.height: 100
                // Outer ids read from inside a component (see .qmllint.ini).
                // qmllint disable unqualified
                onClicked: exam.nextQuestion(questionPage.index, questionPage.modelData.answer)
                // qmllint enable unqualified
            }
        }
    }

    // A second of feedback after each answer; it takes no input.
    Popup {
        objectName: "examFeedback"
        parent: Overlay.overlay
        anchors.centerIn: parent
        visible: exam.feedbackShown
        modal: true
        dim: true
        Overlay.modal: Scrim {}
        closePolicy: Popup.NoAutoClose
        width: 200
        padding: 16
        contentItem: ColumnLayout {
            spacing: 16
            IconImage {
                Layout.alignment: Qt.AlignHCenter
                source: exam.feedbackCorrect ? "qrc:/assets/icons/check_circle.svg" : "qrc:/assets/icons/cancel.svg"
                color: exam.feedbackCorrect ? "#4CAF50" : "#F44336"
                sourceSize.width: 100
                sourceSize.height: 100
            }
            Label {
                objectName: "feedbackAnswer"
                Layout.fillWidth: true
                text: exam.feedbackAnswer
                font.pixelSize: 20
                color: exam.feedbackCorrect ? "#4CAF50" : "#F44336"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    ShortcutsDialog {
        id: shortcutsDialog
    }

    // The score and the questions answered wrongly; closing it ends the exam.
    Dialog {
        id: resultDialog
        objectName: "examResult"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(500, page.width - 32)
        height: Math.min(implicitHeight, page.height - 32)
        modal: true
        Overlay.modal: Scrim {}
        closePolicy: Popup.CloseOnEscape
        onOpened: Navigator.popupOpened(resultDialog)
        onClosed: {
            Navigator.popupClosed(resultDialog)
            exam.finish()
        }
        contentItem: Flickable {
            implicitHeight: result.implicitHeight
            contentHeight: result.implicitHeight
            clip: true
            ColumnLayout {
                id: result
                width: parent.width
                spacing: 8
                IconImage {
                    Layout.alignment: Qt.AlignHCenter
                    source: exam.score >= 75 ? "qrc:/assets/icons/mood.svg" : "qrc:/assets/icons/cancel.svg"
                    color: exam.score >= 75 ? "#4CAF50" : "#F44336"
                    sourceSize.width: 100
                    sourceSize.height: 100
                }
                Label {
                    objectName: "examScore"
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    text: exam.roundedScore + "%"
                    font.pixelSize: 20
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                }
                Repeater {
                    model: exam.countCorrect === exam.count ? [] : exam.wrongAnswers
                    ColumnLayout {
                        id: wrongAnswer
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 2
                        Rectangle {
                            Layout.fillWidth: true
                            height: 1
                            color: Material.dividerColor
                        }
                        // Both lines start on the layout's side, whatever
                        // the direction of the set's words.
                        Label {
                            Layout.fillWidth: true
                            text: wrongAnswer.modelData.question
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                        Label {
                            Layout.fillWidth: true
                            text: wrongAnswer.modelData.answer
                            font.pixelSize: 14
                            opacity: 0.7
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "examResultClose"
                text: qsTr("Close")
                flat: true
                onClicked: resultDialog.close()
            }
        }
    }
}
