import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The home screen: the folder strip and the user's sets (or one folder's),
// sorted by the stored choice; a drawer with the user, logout, the ways to
// public sets, statistics and password change, and the learner's own data
// (export, deletion of the account).
AppPage {
    id: page
    objectName: "setsPage"

    readonly property alias controller: setsController
    readonly property bool inFolder: setsController.currentFolderId !== ""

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
                        drawer.close()
                        Navigator.push(modelData.route)
                    }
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

            SortMenuButton {
                Layout.alignment: Qt.AlignRight
                visible: setsController.sets.length > 0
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
                    required property var modelData
                    set: modelData
                    Layout.fillWidth: true
                    onOpened: setsController.openSet(set.id)
                    onEditRequested: setDialog.openFor(set)
                    onPublicRequested: setsController.setPublic(set.id)
                    onFolderRequested: folderDialog.openFor(set)
                }
            }

            ColumnLayout {
                objectName: "emptySets"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 48
                visible: !setsController.setsLoading && setsController.sets.length === 0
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
        Connections {
            target: searchView.item
            ignoreUnknownSignals: true
            function onClosed() { searchView.active = false }
        }
    }
}
