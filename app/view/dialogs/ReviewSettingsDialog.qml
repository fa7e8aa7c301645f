import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vocaby

// The review settings (ReviewSettingsController): the desired retention, a
// slider from 70% to 97%, and the cap of new words a day. Read from the
// server when the dialog opens; "Save" stores both and closes it.
AppDialog {
    id: dialog
    objectName: "reviewSettingsDialog"

    // Emitted once the server has the new settings.
    signal saved()

    title: qsTr("Review settings")
    maxWidth: 480

    onAboutToShow: settings.load()

    ReviewSettingsController {
        id: settings
        onSettingsChanged: {
            retentionSlider.value = retentionPercent
            newPerDayBox.value = newPerDay
        }
        onSaved: {
            dialog.saved()
            dialog.close()
        }
    }

    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("Desired retention")
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "retentionValue"
                text: Math.round(retentionSlider.value) + "%"
                font.weight: Font.DemiBold
                color: Material.accent
            }
        }
        Slider {
            id: retentionSlider
            objectName: "retentionSlider"
            Layout.fillWidth: true
            from: settings.minRetentionPercent
            to: settings.maxRetentionPercent
            stepSize: 1
            snapMode: Slider.SnapAlways
            enabled: settings.loaded
        }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            text: qsTr("The share of words you still want to know when they come up again. Higher means shorter intervals and more reviews.")
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Material.secondaryTextColor
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("New words per day")
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            SpinBox {
                id: newPerDayBox
                objectName: "newPerDayBox"
                from: 0
                to: settings.maxNewPerDay
                editable: true
                enabled: settings.loaded
                // Western digits, as every count in the app shows them; Persian
                // and Arabic-Indic digits typed are read too.
                validator: RegularExpressionValidator { regularExpression: /[0-9۰-۹٠-٩]{1,4}/ }
                textFromValue: (value, locale) => String(value)
                valueFromText: (text, locale) => parseInt(text.replace(/[\u06F0-\u06F9]/g, d => d.charCodeAt(0) - 0x06F0)
                                                             .replace(/[\u0660-\u0669]/g, d => d.charCodeAt(0) - 0x0660), 10) || 0
            }
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("At most this many words you have never studied join a day's review.")
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Material.secondaryTextColor
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "reviewSettingsCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "reviewSettingsSaveButton"
            text: qsTr("Save")
            flat: true
            enabled: settings.loaded && !settings.busy
            onClicked: settings.save(Math.round(retentionSlider.value), newPerDayBox.value)
        }
    }
}
