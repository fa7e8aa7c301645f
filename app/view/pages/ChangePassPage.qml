import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/change_password"
    guarded: false
    requiredParameters: []
}
