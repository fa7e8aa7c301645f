/*
 * Maps key presses to the study actions of a fixed catalogue, per context ("flashcard", "exam",
 * "screen"). Each action's keys are its defaults unless the learner chose others. Those choices
 * are stored through storage() under study_key_ plus the action name, as a list of portable key
 * texts. match turns a key press into an action name. assign records a pressed key for one action
 * and takes it from every other action that shares a context, and keysChanged tells QML to reread
 * actionList.
 */
#include "helpers/study_keys.h"

#include "helpers/app_translations.h"
#include "helpers/store_helper.h"

#include <QHash>
#include <QJSEngine>
#include <QKeySequence>
#include <QVariantMap>

static const QString kPrefix = QStringLiteral("study_key_");
// Ctrl, Alt and Meta must match a binding exactly; matches and sequenceOf handle Shift on their
// own.
static const Qt::KeyboardModifiers kCounted = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

StudyKeys::StudyKeys(QObject *parent)
    : QObject(parent)
{}

StudyKeys *StudyKeys::instance()
{
    static StudyKeys *keys = new StudyKeys();
    return keys;
}

StudyKeys *StudyKeys::create(QQmlEngine *, QJSEngine *)
{
    StudyKeys *keys = instance();
    // The engine must not delete the instance that C++ code keeps using.
    QJSEngine::setObjectOwnership(keys, QJSEngine::CppOwnership);
    return keys;
}

const QList<StudyKeys::Action> &StudyKeys::catalogue()
{
    const QStringList study{QStringLiteral("flashcard"), QStringLiteral("exam")};
    const QStringList flashcard{QStringLiteral("flashcard")};
    const QStringList exam{QStringLiteral("exam")};
    const QStringList screen{QStringLiteral("screen")};
    // Built once, on the first call; the local lists only feed this initializer. Order matters,
    // because match returns the first action in this order that has the key in the given context.
    static const QList<Action> actions = {
        {QStringLiteral("show"),
         QStringLiteral("Show or hide the answer"),
         flashcard,
         {QStringLiteral("Space"), QStringLiteral("Return"), QStringLiteral("Enter")}},
        {QStringLiteral("dontKnow"),
         QStringLiteral("I dont know"),
         flashcard,
         {QStringLiteral("1"), QStringLiteral("Left")}},
        {QStringLiteral("know"), QStringLiteral("I know"), flashcard, {QStringLiteral("2"), QStringLiteral("Right")}},
        {QStringLiteral("edit"), QStringLiteral("Edit"), flashcard, {QStringLiteral("E")}},
        {QStringLiteral("speak"), QStringLiteral("Pronounce"), flashcard, {QStringLiteral("R")}},
        {QStringLiteral("undo"), QStringLiteral("Undo last answer"), flashcard, {QStringLiteral("Ctrl+Z")}},
        {QStringLiteral("option1"), QStringLiteral("Option @number"), exam, {QStringLiteral("1")}},
        {QStringLiteral("option2"), QStringLiteral("Option @number"), exam, {QStringLiteral("2")}},
        {QStringLiteral("option3"), QStringLiteral("Option @number"), exam, {QStringLiteral("3")}},
        {QStringLiteral("option4"), QStringLiteral("Option @number"), exam, {QStringLiteral("4")}},
        {QStringLiteral("yes"), QStringLiteral("Yes"), exam, {QStringLiteral("Y")}},
        {QStringLiteral("no"), QStringLiteral("No"), exam, {QStringLiteral("N")}},
        {QStringLiteral("leave"), QStringLiteral("Leave the screen"), study, {QStringLiteral("Esc")}},
        {QStringLiteral("help"),
         QStringLiteral("Keyboard shortcuts"),
         study + screen,
         {QStringLiteral("F1"), QStringLiteral("?")}},
        {QStringLiteral("add"), QStringLiteral("Add a set or a word"), screen, {QStringLiteral("Ctrl+N")}},
        {QStringLiteral("search"), QStringLiteral("Search"), screen, {QStringLiteral("Ctrl+F")}},
        {QStringLiteral("import"), QStringLiteral("Import"), screen, {QStringLiteral("Ctrl+I")}},
    };
    return actions;
}

const StudyKeys::Action *StudyKeys::find(const QString &action)
{
    for (const Action &entry : catalogue()) {
        // The pointer goes into the static catalogue and stays valid for the whole run.
        if (entry.name == action)
            return &entry;
    }
    return nullptr;
}

QStringList StudyKeys::keysOf(const QString &action) const
{
    const Action *entry = find(action);
    if (!entry)
        return {};
    const QStringList chosen = storage().readStringList(kPrefix + action);
    // A stored list holding one empty text, as assign leaves it, is not empty, so the action keeps
    // no key instead of getting its defaults back.
    return chosen.isEmpty() ? entry->defaults : chosen;
}

QVariantList StudyKeys::actionList() const
{
    QVariantList list;
    for (const Action &entry : catalogue()) {
        // Option actions give their digit as number for the label's @number, so "option3" gives
        // "3".
        list.append(QVariantMap{{QStringLiteral("name"), entry.name},
                                {QStringLiteral("label"), entry.label},
                                {QStringLiteral("number"),
                                 entry.name.startsWith(QLatin1String("option")) ? entry.name.right(1) : QString()},
                                {QStringLiteral("keys"), shownKeys(entry.name)},
                                {QStringLiteral("contexts"), entry.contexts}});
    }
    return list;
}

// The US layout by the physical key: xkb key codes (evdev + 8) of the keys
// that type letters, digits, space and "/" there.
int StudyKeys::latinKey(quint32 nativeScanCode, bool shifted)
{
    static const QHash<quint32, int> keys = [] {
        QHash<quint32, int> table;
        const auto row = [&table](quint32 first, const char *letters) {
            for (quint32 i = 0; letters[i]; ++i)
                table.insert(first + i, letters[i]);
        };
        // Letters and digits map to their own character codes, which equal Qt's key values: code
        // 24 gives 'Q' (Qt::Key_Q) and code 19 gives '0'. An unknown code gives 0.
        row(10, "1234567890");
        row(24, "QWERTYUIOP");
        row(38, "ASDFGHJKL");
        row(52, "ZXCVBNM");
        table.insert(65, Qt::Key_Space);
        table.insert(61, Qt::Key_Slash);
        return table;
    }();
    const int key = keys.value(nativeScanCode, 0);
    // Shift on the slash key gives "?", as in the US layout.
    return shifted && key == Qt::Key_Slash ? int(Qt::Key_Question) : key;
}

bool StudyKeys::matches(const QKeyCombination &binding, int key, Qt::KeyboardModifiers modifiers,
                        quint32 nativeScanCode)
{
    const Qt::KeyboardModifiers wanted = binding.keyboardModifiers();
    if ((modifiers & kCounted) != (wanted & kCounted))
        return false;
    // An extra Shift is tolerated, so "?" typed with Shift still matches the binding "?"; a
    // binding that has Shift needs it held.
    if (wanted.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::ShiftModifier))
        return false;
    const int bound = binding.key();
    if (key == bound)
        return true;
    // Return and the keypad's Enter are one key to a learner.
    if ((key == Qt::Key_Enter && bound == Qt::Key_Return) || (key == Qt::Key_Return && bound == Qt::Key_Enter))
        return true;
    // Last comes the physical key: a key that types another script's letter matches the Latin
    // letter whose place it takes.
    return bound == latinKey(nativeScanCode, modifiers.testFlag(Qt::ShiftModifier));
}

QString StudyKeys::match(const QString &context, int key, int modifiers, quint32 nativeScanCode, bool mirrored) const
{
    // Swaps the arrows, so with the default keys a Left press in the flashcard context picks
    // "know".
    if (mirrored && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
    for (const Action &entry : catalogue()) {
        if (!entry.contexts.contains(context))
            continue;
        for (const QString &text : keysOf(entry.name)) {
            const QKeySequence sequence(text, QKeySequence::PortableText);
            // Only the first combination of each stored text counts; an empty text gives an empty
            // sequence, which never matches.
            if (!sequence.isEmpty() && matches(sequence[0], key, held, nativeScanCode))
                return entry.name;
        }
    }
    return {};
}

QString StudyKeys::sequenceOf(int key, int modifiers, quint32 nativeScanCode)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
    case 0:
        // A bare modifier press names no key, so assign returns false and waits for a real key.
        return {};
    default:
        break;
    }
    const auto held = Qt::KeyboardModifiers::fromInt(modifiers);
    // A key of another script is named by the Latin key in its place.
    const int latin = latinKey(nativeScanCode, held.testFlag(Qt::ShiftModifier));
    // Characters above Latin-1, and so below Qt::Key_Escape where the named keys start, are
    // replaced by the Latin key at their place. So is a shifted slash, which names "?".
    if (latin && ((key > 0xff && key < Qt::Key_Escape) || latin == Qt::Key_Question))
        key = latin;
    // Shift counts only with keys that type nothing ("Shift+F1"): with a
    // character it is part of the character ("?").
    Qt::KeyboardModifiers kept = held & kCounted;
    // For example, Ctrl+Shift+Z gives "Ctrl+Z" and Shift+/ gives "?", while Shift+F1 keeps
    // "Shift+F1".
    if (key >= Qt::Key_Escape)
        kept |= held & Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(kept, Qt::Key(key))).toString(QKeySequence::PortableText);
}

QString StudyKeys::shownText(const QString &sequence)
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("Left"), QStringLiteral("←")},   {QStringLiteral("Right"), QStringLiteral("→")},
        {QStringLiteral("Up"), QStringLiteral("↑")},     {QStringLiteral("Down"), QStringLiteral("↓")},
        {QStringLiteral("Return"), QStringLiteral("↵")}, {QStringLiteral("Enter"), QStringLiteral("↵")},
        {QStringLiteral("Esc"), QStringLiteral("Esc")},
    };
    if (sequence == QLatin1String("Space"))
        return ::tr(QStringLiteral("Space"));
    QStringList parts = sequence.split(QLatin1Char('+'));
    // "Ctrl++" splits into "Ctrl", "", ""; dropping one part and setting the last to "+" joins
    // back into "Ctrl++".
    if (sequence.endsWith(QLatin1String("++"))) { // "Ctrl++"
        parts.removeLast();
        parts.last() = QStringLiteral("+");
    }
    QString &last = parts.last();
    // Only the key after the modifiers is replaced, so "Ctrl+Left" shows as "Ctrl+←"; a key with
    // no symbol stays as it is. An empty text stays empty.
    last = symbols.value(last, last == QLatin1String("Space") ? ::tr(QStringLiteral("Space")) : last);
    return parts.join(QLatin1Char('+'));
}

QString StudyKeys::shownKeys(const QString &action) const
{
    QStringList shown;
    for (const QString &key : keysOf(action)) {
        const QString text = shownText(key);
        // Return and Enter both show as ↵, so the show action lists the translated Space and a
        // single ↵.
        if (!shown.contains(text))
            shown.append(text);
    }
    return shown.join(QStringLiteral(" / "));
}

void StudyKeys::store(const QString &action, const QStringList &keys)
{
    const Action *entry = find(action);
    if (!entry)
        return;
    // The comparison counts order. A list that equals the defaults is removed, so keysOf falls
    // back to the catalogue.
    if (keys == entry->defaults)
        storage().remove(kPrefix + action);
    else
        storage().save(kPrefix + action, keys);
}

bool StudyKeys::assign(const QString &action, int key, int modifiers, quint32 nativeScanCode)
{
    const Action *entry = find(action);
    const QString sequence = sequenceOf(key, modifiers, nativeScanCode);
    if (!entry || sequence.isEmpty())
        return false;
    // Compared by the first combination, the same way match reads bindings.
    const QKeyCombination chosen = QKeySequence(sequence, QKeySequence::PortableText)[0];
    for (const Action &other : catalogue()) {
        if (other.name == action)
            continue;
        bool shared = false;
        for (const QString &context : other.contexts)
            shared = shared || entry->contexts.contains(context);
        if (!shared)
            continue;
        QStringList kept;
        for (const QString &text : keysOf(other.name)) {
            if (QKeySequence(text, QKeySequence::PortableText)[0] != chosen)
                kept.append(text);
        }
        // Example: assigning "1" to know leaves dontKnow with "Left" only. If nothing is left, a
        // list of one empty text is stored, so keysOf does not return the defaults, which hold the
        // key again.
        if (kept.size() != keysOf(other.name).size())
            store(other.name, kept.isEmpty() ? QStringList{QString()} : kept);
    }
    // The action's keys are replaced by this one key alone.
    store(action, {sequence});
    emit keysChanged();
    return true;
}

void StudyKeys::resetAll()
{
    // One by one: each is gone at once (removeAll goes on later).
    for (const Action &entry : catalogue())
        storage().remove(kPrefix + entry.name);
    // Emitted at once: once storage is loaded, each removal updates its in-memory values before
    // the writes finish.
    emit keysChanged();
}
