/*
 * Tests the clipboard export text and the A4 flash-card PDF by saving each produced document in a
 * temporary folder and reading it back with external tools. run() starts a tool and returns its
 * output, and write() saves a document and returns its path. pageCount(), redBoxes() and texts()
 * turn pdfinfo output, pdftocairo SVG and pdftotext -bbox XML into page counts, card outlines and
 * word boxes. The tests compare those with FlashCardsPdf::cell() shifted by the page margin and
 * with the words given. Printing is checked through a recording PrintingService that is registered
 * only for that test.
 */
#include "features/flash_cards_pdf.h"
#include "features/words_export.h"
#include "platform/channels.h"
#include "platform/printing_service.h"
#include "platform/service_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

using Pairs = QList<WordPair>;
// Lets QtTest data columns hold word pair lists, as addColumn and QFETCH need a registered type.
Q_DECLARE_METATYPE(Pairs)

// The clipboard export text and the PDF flash cards, read back from the
// produced document with poppler's tools (pdfinfo, pdftocairo, pdftotext).
class FlashCardsPdfTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void exportText_data();
    void exportText();
    void pagesOfEightWords_data();
    void pagesOfEightWords();
    void cellGeometry_data();
    void cellGeometry();
    void producedCards_data();
    void producedCards();
    void emptyListGivesNoPages();
    void printingHandsTheDocumentOn();
    void meaningsRunRightToLeft();
    void wordsInOtherScriptsStayReadable();
    void everyScriptOfTheMeaningsIsEmbeddedAndReadBack_data();
    void everyScriptOfTheMeaningsIsEmbeddedAndReadBack();

private:
    // One word read back from pdftotext with its bounding box, in points from the page's top left
    // corner.
    struct Text
    {
        QString text;
        QRectF box;
    };
    // Runs a poppler tool; its standard output, or a failure.
    QByteArray run(const QString &program, const QStringList &arguments);
    QString write(const QByteArray &pdf, const QString &name);
    int pageCount(const QString &file);
    // The outer edges of the red boxes of one page, in points from the top left corner.
    QList<QRectF> redBoxes(const QString &file, int page);
    // The words of each page with their boxes.
    QList<QList<Text>> texts(const QString &file);

    // All produced files land here; fixed names such as page.svg are overwritten on each call.
    QTemporaryDir m_dir;
};

// Pairs word1/meaning1 up to the given count, so numbered(3) gives three pairs and numbered(0)
// none.
static Pairs numbered(int count)
{
    Pairs words;
    for (int i = 1; i <= count; ++i)
        words.append({QStringLiteral("word%1").arg(i), QStringLiteral("meaning%1").arg(i)});
    return words;
}

void FlashCardsPdfTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The asset font must be present, since the script tests expect it among the embedded fonts.
    QVERIFY2(FlashCardsPdf::assetFontFamily().has_value(), "assets/pdf.ttf is not in the resources");
    // The reading tools come from poppler; without them every later test would fail in run().
    for (const QString &tool : {"pdfinfo", "pdftocairo", "pdftotext"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + " is missing (poppler-utils)"));
}

QByteArray FlashCardsPdfTest::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds; on a timeout or a non-zero exit the error output is logged and an
    // empty array returned, which the callers see as no text.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return process.readAllStandardOutput();
}

QString FlashCardsPdfTest::write(const QByteArray &pdf, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write also yields an empty path, which the tools then fail on.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return path;
}

int FlashCardsPdfTest::pageCount(const QString &file)
{
    // Multiline mode lets ^ and $ match the single Pages: line in pdfinfo's output.
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(run("pdfinfo", {file})));
    // -1 when the line is missing, including when pdfinfo failed and run() gave nothing.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<QRectF> FlashCardsPdfTest::redBoxes(const QString &file, int page)
{
    const QString svg = m_dir.filePath(QStringLiteral("page.svg"));
    // Renders one page to SVG; the page number is given as both first and last.
    run("pdftocairo", {"-svg", "-f", QString::number(page), "-l", QString::number(page), file, svg});
    QFile in(svg);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Stroked red closed paths: "M x y L ... Z" in writer units, placed by a matrix.
    const QRegularExpression path(
        QStringLiteral("<path style=\"fill:none;stroke-width:([\\d.]+);[^\"]*stroke:rgb\\(95\\.6[^\"]*\" "
                       "d=\"([^\"]*Z[^\"]*)\" transform=\"matrix\\(([^)]*)\\)\""));
    QList<QRectF> boxes;
    const QString text = QString::fromUtf8(in.readAll());
    for (auto it = path.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Half the stroke width, added outward on each side, so the rectangle is the outer edge of
        // the line rather than its centre.
        const double half = match.captured(1).toDouble() / 2;
        // The matrix entries a,b,c,d,e,f: the first is used as the scale for both axes and the
        // last two as the offset; b and c are not read.
        const QStringList m = match.captured(3).split(QLatin1Char(','));
        QList<double> xs, ys;
        const QStringList parts = match.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each M or L is followed by its x and y; other tokens such as Z are skipped.
        for (int i = 0; i + 2 < parts.size(); ++i) {
            if (parts[i] == "M" || parts[i] == "L") {
                xs.append(parts[i + 1].toDouble());
                ys.append(parts[i + 2].toDouble());
            }
        }
        const double scale = m.value(0).toDouble();
        const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
        const auto [top, bottom] = std::minmax_element(ys.begin(), ys.end());
        // Worked case: stroke 2, scale 1, offset 5,5, points x 10..50 and y 20..60 give left
        // 5+(10-1)=14, right 5+(50+1)=56, top 24, bottom 66.
        boxes.append(QRectF(
            QPointF(m.value(4).toDouble() + (*left - half) * scale, m.value(5).toDouble() + (*top - half) * scale),
            QPointF(m.value(4).toDouble() + (*right + half) * scale,
                    m.value(5).toDouble() + (*bottom + half) * scale)));
    }
    return boxes;
}

QList<QList<FlashCardsPdfTest::Text>> FlashCardsPdfTest::texts(const QString &file)
{
    QList<QList<Text>> pages;
    // With -bbox pdftotext writes XHTML with a page element per page and a word element per word
    // carrying xMin, yMin, xMax and yMax.
    QXmlStreamReader xml(run("pdftotext", {"-bbox", file, "-"}));
    while (!xml.atEnd()) {
        // At end elements readNextStartElement gives false; the loop just reads on.
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(QList<Text>());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const auto a = xml.attributes();
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            pages.last().append(Text{xml.readElementText(), box});
        }
    }
    return pages;
}

// Absolute tolerance per edge position and size: 0.05 points by default, 1e-6 for the exact cell
// geometry.
static bool near(const QRectF &a, const QRectF &b, double tolerance = 0.05)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance
        && std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

void FlashCardsPdfTest::exportText_data()
{
    QTest::addColumn<Pairs>("words");
    QTest::addColumn<QString>("text");
    // One word=meaning line per pair, each ending in a newline; no pairs give the empty string.
    QTest::newRow("two words") << Pairs{{"cat", "gorbeh"}, {"dog", "sag"}} << "cat=gorbeh\ndog=sag\n";
    QTest::newRow("no words") << Pairs{} << "";
    QTest::newRow("spaces kept") << Pairs{{"ice cream", "bastani"}} << "ice cream=bastani\n";
}

void FlashCardsPdfTest::exportText()
{
    QFETCH(Pairs, words);
    QFETCH(QString, text);
    QCOMPARE(WordsExport::text(words), text);
    // Filling the clipboard first proves toClipboard replaced it, even when the expected text is
    // empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    WordsExport::toClipboard(words);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void FlashCardsPdfTest::pagesOfEightWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("pages");
    // Eight words per page in input order: 17 gives 8, 8 and 1, and no words give no pages.
    QTest::newRow("17") << 17 << QList<int>{8, 8, 1};
    QTest::newRow("16") << 16 << QList<int>{8, 8};
    QTest::newRow("5") << 5 << QList<int>{5};
    QTest::newRow("none") << 0 << QList<int>{};
}

void FlashCardsPdfTest::pagesOfEightWords()
{
    QFETCH(int, count);
    QFETCH(QList<int>, pages);
    const Pairs words = numbered(count);
    const QList<FlashCardsPdf::Page> made =
        FlashCardsPdf::generatePages(words, {QStringLiteral("F"), QStringLiteral("G")});
    QList<int> sizes;
    Pairs all;
    for (const FlashCardsPdf::Page &page : made) {
        sizes.append(int(page.words.size()));
        all += page.words;
        // Every page carries the same meaning font families that were passed in.
        QCOMPARE(page.meaningFamilies, (QStringList{QStringLiteral("F"), QStringLiteral("G")}));
    }
    QCOMPARE(sizes, pages);
    // The pages joined again equal the input, so no word is lost, repeated or reordered.
    QCOMPARE(all, words);
}

void FlashCardsPdfTest::cellGeometry_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QRectF>("cell");
    const double w = 240.9448818897638;
    QTest::newRow("1 card") << 0 << 1 << QRectF(0, 0, w, 361.4173228346457);
    QTest::newRow("4 cards, last") << 3 << 4 << QRectF(w, 361.4173228346457, w, 361.4173228346457);
    // Index 4 of 5 sits at x 0, two rows of 242.83 down, with the same column width as every other
    // case.
    QTest::newRow("5 cards, last") << 4 << 5 << QRectF(0, 2 * 242.83464566929132, w, 242.83464566929132);
    QTest::newRow("6 cards, second") << 1 << 6 << QRectF(w, 0, w, 242.83464566929132);
    QTest::newRow("8 cards, last") << 7 << 8 << QRectF(w, 3 * 182.1259842519685, w, 182.1259842519685);
}

void FlashCardsPdfTest::cellGeometry()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QRectF, cell);
    // On failure the message shows the computed and the expected y.
    QVERIFY2(near(FlashCardsPdf::cell(index, count), cell, 1e-6),
             qPrintable(QStringLiteral("%1 %2").arg(FlashCardsPdf::cell(index, count).y()).arg(cell.y())));
}

void FlashCardsPdfTest::producedCards_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("cardsPerPage");
    QTest::addColumn<QRectF>("lastCard"); // in points from the page's top left corner
    const double margin = 56.69291338582677;
    const double width = 240.9448818897638;
    // 17 words: the single card on the third page has the same cell as a one-card page, at the
    // margin's corner.
    QTest::newRow("17 words: 8, 8 and 1 at the top left")
        << 17 << QList<int>{8, 8, 1} << QRectF(margin, margin, width, 361.4173228346457);
    QTest::newRow("5 words: three rows of 242.83")
        << 5 << QList<int>{5} << QRectF(margin, margin + 2 * 242.83464566929132, width, 242.83464566929132);
}

void FlashCardsPdfTest::producedCards()
{
    QFETCH(int, count);
    QFETCH(QList<int>, cardsPerPage);
    QFETCH(QRectF, lastCard);
    const Pairs words = numbered(count);
    const std::optional<QByteArray> pdf = FlashCardsPdf::document(words);
    QVERIFY(pdf.has_value());
    const QString file = write(*pdf, QStringLiteral("cards.pdf"));
    QCOMPARE(pageCount(file), int(cardsPerPage.size()));
    // pdfinfo names the page size; (A4) must appear in its output.
    QVERIFY(run("pdfinfo", {file}).contains("(A4)"));

    const double margin = 56.69291338582677;
    const QList<QList<Text>> pageTexts = texts(file);
    QCOMPARE(pageTexts.size(), cardsPerPage.size());
    int first = 0;
    for (int page = 0; page < cardsPerPage.size(); ++page) {
        const int cards = cardsPerPage[page];
        // Boxes are paired with cells by position in the list, so the SVG must list the cards in
        // their drawing order.
        QList<QRectF> boxes = redBoxes(file, page + 1);
        QCOMPARE(boxes.size(), cards);
        for (int i = 0; i < cards; ++i) {
            // cell() is relative to the printable area; adding the margin to both coordinates
            // places it on the page.
            const QRectF expected = FlashCardsPdf::cell(i, cards).translated(margin, margin);
            QVERIFY2(near(boxes[i], expected),
                     qPrintable(QStringLiteral("page %1 card %2: %3,%4 %5x%6")
                                    .arg(page + 1)
                                    .arg(i)
                                    .arg(boxes[i].x())
                                    .arg(boxes[i].y())
                                    .arg(boxes[i].width())
                                    .arg(boxes[i].height())));
            // The word and its meaning are printed inside their card.
            for (const QString &expectedText : {words[first + i].word, words[first + i].meaning}) {
                // The first word with that text is taken; numbered texts are unique on a page, so
                // this finds the right one.
                auto found = std::find_if(pageTexts[page].begin(), pageTexts[page].end(),
                                          [&](const Text &t) { return t.text == expectedText; });
                QVERIFY2(found != pageTexts[page].end(), qPrintable(expectedText));
                QVERIFY2(expected.contains(found->box), qPrintable(expectedText));
            }
        }
        // first counts the words on earlier pages, so word first+i is the one on card i.
        first += cards;
        if (page == cardsPerPage.size() - 1)
            QVERIFY(near(boxes.last(), lastCard));
    }
}

void FlashCardsPdfTest::emptyListGivesNoPages()
{
    // An empty list still gives a document, not an empty optional.
    const std::optional<QByteArray> pdf = FlashCardsPdf::document(Pairs{});
    QVERIFY(pdf.has_value());
    QVERIFY(pdf->startsWith("%PDF-"));
    // A page tree with no kids and a count of zero, followed by the end marker and a final
    // newline.
    QVERIFY(pdf->contains("/Type /Pages /Kids [] /Count 0"));
    QVERIFY(pdf->endsWith("%%EOF\n"));
}

// The platform's share function for PDF documents, recording what it is given.
class RecordingPrinting : public PrintingService
{
public:
    // Every sharePdf call in order, with the bytes and the file name.
    QList<std::pair<QByteArray, QString>> shared;
    // The other three functions do nothing and return a default result.
    PrintingResult savePdf(const QByteArray &, const QString &) override { return {}; }
    PrintingResult openPdf(const QByteArray &, const QString &) override { return {}; }
    PrintingResult printPdf(const QByteArray &, const QString &) override { return {}; }
    PrintingResult sharePdf(const QByteArray &pdf, const QString &fileName) override
    {
        shared.append({pdf, fileName});
        return {PrintingResult::Status::Done, {}, {}};
    }
};

void FlashCardsPdfTest::printingHandsTheDocumentOn()
{
    RecordingPrinting printing;
    // The registry is given the address of this local, so it is unregistered before the function
    // returns.
    ServiceRegistry::instance().registerService(Channels::printing, &printing);
    // print hands the document to sharePdf, naming the file after the given name plus .pdf.
    QVERIFY(FlashCardsPdf::print(numbered(3), QStringLiteral("65a1b2c3d4e5f60718293a4b")));
    QCOMPARE(printing.shared.size(), 1);
    QCOMPARE(printing.shared.first().second, QStringLiteral("65a1b2c3d4e5f60718293a4b.pdf"));
    // Three words fit on one page.
    QCOMPARE(pageCount(write(printing.shared.first().first, QStringLiteral("shared.pdf"))), 1);
    // An empty set hands nothing on.
    QVERIFY(!FlashCardsPdf::print({}, QStringLiteral("x")));
    // Still one entry: the empty print returned false without calling sharePdf.
    QCOMPARE(printing.shared.size(), 1);
    ServiceRegistry::instance().unregisterService(Channels::printing);
}

// Mixed text shows the paragraph direction: in a right-to-left meaning the
// first (Persian) run stands right of "book", in a word it stands left.
void FlashCardsPdfTest::meaningsRunRightToLeft()
{
    const QString mixed = QStringLiteral("کتاب book");
    // The same mixed text is both the word and the meaning, so only their direction differs.
    const std::optional<QByteArray> pdf = FlashCardsPdf::document(Pairs{{mixed, mixed}});
    QVERIFY(pdf.has_value());
    const QList<QList<Text>> pages = texts(write(*pdf, QStringLiteral("direction.pdf")));
    QCOMPARE(pages.size(), 1);
    QList<Text> books, persian;
    // Every piece that isn't book counts as Persian; pdftotext may split the Persian into more
    // than one piece.
    for (const Text &t : pages.first())
        (t.text == QLatin1String("book") ? books : persian).append(t);
    QCOMPARE(books.size(), 2);
    // Sorted by height: the word is printed above its meaning, so books[0] is the word and
    // books[1] the meaning.
    std::sort(books.begin(), books.end(), [](const Text &a, const Text &b) { return a.box.y() < b.box.y(); });
    auto persianBeside = [&](const Text &book) {
        QList<double> xs;
        for (const Text &t : persian) {
            // Pieces whose centre lies within 3 points of the book's centre height are taken as on
            // its line.
            if (std::abs(t.box.center().y() - book.box.center().y()) < 3)
                xs.append(t.box.center().x());
        }
        return xs;
    };
    const QList<double> inWord = persianBeside(books[0]);
    const QList<double> inMeaning = persianBeside(books[1]);
    QVERIFY(!inWord.isEmpty() && !inMeaning.isEmpty());
    for (double x : inWord)
        QVERIFY(x < books[0].box.left());
    for (double x : inMeaning)
        QVERIFY(x > books[1].box.right());
}

void FlashCardsPdfTest::wordsInOtherScriptsStayReadable()
{
    const Pairs words = {{QStringLiteral("λέξη"), QStringLiteral("слово")},
                         {QStringLiteral("слово"), QStringLiteral("λέξη")},
                         {QStringLiteral("واژه"), QStringLiteral("word")}};
    const std::optional<QByteArray> pdf = FlashCardsPdf::document(words);
    QVERIFY(pdf.has_value());
    const QString file = write(*pdf, QStringLiteral("scripts.pdf"));
    QStringList printed;
    // value(0) gives an empty list when there is no page, and the counts below then fail.
    for (const Text &t : texts(file).value(0))
        printed.append(t.text);
    for (const QString &expected : {"λέξη", "слово", "word"})
        QCOMPARE(int(printed.count(expected)), QString(expected) == QLatin1String("word") ? 1 : 2);
    // Every font of the document is embedded, the asset font among them.
    const QString fonts = QString::fromUtf8(run("pdffonts", {file}));
    QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans")), qPrintable(fonts));
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        // ... emb sub uni object-number generation
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counting from the right keeps the check independent of how many spaces the name and type
        // columns hold; that column is emb.
        QVERIFY2(columns.size() > 5 && columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(line));
    }
}

void FlashCardsPdfTest::everyScriptOfTheMeaningsIsEmbeddedAndReadBack_data()
{
    QTest::addColumn<QString>("meaning");
    QTest::newRow("Latin") << QStringLiteral("façade");
    QTest::newRow("Cyrillic") << QStringLiteral("собака");
    QTest::newRow("Greek") << QStringLiteral("σκύλος");
    QTest::newRow("Arabic") << QStringLiteral("كلب");
    QTest::newRow("Persian") << QStringLiteral("سگ");
    QTest::newRow("Hebrew") << QStringLiteral("כלב");
    // Conjuncts (त्त) are drawn, but the writer maps their glyphs to no letters.
    QTest::newRow("Devanagari") << QStringLiteral("पानी");
    QTest::newRow("Bengali") << QStringLiteral("কুকুর");
    QTest::newRow("Gurmukhi") << QStringLiteral("ਕੁੱਤਾ");
    QTest::newRow("Thai") << QStringLiteral("หมา");
    QTest::newRow("Chinese") << QStringLiteral("狗");
    QTest::newRow("Japanese") << QStringLiteral("いぬ");
    QTest::newRow("Korean") << QStringLiteral("개");
}

void FlashCardsPdfTest::everyScriptOfTheMeaningsIsEmbeddedAndReadBack()
{
    // The meaning on a card of its own, and the same text as a word: both read
    // back as text, so every letter had a glyph of an embedded font.
    QFETCH(QString, meaning);
    const std::optional<QByteArray> pdf =
        FlashCardsPdf::document(Pairs{{QStringLiteral("dog"), meaning}, {meaning, QStringLiteral("dog")}});
    QVERIFY(pdf.has_value());
    const QString file = write(*pdf, QStringLiteral("script.pdf"));
    // Compatibility forms (Arabic letters in their joined shapes) read as the
    // letters; the reader may part right-to-left letters with spaces.
    QString text =
        QString::fromUtf8(run("pdftotext", {file, QStringLiteral("-")})).normalized(QString::NormalizationForm_KC);
    // Spaces go before counting, so a word split into letters still counts as one match.
    text.remove(QLatin1Char(' '));
    // Exactly two: one from each card.
    QVERIFY2(text.count(meaning.normalized(QString::NormalizationForm_KC)) == 2, qPrintable(text));
    const QString fonts = QString::fromUtf8(run("pdffonts", {file}));
    // Same check as above: every listed font must be embedded.
    for (const QString &line : fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() > 5 && columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(line));
    }
}

QTEST_MAIN(FlashCardsPdfTest)
#include "flash_cards_pdf_test.moc"
