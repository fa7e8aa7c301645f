/*
 * Builds the flash-card PDF in memory and hands it to the platform printing service. print asks
 * document(words) for the bytes. That step loads the asset font and the installed script fonts,
 * splits the words into pages of eight with generatePages, and paints each page with paintPage
 * through a QPdfWriter at 1200 dpi, after which share hands the bytes over. Lengths stay in points
 * and are multiplied by the device units per point only when drawn. The two font lookups register
 * their fonts once, inside function-local statics.
 */
#include "features/flash_cards_pdf.h"

#include "helpers/log.h"
#include "platform/channels.h"
#include "platform/printing_service.h"
#include "platform/service_registry.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Device units per point of the writer (it draws at 1200 dots per inch).
constexpr int resolution = 1200;
// 1200 / 72 gives about 16.67 device units per point, so a 1-point border is about 16.7 units
// wide.
constexpr double unitsPerPoint = resolution / 72.0;
const QColor red(0xF4, 0x43, 0x36);

// A text broken into lines of at most `width` device units, each line
// centred; the layout's height in device units.
struct Paragraph
{
    // The layout is kept so that draw() can paint it later at any origin; its lines sit at x = 0,
    // with y running down from 0.
    QTextLayout layout;
    double height = 0;

    Paragraph(const QString &text, const QFont &font, Qt::LayoutDirection direction, double width)
        : layout(text, font)
    {
        QTextOption option(Qt::AlignHCenter);
        option.setTextDirection(direction);
        // Lines break at word boundaries first, and inside a word only when that word alone is
        // wider than the line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        // Each line takes the full width and sits just below the previous one, so height ends as
        // the sum of the line heights.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    }
};

// A font of 16 points on the writer (text is laid out at its resolution).
QFont cardFont(const QStringList &families, QPaintDevice *device)
{
    // The font is built for the paint device so that point sizes resolve against the writer's 1200
    // dpi rather than the screen's.
    QFont font(QFont(), device);
    font.setFamilies(families);
    font.setPointSizeF(FlashCardsPdf::textSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QList<FlashCardsPdf::Page> FlashCardsPdf::generatePages(const QList<WordPair> &words,
                                                        const QStringList &meaningFamilies)
{
    QList<Page> pages;
    // The loop steps by eight and the last page takes what remains: 19 words give pages of 8, 8
    // and 3 words.
    for (qsizetype i = 0; i < words.size(); i += cardsPerPage)
        pages.append({words.mid(i, std::min<qsizetype>(cardsPerPage, words.size() - i)), meaningFamilies});
    return pages;
}

QRectF FlashCardsPdf::cell(int index, int count)
{
    // Rows round up, so 3 cards need 2 rows.
    const int rows = (count + 1) / 2;
    // The height is capped at 1.5 times the cell width and shrinks so that all rows fit. With
    // cellWidth about 240.9 and contentHeight about 728.5, 8 cards (4 rows) get about 182.1 each,
    // while 1 or 2 cards get 361.4. max(rows, 1) keeps a count of 0 from dividing by zero.
    const double height = std::min(1.5 * cellWidth, contentHeight / std::max(rows, 1));
    // Even indexes go in the left column and odd ones in the right: index 5 lands in column 1, row
    // 2.
    return QRectF((index % 2) * cellWidth, (index / 2) * height, cellWidth, height);
}

std::optional<QString> FlashCardsPdf::assetFontFamily()
{
    // The lambda runs once, and a failure is cached as well, so a missing asset is not tried
    // again.
    static std::optional<QString> family = []() -> std::optional<QString> {
        QFile file(QStringLiteral(":/assets/pdf.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // addApplicationFontFromData returns -1 for data it cannot load, and then no family is
        // returned.
        if (id < 0 || families.isEmpty())
            return std::nullopt;
        return families.first();
    }();
    return family;
}

QStringList FlashCardsPdf::scriptFontFamilies()
{
    static const QStringList families = [] {
        // TrueType outlines only: the PDF writer embeds those as text that
        // readers can search and copy.
        static const char *const files[] = {
            "fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
            "fonts/truetype/noto/NotoSansBengali-Regular.ttf",
            "fonts/truetype/noto/NotoSansGurmukhi-Regular.ttf",
            "fonts/truetype/noto/NotoSansGujarati-Regular.ttf",
            "fonts/truetype/noto/NotoSansOriya-Regular.ttf",
            "fonts/truetype/noto/NotoSansTamil-Regular.ttf",
            "fonts/truetype/noto/NotoSansTelugu-Regular.ttf",
            "fonts/truetype/noto/NotoSansKannada-Regular.ttf",
            "fonts/truetype/noto/NotoSansMalayalam-Regular.ttf",
            "fonts/truetype/noto/NotoSansSinhala-Regular.ttf",
            "fonts/truetype/noto/NotoSansThai-Regular.ttf",
            "fonts/truetype/noto/NotoSansLao-Regular.ttf",
            "fonts/truetype/noto/NotoSansKhmer-Regular.ttf",
            "fonts/truetype/noto/NotoSansMyanmar-Regular.ttf",
            "fonts/truetype/noto/NotoSansGeorgian-Regular.ttf",
            "fonts/truetype/noto/NotoSansArmenian-Regular.ttf",
            "fonts/truetype/noto/NotoSansEthiopic-Regular.ttf",
            "fonts/truetype/noto/NotoSansHebrew-Regular.ttf",
            "fonts/truetype/wqy/wqy-microhei.ttc", // Chinese, Japanese kana and Korean Hangul
        };
        QStringList out;
        for (const char *file : files) {
            // locate returns an empty path when no data directory holds the file, and that font is
            // then skipped.
            const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(file));
            const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
            const QStringList found = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
            // Only the first family of each file is kept, and a family already in the list is not
            // added again.
            if (!found.isEmpty() && !out.contains(found.first()))
                out.append(found.first());
        }
        if (out.isEmpty())
            Log::d(QStringLiteral("no Noto or WenQuanYi fonts: printed cards show only the scripts of assets/pdf.ttf"));
        return out;
    }();
    return families;
}

std::optional<QByteArray> FlashCardsPdf::document(const QList<WordPair> &words)
{
    const std::optional<QString> family = assetFontFamily();
    if (!family) {
        Log::e(QStringLiteral("the flash cards were not printed: the font assets/pdf.ttf could not be loaded"));
        return std::nullopt;
    }
    // The asset family comes first, so its glyphs are used first; the script fonts only supply
    // letters it lacks.
    return document(generatePages(words, QStringList{*family} + scriptFontFamilies()));
}

// A PDF document without pages (the writer always starts a first page).
static QByteArray emptyDocument()
{
    // The document is built by hand: a header, two objects (the catalog and an empty page tree), a
    // cross-reference table with each object's byte offset, and a trailer that points at the
    // table.
    QByteArray pdf("%PDF-1.4\n");
    const QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"};
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is written, because the cross-reference table
        // needs the byte where the object starts.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the free-list head the format requires, which is why the count is objects.size()
    // + 1.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray FlashCardsPdf::document(const QList<Page> &pages)
{
    // An empty list returns the pageless document and never opens a writer.
    if (pages.isEmpty())
        return emptyDocument();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setCreator(QStringLiteral("Vocaby"));
        // The writer would round the margins to whole points; the cards are
        // placed from the page's corner instead.
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter(&writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // newPage runs only between pages, because the painter has already begun the first
            // one.
            if (i > 0)
                writer.newPage();
            paintPage(painter, pages.at(i), unitsPerPoint);
        }
        painter.end();
    }
    return bytes;
}

// Draws the cards of one page; the painter's origin is the top left corner
// of the page, `unit` device units make one point.
void FlashCardsPdf::paintPage(QPainter &painter, const Page &page, double unit)
{
    // Words are set in the writer's usual sans-serif font; letters it lacks
    // come from the meanings' font, which covers many more scripts.
    const QFont wordFont = cardFont(QStringList{QStringLiteral("Helvetica")} + page.meaningFamilies, painter.device());
    const QFont meaningFont = cardFont(page.meaningFamilies, painter.device());
    const double inset = border + padding;
    for (int i = 0; i < page.words.size(); ++i) {
        // Cells are relative to the content area, so the margin is added here to place them on the
        // page.
        const QRectF box = cell(i, int(page.words.size())).translated(margin, margin);
        // The border lies inside the cell.
        painter.setPen(QPen(red, border * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const double half = border / 2;
        // A stroke is centred on its path, so the rectangle is inset by half the border on every
        // side to keep the whole stroke within the cell.
        painter.drawRect(QRectF((box.x() + half) * unit, (box.y() + half) * unit, (box.width() - border) * unit,
                                (box.height() - border) * unit));

        // The text keeps border plus padding (9 points) from every edge, so a 240.9-point cell
        // leaves about 222.9 points of line width.
        const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
        const double width = inner.width() * unit;
        Paragraph word(page.words.at(i).word, wordFont, Qt::LeftToRight, width);
        // Meanings are always laid out right to left, whatever their script.
        Paragraph meaning(page.words.at(i).meaning, meaningFont, Qt::RightToLeft, width);
        // The column holds the word lines, a gap, the 16-point rule band, another gap and the
        // meaning lines; with one line each, that is two line heights plus 26 points.
        const double column = word.height + (2 * gap + ruleBand) * unit + meaning.height;
        // The column is centred in the card and may overflow it.
        double y = inner.center().y() * unit - column / 2;
        const double x = inner.x() * unit;

        painter.setPen(Qt::black);
        word.layout.draw(&painter, QPointF(x, y));
        y += word.height + gap * unit;
        painter.setPen(QPen(red, 1 * unit, Qt::SolidLine, Qt::FlatCap));
        // The rule runs through the middle of its band, 8 points below the band's top.
        const double ruleY = y + ruleBand * unit / 2;
        painter.drawLine(QPointF(x, ruleY), QPointF(x + width, ruleY));
        y += (ruleBand + gap) * unit;
        painter.setPen(Qt::black);
        meaning.layout.draw(&painter, QPointF(x, y));
    }
}

bool FlashCardsPdf::print(const QList<WordPair> &words, const QString &setId)
{
    // A document without pages is valid, but viewers refuse to open one.
    if (words.isEmpty())
        return false;
    // When the font cannot be loaded there are no bytes, and print returns false without sharing.
    const std::optional<QByteArray> pdf = document(words);
    return pdf && share(*pdf, setId + QStringLiteral(".pdf"));
}

bool FlashCardsPdf::share(const QByteArray &pdf, const QString &fileName)
{
    auto *printing = ServiceRegistry::instance().get<PrintingService>(Channels::printing);
    if (!printing) {
        Log::e(QStringLiteral("no printing service is registered"));
        return false;
    }
    const PrintingResult result = printing->sharePdf(pdf, fileName);
    // A share the service reports as failed is only logged, so true means the document was handed
    // over, not that it was printed or saved.
    if (result.status == PrintingResult::Status::Failed)
        Log::e(QStringLiteral("the flash cards were not shared: ") + result.error);
    return true;
}
