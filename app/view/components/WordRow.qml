import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// One word of the words screen: its picture in a circle, the word over its
// meaning, and a red delete button. A delegate of a WordListModel.
ItemDelegate {
    id: row

    required property int index
    required property string wordId
    required property string word
    required property string meaning
    required property string image
    signal deleteRequested()

    objectName: "wordRow_" + index
    height: 72 + 20
    topInset: 10
    bottomInset: 10
    leftInset: 10
    rightInset: 10
    padding: 20
    topPadding: 10 + 8
    bottomPadding: 10 + 8

    background: Rectangle {
        radius: 8
        color: row.down ? Qt.darker(Material.background, 1.08) : Material.theme === Material.Dark ? "#2b2b2b" : "#f4f2f8"
    }

    contentItem: RowLayout {
        spacing: 12
        RoundedImage {
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            visible: row.image !== ""
            radius: 25
            source: row.image
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "wordText"
                Layout.fillWidth: true
                text: row.word
                font.pixelSize: 16
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
            Label {
                objectName: "meaningText"
                Layout.fillWidth: true
                text: row.meaning
                opacity: 0.7
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
        ToolButton {
            objectName: "deleteWordButton"
            icon.source: "qrc:/assets/icons/delete_outline.svg"
            icon.color: "#F44336"
            onClicked: row.deleteRequested()
        }
    }
}
