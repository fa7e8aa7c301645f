import QtQuick
import QtQuick.Controls
import Vocaby

// A modal dialog centred in the window, at most maxWidth wide and no taller
// than the window, with a margin of 16; the back key closes it like a route.
Dialog {
    id: dialog

    property real maxWidth: 700

    parent: Overlay.overlay
    modal: true
    Overlay.modal: Scrim {}
    width: Math.min(maxWidth, (parent ? parent.width : maxWidth) - 32)
    // No taller than the window: a long content scrolls inside.
    height: parent ? Math.min(implicitHeight, parent.height - 32) : implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(16, (parent.height - height) / 2) : 0
    closePolicy: Popup.CloseOnEscape

    onOpened: Navigator.popupOpened(dialog)
    onClosed: Navigator.popupClosed(dialog)
}
