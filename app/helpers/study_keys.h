#pragma once

#include "app_global.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The keyboard of study: which keys do what on the flashcard and exam
// screens ("flashcard", "exam") and on the list screens ("screen"), with the
// learner's own choices kept in the preferences ("study_key_<action>", a
// list of key sequences in portable text, "Ctrl+Z"). QML singleton
// `StudyKeys`.
//
// Keys are matched by what they are, not by the text they type: a key event
// matches a binding by its key code, or, for letters, digits, space and "/",
// by the physical key (the native scan code of the Linux keyboard, xkb = evdev
// + 8) that types the binding's character on a US layout. So "E" edits and
// "1" answers on a Persian or Russian layout too, where that key types "ث" or
// "У" and "۱". Shift is ignored unless the binding names it ("?" is Shift+/).
//
// Right to left: the answer bar is mirrored, "I know" on the left. The arrow
// keys follow what is seen: with `mirrored`, Left and Right are swapped
// before matching, so Left still picks the button on the left.
class APP_EXPORT StudyKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // {"name", "label" (a translation key), "keys" (shown text), "contexts"}
    // for every action, in the dialog's order.
    Q_PROPERTY(QVariantList actions READ actionList NOTIFY keysChanged)
public:
    struct Action
    {
        QString name;
        QString label;
        QStringList contexts;
        QStringList defaults;
    };

    static StudyKeys *instance();
    static StudyKeys *create(QQmlEngine *, QJSEngine *);
    static const QList<Action> &catalogue();

    // The action's keys: the learner's, else the defaults.
    QStringList keysOf(const QString &action) const;
    QVariantList actionList() const;

    // The action of the context that a key event asks for; "" for none.
    Q_INVOKABLE QString match(const QString &context, int key, int modifiers, quint32 nativeScanCode,
                              bool mirrored = false) const;
    // The action's keys, for Shortcut items.
    Q_INVOKABLE QStringList sequences(const QString &action) const { return keysOf(action); }
    // The action's keys as shown: "Space / ↵", "Ctrl+Z".
    Q_INVOKABLE QString shownKeys(const QString &action) const;
    // Makes a key event the action's only key and takes it from the actions
    // that share a context with it. False for a key that cannot be one (a
    // lone modifier, or a key no binding can name).
    Q_INVOKABLE bool assign(const QString &action, int key, int modifiers, quint32 nativeScanCode);
    // Every action back to its default keys.
    Q_INVOKABLE void resetAll();

    // The portable text of a key event ("Ctrl+E" also for Ctrl and the key
    // that types "ث"); empty for a lone modifier.
    static QString sequenceOf(int key, int modifiers, quint32 nativeScanCode);
    // The key a US layout gives the physical key (shifted or not); 0 for one
    // outside the table.
    static int latinKey(quint32 nativeScanCode, bool shifted);
    // One key sequence as shown.
    static QString shownText(const QString &sequence);

signals:
    void keysChanged();

private:
    explicit StudyKeys(QObject *parent = nullptr);
    static const Action *find(const QString &action);
    static bool matches(const QKeyCombination &binding, int key, Qt::KeyboardModifiers modifiers,
                        quint32 nativeScanCode);
    void store(const QString &action, const QStringList &keys);
};
