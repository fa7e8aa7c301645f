#pragma once

#include "app_global.h"
#include "models/word_pair.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// Flash cards of a word list on A4 pages: 8 cards a page in a grid of two
// columns, each card a red-bordered box with the word, a red rule and the
// meaning (set right to left in the font of "assets/pdf.ttf", with the
// distribution's Noto and WenQuanYi fonts for the scripts it lacks).
//
//     FlashCardsPdf::print(WordPair::listOf(words), setId); // "<setId>.pdf"
//
// All lengths are in points (1/72 inch); page coordinates start at the top
// left corner of the page.
class APP_EXPORT FlashCardsPdf
{
public:
    static constexpr int cardsPerPage = 8;
    static constexpr double pageWidth = 595.275590551181;   // 210 mm
    static constexpr double pageHeight = 841.8897637795275; // 297 mm
    static constexpr double margin = 56.69291338582677;     // 2 cm on every side
    static constexpr double contentWidth = pageWidth - 2 * margin;
    static constexpr double contentHeight = pageHeight - 2 * margin;
    static constexpr double cellWidth = contentWidth / 2;
    static constexpr double border = 1;
    static constexpr double padding = 8;
    static constexpr double textSize = 16;
    static constexpr double gap = 5;
    static constexpr double ruleBand = 16;

    // One page: its words (copied when the pages are made) and the font
    // families of the meanings, the first one's letters first.
    struct Page
    {
        QList<WordPair> words;
        QStringList meaningFamilies;
    };

    // Pages of up to 8 words each, in list order; none for an empty list.
    static QList<Page> generatePages(const QList<WordPair> &words, const QStringList &meaningFamilies);

    // The cell of card `index` (0 to 7) on a page of `count` cards, relative
    // to the content area: two columns filled row by row, no gaps; the
    // height is the smaller of 1.5 times the width and the content height
    // divided by the rows.
    static QRectF cell(int index, int count);

    // Registers the font of "assets/pdf.ttf" (once) and returns its family;
    // none when the asset cannot be loaded.
    static std::optional<QString> assetFontFamily();
    // Registers the distribution's fonts of the scripts the asset font lacks
    // (Devanagari, Bengali, Gurmukhi, Thai, Hebrew, Chinese, Japanese, Korean,
    // ...) once, and returns the families of those installed.
    static QStringList scriptFontFamilies();

    // The PDF document of the words with the asset font; none when the font
    // cannot be loaded.
    static std::optional<QByteArray> document(const QList<WordPair> &words);
    static QByteArray document(const QList<Page> &pages);

    // Hands the document to the platform's PDF share function (print, save
    // or open); false when no such service is registered.
    static bool share(const QByteArray &pdf, const QString &fileName);
    // "Print flash cards": the document of the words, shared as setId + ".pdf".
    // Nothing happens (false) for no words (viewers do not open a document
    // without pages) or when the font cannot be loaded.
    static bool print(const QList<WordPair> &words, const QString &setId);

private:
    static void paintPage(QPainter &painter, const Page &page, double unit);
};
