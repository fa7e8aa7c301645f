import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/forgot_password"
    guarded: false
    requiredParameters: []
}
