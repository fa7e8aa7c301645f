import QtQuick
import QtQml
import QtQuick.Controls
import QtQuick.Controls.Material

// The menu of a language picker, behaving as desktop pickers do: a search
// field on top filters the items as one types (an item is found when a word
// of its `searchText` — English name, own name, code — begins with the text), the mouse wheel, the
// arrow keys and Page Up/Down move through the list, Enter picks the
// highlighted item (or the first one found), and the menu opens with the
// current choice (`currentChoice`, an index of `model`) in view.
//
// One MenuItem is made from `itemDelegate` per entry of `model`; it declares
// `property string searchText`. The menu shows it while it matches the
// search, `itemHeight` high.
Menu {
    id: menu

    property alias model: items.model
    property Component itemDelegate
    property real itemHeight: 30
    property int currentChoice: -1
    property string filterText: ""
    readonly property string needle: filterText.trim().toLowerCase()
    readonly property int pageItems: Math.max(1, Math.floor(list.height / itemHeight) - 1)

    // The number of items the search leaves shown.
    readonly property int shownCount: {
        let shown = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item && shows(item.searchText))
                ++shown
        }
        return shown
    }

    // True when a word of searchText begins with what was typed.
    function shows(searchText) {
        if (needle.length === 0)
            return true
        const words = " " + String(searchText).toLowerCase().replace(/[()\/,_]/g, " ")
        return words.indexOf(" " + needle) >= 0
    }

    // The index of the next item from `from` in the direction of `step`
    // that is shown and enabled; -1 when there is none.
    function nextShown(from, step) {
        for (let i = from + step; i >= 0 && i < count; i += step) {
            const item = itemAt(i)
            if (item && item.enabled && shows(item.searchText))
                return i
        }
        return -1
    }

    function focusFilter() {
        // The header and the rows are items of this file's own components,
        // which qmllint sees only as Item.
        // qmllint disable type
        if (list.headerItem)
            list.headerItem.field.forceActiveFocus()
        // qmllint enable type
    }

    // Moves the highlight `distance` shown items down (up when negative);
    // going up past the first item returns to the search field.
    function moveBy(distance) {
        const step = distance < 0 ? -1 : 1
        let target = currentIndex
        for (let k = 0; k < Math.abs(distance); ++k) {
            const next = nextShown(target, step)
            if (next < 0)
                break
            target = next
        }
        if (target === currentIndex || target < 0) {
            if (step < 0) {
                currentIndex = -1
                list.positionViewAtBeginning()
                focusFilter()
            }
            return
        }
        currentIndex = target
        list.positionViewAtIndex(target, ListView.Contain)
        itemAt(target).forceActiveFocus()
    }

    function pick() {
        let index = currentIndex
        const item = index >= 0 ? itemAt(index) : null
        // qmllint disable type
        if (!item || !item.enabled || !shows(item.searchText))
        // qmllint enable type
            index = nextShown(-1, 1)
        if (index >= 0)
            itemAt(index).triggered()
    }

    onAboutToShow: filterText = ""
    onOpened: {
        list.forceLayout()
        if (currentChoice >= 0 && currentChoice < count) {
            list.positionViewAtIndex(currentChoice, ListView.Center)
            if (itemAt(currentChoice).enabled)
                currentIndex = currentChoice
        }
        focusFilter()
    }
    onFilterTextChanged: {
        currentIndex = -1
        list.positionViewAtBeginning()
    }

    Instantiator {
        id: items
        delegate: menu.itemDelegate
        onObjectAdded: (index, object) => {
            object.visible = Qt.binding(() => menu.shows(object.searchText))
            object.height = Qt.binding(() => menu.shows(object.searchText) ? menu.itemHeight : 0)
            menu.insertItem(index, object)
        }
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }

    contentItem: ListView {
        id: list
        // Counted rather than taken from contentHeight, which a list view
        // only estimates while the search hides items.
        implicitHeight: (headerItem ? headerItem.height : 0) + menu.shownCount * menu.itemHeight
        model: menu.contentModel
        currentIndex: menu.currentIndex
        clip: true
        // Scrolls (wheel, drag, scroll bar) whenever the window cuts the list.
        interactive: contentHeight > height + 1
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        ScrollBar.vertical: ScrollBar {
            policy: list.interactive ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        header: Rectangle {
            property alias field: field
            z: 2
            width: ListView.view ? ListView.view.width : 0
            implicitHeight: field.implicitHeight + 8
            // Outer ids read from inside a component (see .qmllint.ini).
            // qmllint disable unqualified
            color: menu.Material.dialogColor
            TextField {
                id: field
                objectName: "languageFilter"
                anchors.fill: parent
                anchors.margins: 4
                placeholderText: qsTr("Search")
                text: menu.filterText
                selectByMouse: true
                onTextEdited: menu.filterText = text
            // qmllint enable unqualified
            }
        }

        // Keys that reach the list from the search field or an item.
        Keys.onPressed: event => {
            switch (event.key) {
            case Qt.Key_Down: menu.moveBy(1); break
            case Qt.Key_Up: menu.moveBy(-1); break
            case Qt.Key_PageDown: menu.moveBy(menu.pageItems); break
            case Qt.Key_PageUp: menu.moveBy(-menu.pageItems); break
            case Qt.Key_Return:
            case Qt.Key_Enter: menu.pick(); break
            case Qt.Key_Escape: menu.close(); break
            case Qt.Key_Backspace:
                menu.filterText = menu.filterText.slice(0, -1)
                menu.focusFilter()
                break
            default:
                // Typing on a highlighted item goes on in the search field;
                // control characters (Tab, Delete, ...) are no text.
                if (event.text.length === 0 || event.text.trim().length === 0 || /[\x00-\x1f\x7f]/.test(event.text)
                        || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
                    return
                menu.filterText += event.text
                menu.focusFilter()
            }
            event.accepted = true
        }
    }
}
