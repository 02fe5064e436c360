/*
 * Draws the characters of a page model with QPainter, either into a PDF or into an image. Both
 * ways first work out where the page goes on the paper, then set up their device and hand each
 * page to paintPage. That turns the model's units into dots at the device's resolution, while the
 * placement's shift and scale are set on the painter, so the drawing itself works in the page's
 * own coordinates.
 */
#include "escp/renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace invoicedesk::escp {
namespace {

// Makes 3 dots of each unit across (1080 / 360) and 5 of each unit down (1080 / 216).
constexpr int PdfDotsPerInch = 1080;
constexpr double LineHeightInches = 1.0 / 6.0;
constexpr double BaselineShare = 0.78;   // of the line height, from the line's top
constexpr double UnderlineShare = 0.90;  // where the rule sits
constexpr double RuleInches = 1.0 / 100.0;

QString textOf(const Glyph& glyph) {
    const char32_t character = glyph.character;
    return QString::fromUcs4(&character, 1);
}

// Where the model's pages go on `paper`.
PagePlacement placementOf(const PageModel& model, PaperSize paper) {
    // The casts come before the division, since whole-number division would make 8 of 3060 / 360
    // instead of 8.5.
    const PaperSize page{static_cast<double>(model.pageWidth) / UnitsPerInchAcross,
                         static_cast<double>(model.pageHeight) / UnitsPerInchDown};
    return placePage(page, paper);
}

}  // namespace

PageRenderer::PageRenderer() : family_(QStringLiteral("Liberation Mono")) {}

template <typename Paint>
void PageRenderer::paintPage(const PageModel& model, int page, double dotsPerInch,
                             const PagePlacement& placement, Paint& painter) const {
    painter.save();
    // The shift must come before the scale: left and top are inches on the paper, and after the
    // scale they would shrink with the page.
    painter.translate(placement.left * dotsPerInch, placement.top * dotsPerInch);
    painter.scale(placement.scale, placement.scale);
    const double across = dotsPerInch / UnitsPerInchAcross;
    const double down = dotsPerInch / UnitsPerInchDown;
    const double lineHeight = LineHeightInches * dotsPerInch;

    QFont font(family_);
    font.setStyleHint(QFont::Monospace);
    // Rounded to whole pixels and kept at 1 or more, as Qt takes no pixel size of 0: at 100 dots
    // per inch 16.67 becomes 17. The stretch to the cell below makes up for the rounding across.
    font.setPixelSize(std::max(1, static_cast<int>(lineHeight + 0.5)));
    font.setKerning(false);
    QFont italicFont = font;
    italicFont.setItalic(true);
    // Measured for the device being painted, so that advances are in the same dots as the cell
    // widths they are divided into.
    const QFontMetricsF metrics(font, painter.device());
    const QFontMetricsF italicMetrics(italicFont, painter.device());
    painter.setPen(Qt::black);

    for (const PlacedChar& c : model.chars) {
        if (c.page != page) continue;
        const double left = c.x * across;
        const double top = c.y * down;
        const double width = c.width * across;
        if (c.underlined) {
            // 10.8 dots in the PDF; at 72 dots per inch 0.72 is raised to 1, before the
            // placement's scale.
            const double thickness = std::max(1.0, RuleInches * dotsPerInch);
            painter.fillRect(QRectF(left, top + UnderlineShare * lineHeight, width, thickness), Qt::black);
        }
        // Blanks are skipped only after the underline is drawn, so an underlined blank still gets
        // its rule.
        if (c.byte == ' ') continue;
        const Glyph glyph = glyphOf(c.table, c.byte);
        const QString text = textOf(glyph);
        painter.setFont(glyph.italic ? italicFont : font);
        const double advance = (glyph.italic ? italicMetrics : metrics).horizontalAdvance(text);
        painter.save();
        painter.translate(left, top + BaselineShare * lineHeight);
        // Stretches about the glyph's left edge: a 20-dot cell and an advance of 10 give a factor
        // of 2. The save and restore around it keep one character's shift and stretch from
        // carrying over to the next.
        if (advance > 0) painter.scale(width / advance, 1.0);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }
    painter.restore();
}

bool PageRenderer::writePdf(const PageModel& model, QIODevice& device, const QString& title,
                            PaperSize paper) const {
    const PagePlacement placement = placementOf(model, paper);
    QPdfWriter writer(&device);
    writer.setTitle(title);
    writer.setResolution(PdfDotsPerInch);
    // A size within a point of a standard one (Letter, A4, Legal) is named as that one.
    writer.setPageSize(QPageSize(QSizeF(paper.width, paper.height), QPageSize::Inch));
    // With no margins the painter's origin is the paper's corner, from which the placement is
    // measured.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("escp-render"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // A model without pages still gives a PDF of one blank page.
    const int pages = std::max(1, model.pageCount);
    for (int page = 0; page < pages; ++page) {
        // Beginning the painter has already opened the first page.
        if (page > 0) writer.newPage();
        paintPage(model, page, PdfDotsPerInch, placement, painter);
    }
    return painter.end();
}

QImage PageRenderer::renderPage(const PageModel& model, int page, int dotsPerInch, PaperSize paper) const {
    const PagePlacement placement = placementOf(model, paper);
    // Rounded to the nearest dot: A4 at 100 dots per inch is 827 by 1169.
    const int width = static_cast<int>(paper.width * dotsPerInch + 0.5);
    const int height = static_cast<int>(paper.height * dotsPerInch + 0.5);
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(dotsPerInch / 0.0254));
    // A new QImage's pixels are not initialised, so the paper has to be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(model, page, dotsPerInch, placement, painter);
    painter.end();
    return image;
}

}  // namespace invoicedesk::escp
