/*
 * Tests the readers that turn word files into rows and WordEntry values, from raw byte decoding up
 * to WordFile::open. open picks a kind (Table, Cards or Deck) and reports failures as keys such as
 * import.error.notDeck. Input files are written into a QTemporaryDir owned by the test object, and
 * deck packages are built by TestDecks from notes and media while the tests run. Entries are
 * compared as word, meaning and picture name.
 */
#include "features/words_csv.h"
#include "importers/anki_package.h"
#include "importers/card_text.h"
#include "importers/delimited_text.h"
#include "importers/html_text.h"
#include "importers/text_decoding.h"
#include "importers/word_file.h"
#include "support/test_decks.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using Rows = QList<QStringList>;
using Entries = QList<WordEntry>;
// Registering the aliases and the deck type lets them serve as columns of test data.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(TestDecks::Deck)

// The readers of word files: text encodings, CSV/TSV rows and their
// delimiter, the flashcard sites' text, HTML fields, Anki packages of each
// generation (written here as Anki writes them) and what is wrong with
// broken ones, and the CSV export read back.
class WordFileReadersTest : public QObject
{
    Q_OBJECT
private slots:
    void decoding_data();
    void decoding();
    void delimitedRows_data();
    void delimitedRows();
    void delimiterIsDetected_data();
    void delimiterIsDetected();
    void cardText_data();
    void cardText();
    void htmlFields_data();
    void htmlFields();
    void tableColumnsAndHeader();
    void decks_data();
    void decks();
    void brokenFiles_data();
    void brokenFiles();
    void csvExportReadsBack();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

// Returns the path of the written file, or an empty string if opening or writing fails. Callers
// check that result with QVERIFY.
QString WordFileReadersTest::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// One text, mixing Persian letters, an accented letter and an emoji, in five encodings. decode
// must recognise UTF-8 with or without its byte-order mark and both UTF-16 byte orders by their
// marks. Bytes that are not valid UTF-8 must be read as Windows-1252. Empty bytes give an empty
// string.
void WordFileReadersTest::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString text = QStringLiteral("کتاب,book\ncafé,😀");
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    QTest::newRow("UTF-8") << text.toUtf8() << text;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
    QTest::newRow("UTF-16 LE with BOM") << QByteArray("\xFF\xFE") + QByteArray(le(text)) << text;
    QTest::newRow("UTF-16 BE with BOM") << QByteArray("\xFE\xFF") + QByteArray(be(text)) << text;
    QTest::newRow("Windows-1252 without BOM") << QByteArray("caf\xE9,na\xEFve \x80") << QStringLiteral("café,naïve €");
    QTest::newRow("empty") << QByteArray() << QString();
}

void WordFileReadersTest::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextDecoding::decode(bytes), text);
}

// Rows cover the CSV rules that parse keeps. LF, CRLF or a lone CR ends a row. A quoted cell may
// hold the delimiter, doubled quotes and line breaks, while a quote inside an unquoted cell is
// literal. Unquoted cells are trimmed but quoted spaces stay. Rows of only blank cells are
// dropped, empty cells keep their column, and an unclosed quote runs to the end of the text.
void WordFileReadersTest::delimitedRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("comma, LF") << "cat,gorbeh\ndog,sag\n" << QChar(',') << Rows{{"cat", "gorbeh"}, {"dog", "sag"}};
    QTest::newRow("semicolon, CRLF, no last line end")
        << "cat;gorbeh\r\ndog;sag" << QChar(';') << Rows{{"cat", "gorbeh"}, {"dog", "sag"}};
    QTest::newRow("tab, CR only") << "cat\tgorbeh\rdog\tsag" << QChar('\t') << Rows{{"cat", "gorbeh"}, {"dog", "sag"}};
    QTest::newRow("quoted delimiter, doubled quote, line end inside")
        << "\"a, b\",\"say \"\"hi\"\"\"\n\"two\nlines\",x" << QChar(',')
        << Rows{{"a, b", "say \"hi\""}, {"two\nlines", "x"}};
    QTest::newRow("quote inside an unquoted field stays")
        << "it's 5\" long,y" << QChar(',') << Rows{{"it's 5\" long", "y"}};
    QTest::newRow("spaces around cells, blank rows dropped")
        << "  cat , gorbeh \n\n , \n\"  kept  \",x" << QChar(',') << Rows{{"cat", "gorbeh"}, {"  kept  ", "x"}};
    QTest::newRow("empty cells keep their place") << "a,,c\n,b," << QChar(',') << Rows{{"a", "", "c"}, {"", "b", ""}};
    QTest::newRow("unclosed quote runs to the end (truncated file)")
        << "cat,gorbeh\ndog,\"sag\nbird" << QChar(',') << Rows{{"cat", "gorbeh"}, {"dog", "sag\nbird"}};
    QTest::newRow("other delimiter: one cell") << "a;b" << QChar(',') << Rows{{"a;b"}};
    QTest::newRow("empty text") << "" << QChar(',') << Rows{};
}

void WordFileReadersTest::delimitedRows()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QFETCH(Rows, rows);
    QCOMPARE(DelimitedText::parse(text, delimiter), rows);
}

// The rows check that commas inside meanings do not beat a semicolon or tab found on every line,
// that delimiters inside quotes are not counted, and that text with no delimiter at all gives a
// comma.
void WordFileReadersTest::delimiterIsDetected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::newRow("comma") << "cat,gorbeh\ndog,sag\n" << QChar(',');
    QTest::newRow("semicolon with commas in meanings") << "cat;small, furry\ndog;loyal, loud\nsun;hot" << QChar(';');
    QTest::newRow("tab with commas and semicolons inside") << "a, b\tc; d\ne, f\tg; h\ni\tj" << QChar('\t');
    QTest::newRow("quoted delimiters do not count") << "\"a;b;c\",x\n\"d;e;f\",y" << QChar(',');
    QTest::newRow("a single column: comma") << "cat\ndog" << QChar(',');
}

void WordFileReadersTest::delimiterIsDetected()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QCOMPARE(DelimitedText::detectDelimiter(text), delimiter);
}

// CardText::parse splits the text into cards at the card separator, then splits each card only at
// the first term separator, as "sag - dog" shows. Cards left blank between separators are dropped.
// A card with no term separator becomes a one-cell row. A CRLF leaves no carriage return in the
// meaning, and empty separators fall back to tab and new line.
void WordFileReadersTest::cardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("card");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("tab and new line") << "cat\tgorbeh\r\ndog\tsag, a dog\n\n"
                                      << "\t"
                                      << "\n"
                                      << Rows{{"cat", "gorbeh"}, {"dog", "sag, a dog"}};
    QTest::newRow("chosen characters") << "cat - gorbeh;dog - sag - dog; ;"
                                       << " - "
                                       << ";" << Rows{{"cat", "gorbeh"}, {"dog", "sag - dog"}};
    QTest::newRow("a card without the separator") << "cat\nsun\tkhorshid"
                                                  << "\t"
                                                  << "\n"
                                                  << Rows{{"cat"}, {"sun", "khorshid"}};
    QTest::newRow("empty separators are the defaults") << "a\tb\nc\td"
                                                       << ""
                                                       << "" << Rows{{"a", "b"}, {"c", "d"}};
}

void WordFileReadersTest::cardText()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(QString, card);
    QFETCH(Rows, rows);
    QCOMPARE(CardText::parse(text, term, card), rows);
}

// fieldText strips tags and decodes numeric entities and &amp;, &lt; and &gt;, but leaves &eacute;
// as written. It turns <br> into a space, keeps only the answer of a cloze, drops the sound tag,
// and removes style and script contents. firstImage returns the decoded src of the first img tag,
// whatever the tag's case or quoting.
void WordFileReadersTest::htmlFields_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("image");
    QTest::newRow("tags, entities, breaks") << "<div><b>caf&eacute;</b> &amp; t&#233;a&#x20;&lt;3&gt;<br>next</div>"
                                            << "caf&eacute; & téa <3> next"
                                            << "";
    QTest::newRow("picture, sound and cloze")
        << "<img src=\"cat &amp; dog.jpg\" alt=x> {{c1::gorbeh::hint}} [sound:cat.mp3]"
        << "gorbeh"
        << "cat & dog.jpg";
    QTest::newRow("first of two pictures, single quotes") << "<IMG class=a SRC='one.png'><img src=two.png>"
                                                          << ""
                                                          << "one.png";
    QTest::newRow("style and script go") << "<style>b{}</style>word<script>x()</script>"
                                         << "word"
                                         << "";
}

void WordFileReadersTest::htmlFields()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, image);
    QCOMPARE(AnkiPackage::fieldText(html), text);
    QCOMPARE(HtmlText::firstImage(html), image);
}

// The byte-order mark is skipped and ';' is detected. The first row counts as a header, and its
// "Meaning" name selects column 2. Entries drop the row with an empty word and collapse the double
// space inside the quoted meaning. With the header switched off, the header row becomes the first
// entry, and rows() holds all four parsed rows.
void WordFileReadersTest::tableColumnsAndHeader()
{
    const QString path = write("words.csv",
                               QByteArray("\xEF\xBB\xBF")
                                   + "Word;Part;Meaning\ncat;n;gorbeh\n"
                                     "dog;n;\"sag;  hound\"\n;n;orphan\n");
    WordFile file = WordFile::open(path);
    QVERIFY(file.error().isEmpty());
    QCOMPARE(file.kind(), WordFile::Kind::Table);
    QCOMPARE(file.delimiter(), QChar(';'));
    QVERIFY(file.headerRow());
    QCOMPARE(file.meaningColumn(), 2); // by the header's name
    QCOMPARE(file.entries(), (Entries{{"cat", "gorbeh", ""}, {"dog", "sag; hound", ""}}));
    file.setMeaningColumn(1);
    QCOMPARE(file.entries(), (Entries{{"cat", "n", ""}, {"dog", "n", ""}}));
    file.setMeaningColumn(2);
    file.setHeaderRow(false);
    QCOMPARE(file.entries().first(), (WordEntry{"Word", "Meaning", ""}));
    QCOMPARE(file.rows().size(), 4);

    // A first row like the others is no header; ".txt" reads as cards.
    QVERIFY(!WordFile::fromText("cat,gorbeh\ndog,sag", WordFile::Kind::Table).headerRow());
    // A .txt file goes to the cards reader, which splits on tab and new line by default.
    WordFile cards = WordFile::open(write("cards.txt", "cat\tgorbeh\ndog\tsag"));
    QCOMPARE(cards.kind(), WordFile::Kind::Cards);
    QCOMPARE(cards.entries(), (Entries{{"cat", "gorbeh", ""}, {"dog", "sag", ""}}));
}

// The same four notes are packed into each of the three package generations. The first field gives
// the word and the second the meaning, both cleaned by fieldText. The first image in any field
// gives the picture. The note with an empty word is left out, and media that no entry names, such
// as unused.mp3, does not affect the entries.
void WordFileReadersTest::decks_data()
{
    QTest::addColumn<TestDecks::Deck>("deck");
    const QList<QStringList> notes = {
        {"<b>cat</b>", "gorbeh<br>a pet", "<img src=\"cat.png\">"},
        {"dog&nbsp;", "<div>sag</div><img src='dog.png'>"},
        {"sun", "khorshid"},
        {"", "no word"},
    };
    const QMap<QString, QByteArray> media = {{"cat.png", TestDecks::png(4, 4, 0xff0000)},
                                             {"dog.png", TestDecks::png(2, 2, 0x00ff00)},
                                             {"unused.mp3", "ID3"}};
    QTest::newRow("collection.anki2") << TestDecks::Deck{TestDecks::Generation::Anki2, notes, media};
    QTest::newRow("collection.anki21") << TestDecks::Deck{TestDecks::Generation::Anki21, notes, media};
    QTest::newRow("collection.anki21b") << TestDecks::Deck{TestDecks::Generation::Anki21b, notes, media};
}

void WordFileReadersTest::decks()
{
    QFETCH(TestDecks::Deck, deck);
    const QString path = m_dir.filePath(QStringLiteral("%1.apkg").arg(QTest::currentDataTag()));
    QVERIFY(TestDecks::write(path, deck));
    const WordFile file = WordFile::open(path);
    QCOMPARE(file.error(), QString());
    QCOMPARE(file.kind(), WordFile::Kind::Deck);
    QCOMPARE(file.entries(),
             (Entries{{"cat", "gorbeh a pet", "cat.png"}, {"dog", "sag", "dog.png"}, {"sun", "khorshid", ""}}));
    // picture returns the bytes of a media file exactly as they were packed, and an empty optional
    // for a name the package lacks.
    QCOMPARE(file.picture("cat.png"), std::optional<QByteArray>(deck.media.value("cat.png")));
    QCOMPARE(file.picture("dog.png"), std::optional<QByteArray>(deck.media.value("dog.png")));
    QVERIFY(!file.picture("missing.png"));
}

void WordFileReadersTest::brokenFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QList<QStringList> notes = {{"cat", "gorbeh"}};
    // package writes a deck holding the one note into the temporary folder and returns its bytes,
    // or empty bytes if writing or reading back fails. brokenFiles then writes those bytes again
    // under a "broken-" name.
    auto package = [this, &notes](const QString &name, TestDecks::Deck deck) {
        deck.notes = notes;
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return TestDecks::write(path, deck) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray latest = package("latest.apkg", {TestDecks::Generation::Anki21b});
    QTest::newRow("zip without a collection")
        << "empty.apkg" << package("empty.apkg", {TestDecks::Generation::Anki21, {}, {}, 0, false})
        << "import.error.notDeck";
    QTest::newRow("newer format") << "newer.colpkg"
                                  << package("newer.colpkg", {TestDecks::Generation::Anki21b, {}, {}, 4})
                                  << "import.error.newerDeck";
    QTest::newRow("meta of a version past any known")
        << "far.apkg" << package("far.apkg", {TestDecks::Generation::Anki21b, {}, {}, -1}) << "import.error.newerDeck";
    QTest::newRow("not a zip") << "text.apkg" << QByteArray("cat,gorbeh") << "import.error.notDeck";
    // The first half of a valid package is not a readable zip, so it reports notDeck instead of
    // damagedDeck.
    QTest::newRow("truncated package") << "cut.apkg" << latest.left(latest.size() / 2) << "import.error.notDeck";
    TestDecks::Deck garbled{TestDecks::Generation::Anki2};
    garbled.rawCollection = TestDecks::collection(notes, false);
    // Overwriting the first 15 bytes of the collection keeps a zip that opens but a database that
    // cannot be read, which reports damagedDeck.
    garbled.rawCollection.replace(0, 15, "NotSQLite atall");
    QTest::newRow("collection that is no database")
        << "garbled.apkg" << package("garbled.apkg", garbled) << "import.error.damagedDeck";
    TestDecks::Deck unpacked{TestDecks::Generation::Anki21b};
    unpacked.rawCollection = TestDecks::collection(notes, false); // not compressed as its generation wants
    QTest::newRow("latest collection not zstd")
        << "unpacked.apkg" << package("unpacked.apkg", unpacked) << "import.error.damagedDeck";
    // A NUL byte makes a text file unreadable. So does a path that was never written.
    QTest::newRow("binary text file") << "binary.csv" << QByteArray("a,b\0c", 5) << "import.error.unreadable";
    QTest::newRow("no such file") << "" << QByteArray() << "import.error.unreadable";
}

void WordFileReadersTest::brokenFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // An empty name stands for a file that was never written, so open is given a path that does
    // not exist.
    const QString path = name.isEmpty() ? m_dir.filePath("missing.csv") : write("broken-" + name, bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(WordFile::open(path).error(), error);
}

// WordsCsv writes a UTF-8 byte-order mark, a word,meaning header, CRLF row endings, and quotes
// around cells holding a comma or quotes. Parsing the decoded output must give back every pair
// unchanged, including the padded word, the two-line word and the one starting with '='.
void WordFileReadersTest::csvExportReadsBack()
{
    const QList<WordPair> words = {{"cat", "gorbeh"}, {"a, b", "say \"hi\""}, {"کتاب", "book; volume"},
                                   {" padded ", "x"}, {"two\nlines", "y"},    {"=sum(1)", "formula"}};
    const QByteArray csv = WordsCsv::csv(words);
    QVERIFY(csv.startsWith("\xEF\xBB\xBFword,meaning\r\ncat,gorbeh\r\n\"a, b\",\"say \"\"hi\"\"\"\r\n"));
    Rows rows;
    for (const WordPair &pair : words)
        rows.append({pair.word, pair.meaning});
    QCOMPARE(DelimitedText::parse(TextDecoding::decode(csv), QChar(',')), (Rows{{"word", "meaning"}} + rows));
    // Opened as a file, the export is read with ',' and a header row, and the Persian word whose
    // meaning contains ';' comes back whole. Saving into a folder that does not exist returns
    // false.
    const QString path = m_dir.filePath("export.csv");
    QVERIFY(WordsCsv::save(words, path));
    const WordFile file = WordFile::open(path);
    QCOMPARE(file.delimiter(), QChar(','));
    QVERIFY(file.headerRow());
    QCOMPARE(file.entries().size(), words.size());
    QCOMPARE(file.entries().at(2), (WordEntry{"کتاب", "book; volume", ""}));
    QVERIFY(!WordsCsv::save(words, m_dir.filePath("no/such/folder/x.csv")));
}

QTEST_GUILESS_MAIN(WordFileReadersTest)
#include "word_file_readers_test.moc"
