import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/edit_words"
    guarded: true
    requiredParameters: []
}
