#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include "escp/page_model.h"

namespace invoicedesk::escp {

// Draws the placed characters: each glyph in its own cell (never laid out by
// Qt's text layout), scaled to the cell's width, so double width is a 2x
// horizontal scale; an underline is a filled rule under each underlined cell.
// The font is Liberation Mono (Debian package fonts-liberation), whose advance
// at 12 pt is 1/10 inch. Bytes 128 to 255 are drawn as the character table
// each was printed in has them (the italic table's in italics).
class PageRenderer {
public:
    PageRenderer();

    // One PDF page per page, at a resolution of 1080 dots per inch (a multiple
    // of 360 and 216, so every position is whole), titled `title`, written to
    // `device`, which is open for writing and is written straight through (a
    // pipe will do). False when it cannot be written.
    bool writePdf(const PageModel& model, QIODevice& device, const QString& title) const;
    // One page as an image at `dotsPerInch`, white paper.
    QImage renderPage(const PageModel& model, int page, int dotsPerInch) const;

private:
    template <typename Paint>
    void paintPage(const PageModel& model, int page, double dotsPerInch, Paint& painter) const;

    QString family_;
};

}  // namespace invoicedesk::escp
