/*
 * Scales dialog units to pixels by base units measured once from a font. All conversions go
 * through one rounding helper, in integers.
 */
#include "ui/qt/dialog_units.h"

#include <QFontMetrics>

namespace invoicedesk {
namespace {

constexpr int UnitsPerCharWidth = 4;
constexpr int UnitsPerCharHeight = 8;
constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int AlphabetLength = 52;

// units * base / divisor, rounded half away from zero.
int scale(int units, int base, int divisor) {
    // Widened so the product cannot overflow int. Division truncates toward zero, so a negative
    // product is negated first: 7 units at base 6 give 42 / 4 = 11, and -7 give -11.
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

}  // namespace

DialogUnits DialogUnits::of(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(QString::fromLatin1(Alphabet));
    const int averageWidth = (alphabetWidth + AlphabetLength / 2) / AlphabetLength;
    return DialogUnits(averageWidth, metrics.height());
}

int DialogUnits::toPixelsX(int units) const { return scale(units, baseX_, UnitsPerCharWidth); }
int DialogUnits::toPixelsY(int units) const { return scale(units, baseY_, UnitsPerCharHeight); }

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
    // Each value is rounded alone: at base 6, x 1 and width 1 end at 2 + 2 = 4, though unit 2 is
    // pixel 3.
    return QRect(toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height));
}

}  // namespace invoicedesk
