import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/statistics"
    guarded: true
    requiredParameters: []
}
