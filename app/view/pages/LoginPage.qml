import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/login"
    guarded: false
    requiredParameters: []
}
