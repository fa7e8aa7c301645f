import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The home screen: the folder strip and the user's sets (or one folder's),
// sorted by the stored choice; a drawer with the user, logout, the ways to
// public sets, statistics and password change, the keyboard shortcuts and
// review settings, and the learner's own data (export, deletion of the
// account).
AppPage {
    id: page
    objectName: "setsPage"

    readonly property alias controller: setsController
    readonly property bool inFolder: setsController.currentFolderId !== ""

    // Ctrl+N adds a set, Ctrl+F searches, F1 lists the keys (StudyKeys).
    keyContext: "screen"
    keyActions: ["add", "search", "help"]
    onKeyAction: action => {
        if (action === "add")
            setDialog.openFor(null)
        else if (action === "search")
            searchView.active = true
        else
            shortcutsDialog.open()
    }

    SetsController {
        id: setsController
    }
    FoldersDialogController {
        id: folderSelection
    }
    PhotosController {
        id: photoSearch
    }
    AccountDataController {
        id: accountData
    }

    header: ToolBar {
        Material.foreground: "white"
        background: ToolBarBackground {}
        RowLayout {
            anchors.fill: parent
            spacing: 0
            ToolButton {
                id: leading
                objectName: page.inFolder ? "backButton" : "drawerButton"
                icon.source: page.inFolder ? "qrc:/assets/icons/arrow_back.svg" : "qrc:/assets/icons/menu.svg"
                icon.color: Material.foreground
                onClicked: page.inFolder ? setsController.leaveFolder() : drawer.open()
                transform: Scale {
                    origin.x: 20
                    xScale: page.inFolder && leading.mirrored ? -1 : 1
                }
            }
            Label {
                objectName: "setsTitle"
                Layout.fillWidth: true
                text: Tr.language, setsController.title
                elide: Label.ElideRight
                font.pixelSize: 20
                font.weight: Font.Medium
                leftPadding: 4
                horizontalAlignment: Qt.AlignLeft
            }
            ToolButton {
                objectName: "searchButton"
                icon.source: "qrc:/assets/icons/search.svg"
                icon.color: Material.foreground
                onClicked: searchView.active = true
            }
            LanguageMenuButton {}
            ThemeButton {}
            ToolButton {
                objectName: "addSetButton"
                icon.source: "qrc:/assets/icons/add.svg"
                icon.color: Material.foreground
                onClicked: setDialog.openFor(null)
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "setsDrawer"
        // Over the whole window, not only the page's own area.
        parent: page.Overlay.overlay
        height: parent ? parent.height : 0
        width: Math.min(300, page.width * 0.8)
        edge: page.mirrored ? Qt.RightEdge : Qt.LeftEdge
        Overlay.modal: Scrim {}
        onOpened: Navigator.popupOpened(drawer)
        onClosed: Navigator.popupClosed(drawer)

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 150
                color: AppTheme.accent
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        RoundedImage {
                            Layout.preferredWidth: 40
                            Layout.preferredHeight: 40
                            radius: 20
                            source: drawer.opened || drawer.visible ? setsController.userPhoto() : ""
                            Rectangle {
                                anchors.fill: parent
                                radius: 20
                                color: "#33ffffff"
                                visible: parent.source === ""
                                // Without a photo: the first letter of the name.
                                Label {
                                    anchors.centerIn: parent
                                    text: drawer.visible ? setsController.userName().charAt(0).toUpperCase() : ""
                                    color: "white"
                                    font.pixelSize: 18
                                    font.weight: Font.Medium
                                }
                            }
                        }
                        Item { Layout.fillWidth: true }
                        ToolButton {
                            objectName: "logoutButton"
                            icon.source: "qrc:/assets/icons/logout.svg"
                            icon.color: "white"
                            onClicked: setsController.confirmLogout()
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Label {
                        objectName: "drawerName"
                        text: drawer.visible ? (Tr.language, setsController.userName()) : ""
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.Medium
                    }
                    Label {
                        objectName: "drawerEmail"
                        text: drawer.visible ? setsController.userEmail() : ""
                        color: "white"
                        font.pixelSize: 12
                    }
                }
            }
            Repeater {
                model: [
                    { key: "public_sets", label: "Public Word Set's", icon: "public", route: "/public_sets" },
                    { key: "statistics", label: "Statistics", icon: "bar_chart", route: "/statistics" },
                    { key: "change_password", label: "Change Password", icon: "private", route: "/change_password" }
                ]
                delegate: ItemDelegate {
                    required property var modelData
                    objectName: "drawer_" + modelData.key
                    Layout.fillWidth: true
                    text: qsTr(modelData.label)
                    icon.source: "qrc:/assets/icons/" + modelData.icon + ".svg"
                    onClicked: {
                        // Outer ids read from inside a component (see .qmllint.ini).
                        // qmllint disable unqualified
                        drawer.close()
                        // qmllint enable unqualified
                        Navigator.push(modelData.route)
                    }
                }
            }
            ItemDelegate {
                objectName: "drawer_shortcuts"
                Layout.fillWidth: true
                text: qsTr("Keyboard shortcuts")
                icon.source: "qrc:/assets/icons/keyboard.svg"
                onClicked: {
                    drawer.close()
                    shortcutsDialog.open()
                }
            }
            ItemDelegate {
                objectName: "drawer_review_settings"
                Layout.fillWidth: true
                text: qsTr("Review settings")
                icon.source: "qrc:/assets/icons/tune.svg"
                onClicked: {
                    drawer.close()
                    reviewSettingsDialog.open()
                }
            }
            MenuSeparator { Layout.fillWidth: true }
            ItemDelegate {
                objectName: "drawer_export_data"
                Layout.fillWidth: true
                text: qsTr("Export my data")
                icon.source: "qrc:/assets/icons/save.svg"
                enabled: !accountData.busy
                onClicked: {
                    drawer.close()
                    accountData.exportData()
                }
            }
            ItemDelegate {
                objectName: "drawer_delete_account"
                Layout.fillWidth: true
                text: qsTr("Delete my account")
                icon.source: "qrc:/assets/icons/delete_outline.svg"
                onClicked: {
                    drawer.close()
                    deleteAccountDialog.open()
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(600, body.width - 24)
            x: (body.width - width) / 2
            y: 8
            spacing: 8

            FolderStrip {
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                controller: setsController
                onAddRequested: folderEditDialog.openFor(null)
                onEditRequested: folder => folderEditDialog.openFor(folder)
            }

            // Today's review over all sets: how many words, and the way in.
            Pane {
                objectName: "dueStrip"
                Layout.fillWidth: true
                visible: !page.inFolder && setsController.sets.count > 0 && setsController.dueToday >= 0
                padding: 8
                leftPadding: 12
                rightPadding: 8
                Material.elevation: 1
                Material.background: ThemeHelper.dark ? "#2B2930" : "white"
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    IconImage {
                        source: "qrc:/assets/icons/today.svg"
                        sourceSize.width: 24
                        sourceSize.height: 24
                        color: ThemeHelper.dark ? "#D0BCFF" : AppTheme.accent
                    }
                    Label {
                        objectName: "dueTotal"
                        Layout.fillWidth: true
                        text: setsController.dueToday > 0
                              ? (Tr.language, Tr.trParams("Due today: @count", { count: String(setsController.dueToday) }))
                              : qsTr("Nothing to review today")
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }
                    Button {
                        objectName: "reviewAllButton"
                        visible: setsController.dueToday > 0
                        flat: true
                        text: qsTr("Review")
                        onClicked: setsController.reviewAll()
                    }
                }
            }

            SortMenuButton {
                Layout.alignment: Qt.AlignRight
                visible: setsController.sets.count > 0
                sortBy: setsController.sortBy
                reverse: setsController.reverse
                onChosen: key => setsController.sortTo(key)
            }

            Repeater {
                model: setsController.setsLoading ? 5 : 0
                ListPlaceholder {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 64
                }
            }

            Repeater {
                objectName: "setList"
                model: setsController.setsLoading ? [] : setsController.sets
                delegate: SetRow {
                    id: setRow
                    // Outer ids read from inside a component (see .qmllint.ini).
                    // qmllint disable unqualified
                    dueToday: setsController.dueBySet[setRow.setId] || 0
                    Layout.fillWidth: true
                    onOpened: setsController.openSet(setRow.setId)
                    onEditRequested: setDialog.openFor(setRow.record)
                    onPublicRequested: setsController.setPublic(setRow.setId)
                    onFolderRequested: folderDialog.openFor(setRow.record)
                    onReviewRequested: setsController.reviewSet(setRow.setId)
                    // qmllint enable unqualified
                }
            }

            ColumnLayout {
                objectName: "emptySets"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 48
                visible: !setsController.setsLoading && setsController.sets.count === 0
                spacing: 16
                EmptyListNotice { Layout.alignment: Qt.AlignHCenter }
                RoundButton {
                    objectName: "emptyAddSetButton"
                    Layout.alignment: Qt.AlignHCenter
                    icon.source: "qrc:/assets/icons/add.svg"
                    highlighted: true
                    Material.accent: AppTheme.accent // the white icon needs the dark accent
                    onClicked: setDialog.openFor(null)
                }
            }
        }
    }

    SetDialog {
        id: setDialog
        controller: setsController
    }
    FolderEditDialog {
        id: folderEditDialog
        controller: setsController
        photosController: photoSearch
    }
    FolderDialog {
        id: folderDialog
        controller: setsController
        selection: folderSelection
    }
    DeleteAccountDialog {
        id: deleteAccountDialog
        controller: accountData
    }
    ShortcutsDialog {
        id: shortcutsDialog
    }
    ReviewSettingsDialog {
        id: reviewSettingsDialog
        // A new cap changes what today's review brings.
        onSaved: setsController.fetchDue()
    }

    // The word search over the whole window (this page's top bar included),
    // hidden while a screen opened from it lies on top of this one.
    Loader {
        id: searchView
        active: false
        parent: page.Window.contentItem
        anchors.fill: parent
        z: 10
        visible: page.StackView.status === StackView.Active
        source: active ? Navigator.pageUrl("SearchBarScreen") : ""
        onStatusChanged: if (status === Loader.Error) active = false
        // The keys come back to the page once the search is closed.
        onActiveChanged: if (!active) page.forceActiveFocus()
        Connections {
            target: searchView.item
            ignoreUnknownSignals: true
            function onClosed() { searchView.active = false }
        }
    }
}
