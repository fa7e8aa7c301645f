import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Vocaby

// Draws the message bar that SnackbarHelper holds, sliding in at the top or
// the bottom of the window.
Item {
    id: overlay

    readonly property var snack: SnackbarHelper.current
    readonly property bool shown: snack !== null && snack.shown

    // Keep the last bar's contents while it slides out.
    property var shownSnack: null
    onSnackChanged: if (snack) shownSnack = snack

    // The bar lives in a popup of its own, above every dialog: a bar that
    // answers a dialog (an AI Translator error, say) is seen and can be
    // closed while the dialog stays open.
    Popup {
        id: holder

        readonly property bool atTop: overlay.shownSnack ? overlay.shownSnack.top : false
        readonly property real restY: atTop ? 10 : overlay.height - height - 10
        readonly property real hiddenY: atTop ? -height - 10 : overlay.height + 10

        z: 100
        modal: false
        focus: false
        closePolicy: Popup.NoAutoClose
        padding: 0
        background: null
        visible: overlay.shownSnack !== null && (overlay.shown || slide.running)
        width: Math.min(600, overlay.width - 20)
        height: content.implicitHeight + 24
        x: (overlay.width - width) / 2
        y: overlay.shown ? restY : hiddenY
        enter: null
        exit: null

        Behavior on y {
            NumberAnimation { id: slide; duration: overlay.shownSnack ? overlay.shownSnack.slideMilliseconds : 200; easing.type: Easing.OutCubic }
        }

        contentItem: Rectangle {
            id: bar
            objectName: "snackbar"
            radius: 8
            color: overlay.shownSnack ? overlay.shownSnack.backgroundColor : "transparent"

            RowLayout {
                id: content
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12

                Item {
                    visible: overlay.shownSnack !== null && overlay.shownSnack.imageUrl !== ""
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30

                    Image {
                        id: picture
                        anchors.fill: parent
                        source: parent.visible ? overlay.shownSnack.imageUrl : ""
                        fillMode: Image.PreserveAspectCrop
                        visible: false
                    }
                    OpacityMask {
                        anchors.fill: picture
                        source: picture
                        maskSource: Rectangle { width: 30; height: 30; radius: 15 }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "snackbarTitle"
                        Layout.fillWidth: true
                        text: overlay.shownSnack ? overlay.shownSnack.title : ""
                        color: overlay.shownSnack ? overlay.shownSnack.color : "white"
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        visible: text !== ""
                    }
                    Label {
                        objectName: "snackbarMessage"
                        Layout.fillWidth: true
                        text: overlay.shownSnack ? overlay.shownSnack.message : ""
                        color: overlay.shownSnack ? overlay.shownSnack.color : "white"
                        wrapMode: Text.Wrap
                    }
                }

                Button {
                    objectName: "snackbarButton"
                    flat: true
                    text: overlay.shownSnack ? overlay.shownSnack.buttonText : ""
                    contentItem: Label {
                        text: parent.text
                        color: overlay.shownSnack ? overlay.shownSnack.buttonColor : "white"
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: SnackbarHelper.press(overlay.shownSnack)
                }
            }
        }
    }
}
