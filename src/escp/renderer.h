#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include "escp/page_model.h"
#include "escp/paper.h"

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

    // One PDF page of the size of `paper` per page, each page placed on it as
    // placePage says, at a resolution of 1080 dots per inch (a multiple of 360
    // and 216, so every position on a paper of the page's size is whole),
    // titled `title`, written to `device`, which is open for writing and is
    // written straight through (a pipe will do). False when it cannot be
    // written.
    bool writePdf(const PageModel& model, QIODevice& device, const QString& title, PaperSize paper) const;
    // One page as an image of `paper` at `dotsPerInch`, white, the page placed
    // on it as placePage says.
    QImage renderPage(const PageModel& model, int page, int dotsPerInch, PaperSize paper) const;

private:
    template <typename Paint>
    void paintPage(const PageModel& model, int page, double dotsPerInch, const PagePlacement& placement,
                   Paint& painter) const;

    QString family_;
};

}  // namespace invoicedesk::escp
