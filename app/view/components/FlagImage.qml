import QtQuick

// A flag picture (4:3) that covers its box, with corners rounded by 3. An
// empty source draws nothing and takes no room.
RoundedImage {
    radius: 3
    implicitWidth: source === "" ? 0 : 24
    implicitHeight: source === "" ? 0 : 18
    width: implicitWidth
    height: implicitHeight
}
