import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/register"
    guarded: false
    requiredParameters: []
}
