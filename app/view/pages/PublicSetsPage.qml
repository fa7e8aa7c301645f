import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/public_sets"
    guarded: true
    requiredParameters: []
}
