#pragma once

#include <QFont>
#include <QRect>

namespace invoicedesk {

// Converts dialog units to pixels with the base units of a dialog's font: a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its character height.
class DialogUnits {
public:
    DialogUnits(int averageCharWidth, int charHeight) : baseX_(averageCharWidth), baseY_(charHeight) {}

    // The base units of `font`: the average width of the 52 Latin letters
    // (rounded to whole pixels) and the font's height.
    static DialogUnits of(const QFont& font);

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

    // Rounded to the nearest pixel.
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int width, int height) const;

private:
    int baseX_;
    int baseY_;
};

}  // namespace invoicedesk
