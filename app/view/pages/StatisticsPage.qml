import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The learner's totals and the daily chart of memorised and failed words.
AppPage {
    id: page
    objectName: "statisticsPage"

    StatisticsController {
        id: controller
    }

    header: AppToolBar {
        title: qsTr("Statistics")
        showBack: true
        backAction: function() { Navigator.replaceAll("/sets") }
    }

    BusyIndicator {
        objectName: "statisticsLoading"
        anchors.centerIn: parent
        running: controller.loading
        visible: running
    }

    // After a failed request: what happened and a way to try again.
    ColumnLayout {
        objectName: "statisticsFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !controller.loading && controller.failed
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: qsTr("Could not load the statistics.")
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            Material.accent: AppTheme.accent // the white icon needs the dark accent
            text: qsTr("Retry")
            onClicked: controller.fetchStatistics()
        }
    }

    ScrollView {
        id: scroll
        objectName: "statisticsContent"
        anchors.fill: parent
        visible: !controller.loading && controller.hasStatistics
        contentWidth: availableWidth

        ColumnLayout {
            x: 16
            width: scroll.availableWidth - 32
            spacing: 0

            Item { Layout.preferredHeight: 16 }

            StatisticsChart {
                Layout.fillWidth: true
                Layout.preferredHeight: 300
                days: controller.days
                maxY: controller.maxY
            }

            Item { Layout.preferredHeight: 40 }

            RowLayout {
                objectName: "legend"
                Layout.fillWidth: true
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Failed Words")
                    color: "#F44336"
                }
                Label {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Memorized Words")
                    color: "#2196F3"
                }
            }

            Item { Layout.preferredHeight: 20 }

            // The streaks and the true retention, then a year of study days.
            Pane {
                objectName: "studyHistory"
                Layout.fillWidth: true
                visible: controller.hasHistory
                Material.elevation: 2
                Material.background: ThemeHelper.dark ? "#2B2930" : "white"
                padding: 12

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: [
                                { key: "currentStreak", label: qsTr("Current streak (days)"), value: String(controller.currentStreak) },
                                { key: "longestStreak", label: qsTr("Longest streak (days)"), value: String(controller.longestStreak) },
                                { key: "retention", label: Tr.trParams("True retention (@days days)", { days: String(controller.retentionDays) }),
                                  value: controller.retentionText }
                            ]
                            ColumnLayout {
                                id: historyItem
                                required property var modelData
                                objectName: historyItem.modelData.key
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: 2
                                Label {
                                    objectName: "historyValue"
                                    Layout.fillWidth: true
                                    text: historyItem.modelData.value
                                    font.pixelSize: 26
                                    font.bold: true
                                    color: ThemeHelper.dark ? "#D0BCFF" : AppTheme.accent
                                    horizontalAlignment: Text.AlignHCenter
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: historyItem.modelData.label
                                    font.pixelSize: 12
                                    opacity: 0.75
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignHCenter
                                }
                            }
                        }
                    }
                    Label {
                        objectName: "retentionDetail"
                        Layout.fillWidth: true
                        text: controller.reviews > 0
                              ? (Tr.language, Tr.trParams("@passed of @reviews due reviews answered “I know”",
                                                          { passed: String(controller.reviewsPassed),
                                                            reviews: String(controller.reviews) }))
                              : qsTr("No due reviews yet")
                        font.pixelSize: 12
                        opacity: 0.75
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Label {
                        text: qsTr("Study calendar")
                        font.pixelSize: 15
                        font.weight: Font.Medium
                    }
                    StudyCalendarView {
                        objectName: "studyCalendar"
                        Layout.fillWidth: true
                        cells: controller.calendarCells
                        months: controller.calendarMonths
                        weekdays: controller.weekdays
                        columns: controller.calendarColumns
                    }
                }
            }

            Item { Layout.preferredHeight: 20 }

            Pane {
                objectName: "totals"
                Layout.fillWidth: true
                Material.elevation: 2
                Material.background: ThemeHelper.dark ? "#2B2930" : "white"
                padding: 8

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Repeater {
                        // The totals are 64-bit integers, which Qt 6.4's linter cannot
                        // name (QML reads them as numbers).
                        // qmllint disable type
                        model: [
                            { label: qsTr("Total Sets"), value: controller.data.totalSets },
                            { label: qsTr("Total Words"), value: controller.data.totalWords },
                            { label: qsTr("Total Flashcards"), value: controller.data.totalFlash },
                            { label: qsTr("Total Flashcards Success"), value: controller.data.totalFlashSuccess },
                            { label: qsTr("Total Flashcards Failed"), value: controller.data.totalFlashFail },
                            { label: qsTr("Total Folders"), value: controller.data.totalFolders }
                        ]
                        // qmllint enable type

                        RowLayout {
                            id: totalRow
                            required property var modelData
                            required property int index
                            objectName: "total" + index
                            Layout.fillWidth: true
                            Layout.preferredHeight: 48
                            spacing: 12

                            Label {
                                Layout.fillWidth: true
                                Layout.leftMargin: 8
                                text: totalRow.modelData.label
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignLeft
                                font.pixelSize: 15
                            }
                            Label {
                                objectName: "totalValue"
                                Layout.rightMargin: 8
                                text: totalRow.modelData.value
                                font.pixelSize: 15
                                font.bold: true
                            }
                        }
                    }
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }
}
