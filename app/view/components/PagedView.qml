import QtQuick

// A horizontal view of whole pages, at most 600 wide and centred: shownPage is
// the page on screen counted whole (a page half turned is still the old one),
// turnTo animates to a page in 500 ms and reports turned() at the end. The
// pages run left to right in every language; their contents follow the
// reading direction.
ListView {
    id: view

    readonly property int shownPage: width > 0 ? Math.floor((contentX - originX) / width + 0.001) : 0
    signal turned()

    // Ease-in-out, or bounce-out when asked.
    function turnTo(index, bounce) {
        turn.stop()
        turn.easing.type = bounce ? Easing.OutBounce : Easing.InOutQuad
        turn.to = originX + Math.max(0, Math.min(index, count - 1)) * width
        turn.start()
    }

    anchors.top: parent.top
    anchors.bottom: parent.bottom
    anchors.horizontalCenter: parent.horizontalCenter
    width: Math.min(600, parent.width)
    clip: true
    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    boundsBehavior: Flickable.StopAtBounds
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: false

    NumberAnimation {
        id: turn
        target: view
        property: "contentX"
        duration: 500
        onFinished: view.turned()
    }
}
