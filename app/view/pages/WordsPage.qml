import QtQuick
import Vocaby

PlaceholderPage {
    routeName: "/words"
    guarded: true
    requiredParameters: ["setId", "from", "to"]
}
