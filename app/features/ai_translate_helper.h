#pragma once

#include "app_global.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

// The word editor's "AI Translator": asks the server's AI dictionary for the
// meaning of a word (or the word of a meaning) between a set's two languages.
// A failure shows an "Error" bar with the server's message. QML singleton
// `AiTranslateHelper`.
class APP_EXPORT AiTranslateHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Done = std::function<void(const QString &translation)>;

    static AiTranslateHelper *instance();
    static AiTranslateHelper *create(QQmlEngine *, QJSEngine *);

    // The word's meaning: from the source language (default "en") into the
    // target language (default "fa"). Nothing is asked for an empty word.
    static void meaningOf(const QString &word, const QString &from, const QString &to, QObject *context, Done done);
    // The mirror: the meaning back into the source language.
    static void wordOf(const QString &meaning, const QString &from, const QString &to, QObject *context, Done done);

    // QML forms: done(translation) runs only while context lives.
    Q_INVOKABLE void meaning(const QString &word, const QString &from, const QString &to, QObject *context,
                             const QJSValue &done);
    Q_INVOKABLE void word(const QString &meaning, const QString &from, const QString &to, QObject *context,
                          const QJSValue &done);

private:
    explicit AiTranslateHelper(QObject *parent = nullptr);
    static void translate(const QString &text, const QString &fromName, const QString &toName, QObject *context,
                          Done done);
};
