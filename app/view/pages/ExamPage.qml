import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/exam"
    guarded: true
    requiredParameters: ["setId", "from", "to", "lang", "type"]
}
