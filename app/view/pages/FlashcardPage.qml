import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/flashcard"
    guarded: true
    requiredParameters: []
}
