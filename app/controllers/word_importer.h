#pragma once

#include "app_global.h"
#include "models/word_pair.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The import of many words from lines of the form "word = meaning".
//
//     auto pairs = WordImporter::parseLines(text);
//     WordImporter::addAll(pairs, WordImporter::wordsEndpoint(setId, from, to), this,
//                          [](const WordImporter::Result &result) { ... });
class APP_EXPORT WordImporter
{
public:
    enum class Outcome {
        Added,   // the server answered "success": true
        Refused, // the server answered without a true "success"
        Failed,  // no answer, or a status other than 200
    };
    using OutcomeDone = std::function<void(Outcome outcome, const QString &error)>;
    // Stores one pair and calls done once, later, on the event loop.
    using AddWord = std::function<void(const WordPair &pair, QObject *context, OutcomeDone done)>;

    struct Result
    {
        bool completed = true; // false when a request failed and the import stopped there
        QString error;         // the failure text when not completed
        QStringList notAdded;  // "word=meaning" of each refused pair, in order
        int sent = 0;          // requests sent
    };
    using Done = std::function<void(const Result &result)>;

    // The pairs of the well-formed lines, in order of first appearance. A
    // line counts when, trimmed, it holds exactly one "=" with a non-empty
    // trimmed text on each side; a later line with the same word (exact,
    // case-sensitive) replaces the meaning and keeps the first position.
    static QList<WordPair> parseLines(const QString &text);

    // Adds the pairs strictly one after another. A refused pair is noted
    // and the next one follows; a failed request ends the import at once
    // (the pairs after it are not sent). done runs once, unless context
    // is destroyed first.
    static void addAll(const QList<WordPair> &pairs, AddWord add, QObject *context, Done done);

    // Words::addWord for one pair of the set (word and meaning go in lower
    // case; no "image").
    static AddWord wordsEndpoint(const QString &setId, const QString &from, const QString &to);
};
