import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vocaby

// A separator of the cards' text: the usual one (a tab, a line end) or a
// text the learner types.
//
//     SeparatorChoice { plainValue: "\t"; plainLabel: qsTr("import.file.tab");
//                       value: importer.termSeparator; onChosen: text => ... }
RowLayout {
    id: choice

    property string plainValue
    property string plainLabel
    property string value
    signal chosen(string text)

    readonly property bool plain: value === plainValue

    ComboBox {
        id: kind
        Layout.preferredWidth: 160
        model: [choice.plainLabel, qsTr("import.file.custom")]
        currentIndex: choice.plain ? 0 : 1
        onActivated: index => {
            if (index === 0)
                choice.chosen(choice.plainValue)
            else
                custom.forceActiveFocus()
        }
    }
    TextField {
        id: custom
        Layout.fillWidth: true
        visible: kind.currentIndex === 1 || activeFocus
        text: choice.plain ? "" : choice.value
        placeholderText: qsTr("import.file.customHint")
        onTextEdited: if (text.length > 0) choice.chosen(text)
    }
}
