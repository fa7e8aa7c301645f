import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vocaby

// The window shell: the page stack and the message bar layer.
ApplicationWindow {
    id: window

    title: "Vocaby"
    width: 1024
    height: 720
    minimumWidth: 380
    minimumHeight: 560

    Material.theme: ThemeHelper.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.accent
    // Text buttons, fields and switches take the accent: on the dark theme
    // its light tone (as Material 3 dark schemes do), or they would be
    // purple on grey and hard to read.
    Material.accent: ThemeHelper.dark ? "#D0BCFF" : AppTheme.accent

    LayoutMirroring.enabled: LanguageHelper.rtl
    LayoutMirroring.childrenInherit: true

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        focus: true
        Keys.onBackPressed: Navigator.back()
    }

    Connections {
        target: Navigator

        function onPushPage(pageUrl, routeId, instant) {
            stack.push(pageUrl, { routeId: routeId },
                       instant ? StackView.Immediate : StackView.PushTransition)
        }
        function onReplacePage(pageUrl, routeId, instant) {
            stack.replace(stack.currentItem, pageUrl, { routeId: routeId },
                          instant ? StackView.Immediate : StackView.ReplaceTransition)
        }
        function onReplaceAllPages(pageUrl, routeId, instant) {
            stack.clear(StackView.Immediate)
            stack.push(pageUrl, { routeId: routeId },
                       instant ? StackView.Immediate : StackView.PushTransition)
        }
        function onPopPage() {
            stack.pop()
        }
        function onClosePopup(popup) {
            popup.close()
        }
    }

    // A file dropped on the window: its words go into the set on screen.
    DropArea {
        objectName: "fileDropArea"
        anchors.fill: parent
        onEntered: drag => drag.accepted = drag.hasUrls
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            const page = stack.currentItem
            if (page && typeof page.importFile === "function")
                page.importFile(drop.urls[0])
            else
                SnackbarHelper.show(Tr.tr("import.drop.noSet"), Tr.tr("Import"))
            drop.accept(Qt.CopyAction)
        }
    }

    Shortcut {
        // Qt 6.4's types leave StandardKey out, so the linter does not know it.
        // qmllint disable unqualified
        sequences: [StandardKey.Back, "Alt+Left"]
        // qmllint enable unqualified
        onActivated: Navigator.back()
    }

    SnackbarOverlay {
        anchors.fill: parent
        z: 1000
    }
}
