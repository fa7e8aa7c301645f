#pragma once

#include "app_global.h"
#include "importers/word_entry.h"
#include "models/failure.h"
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
//                          [](const WordImporter::Result &result) { ... },
//                          [](int done, int total) { ... });
class APP_EXPORT WordImporter
{
public:
    enum class Outcome {
        Added,   // the server stored the pair
        Refused, // the server refused this pair (its item, or a 4xx refusal of the request)
        Failed,  // no answer, a server error, or the session ended: nothing more can be sent
    };
    // What became of a batch: one outcome per pair, in order; failure tells
    // why when one of them is Failed.
    using BatchDone = std::function<void(const QList<Outcome> &outcomes, const Failure &failure)>;
    // Stores a batch of pairs, in order, and calls done once, later, on the
    // event loop.
    using AddBatch = std::function<void(const QList<WordPair> &pairs, QObject *context, BatchDone done)>;
    // How many pairs have an answer (stored or refused), of how many.
    using Progress = std::function<void(int done, int total)>;
    // Asked before each batch: true ends the import there (Cancel).
    using Stop = std::function<bool()>;

    struct Result
    {
        bool completed = true;  // false when a request failed or Stop said so, and the import stopped there
        bool cancelled = false; // Stop said so
        Failure failure;        // why it stopped, when a request failed
        QStringList notAdded;   // "word=meaning" of each refused pair, in order
        QStringList
            unsent;    // "word=meaning" of the first failed (or, cancelled, unsent) pair and of every pair after it
        int sent = 0;  // pairs sent (in batches)
        int added = 0; // pairs the server stored
    };
    using Done = std::function<void(const Result &result)>;

    // A batch holds at most this many pairs...
    static constexpr int batchPairs = 100;
    // ...and at most this many characters of words and meanings (a longer
    // pair goes alone), so that its request stays well under the server's
    // 1 MiB.
    static constexpr int batchCharacters = 100000;

    // The pairs of the well-formed lines, in order of first appearance. A
    // line counts when, trimmed, it holds exactly one "=" with a non-empty
    // trimmed text on each side; a later line with the same word (exact,
    // case-sensitive) replaces the meaning and keeps the first position.
    static QList<WordPair> parseLines(const QString &text);
    // The same rule for words read from a file: a later entry with the same
    // word replaces the meaning (and the picture, when it has one) and keeps
    // the first position.
    static QList<WordEntry> unique(const QList<WordEntry> &entries);

    // The pairs cut into batches, in order.
    static QList<QList<WordPair>> batches(const QList<WordPair> &pairs);

    // Adds the pairs batch after batch, each batch once the one before it
    // was answered, so the words are stored in the order of the pairs. A
    // refused pair is noted and the others go on; the first failed pair ends
    // the import (it and the pairs after it are noted as unsent). progress
    // runs after each answered batch; done runs once, unless context is
    // destroyed first (at once when there are no pairs). When stop says so
    // before a batch, the import ends there as cancelled: that batch and
    // those after it are noted as unsent.
    static void addAll(const QList<WordPair> &pairs, AddBatch add, QObject *context, Done done, Progress progress = {},
                       Stop stop = {});

    // Words::addWords for one batch of the set (word and meaning go in lower
    // case; no "image"). A refusal of the whole request refuses its pairs.
    static AddBatch wordsEndpoint(const QString &setId, const QString &from, const QString &to);
    // What wordsEndpoint does for one batch, with the pictures' addresses
    // (one per pair, empty for none).
    static void storeBatch(const QString &setId, const QString &from, const QString &to, const QList<WordPair> &pairs,
                           const QStringList &images, QObject *context, BatchDone done);
    // What a failed request means for its pairs: the server's refusal of
    // them (a 4xx status other than 401 and 429), else a failure that stops
    // the import.
    static Outcome outcomeOf(const Failure &failure);
    // The form in which a pair is noted: word + "=" + meaning.
    static QString noted(const WordPair &pair);
};
