import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/sets"
    guarded: true
    requiredParameters: []
}
