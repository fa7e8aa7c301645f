import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// "AI Content": the study text the server wrote about the set, selectable
// and scrollable, in its own direction, with read aloud, share and close.
AppDialog {
    id: dialog
    objectName: "aiContentDialog"

    required property WordsController controller
    property string answer
    property bool rtl: false

    function showContent(text, rightToLeft) {
        answer = text
        rtl = rightToLeft
        open()
    }

    title: qsTr("AI Content")
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 32)

    contentItem: ScrollView {
        id: scroll
        implicitHeight: Math.min(text.implicitHeight, 480)
        clip: true
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn
        // The text runs in its own direction, whatever the interface's; the
        // scroll bar stays beside it on the right.
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        TextEdit {
            id: text
            objectName: "aiContentText"
            width: scroll.availableWidth - scroll.ScrollBar.vertical.width - 8
            text: dialog.answer
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 16
            color: Material.foreground
            selectionColor: Material.accent
            horizontalAlignment: dialog.rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
            textFormat: TextEdit.PlainText
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "aiContentSpeaker"
            icon.source: PlaySound.playing ? "qrc:/assets/icons/volume_off.svg" : "qrc:/assets/icons/volume_up.svg"
            onClicked: PlaySound.playing ? PlaySound.stop() : PlaySound.play(dialog.answer, "en")
        }
        ToolButton {
            objectName: "aiContentShare"
            icon.source: "qrc:/assets/icons/share.svg"
            onClicked: dialog.controller.shareText(dialog.answer)
        }
        Button {
            objectName: "aiContentClose"
            Layout.rightMargin: 16
            text: qsTr("Close")
            flat: true
            onClicked: dialog.close()
        }
    }
}
