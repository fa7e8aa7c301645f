import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

                // The bar's picture in a circle. Made for a bar that has one:
                // its masking effect is not loaded with the window.
                Loader {
                    id: picture
                    visible: overlay.shownSnack !== null && overlay.shownSnack.imageUrl !== ""
                    active: visible
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30
                    source: "RoundedImage.qml"
                    onLoaded: {
                        item.radius = 15
                        item.source = Qt.binding(() => picture.visible ? overlay.shownSnack.imageUrl : "")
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
                    id: snackButton
                    objectName: "snackbarButton"
                    flat: true
                    text: overlay.shownSnack ? overlay.shownSnack.buttonText : ""
                    contentItem: Label {
                        text: snackButton.text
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
