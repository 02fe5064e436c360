#include "app/menu_picture.h"

#include <QFile>
#include <QList>
#include <QPainter>

#include <cstdint>

// Resources compiled into a static library are registered by hand; the
// macro must stand outside any namespace.
static void registerResources() { Q_INIT_RESOURCE(invoicedesk_resources); }

namespace invoicedesk {
namespace {

constexpr const char* MenuPictureResource = ":/BROKEMENU";

}  // namespace

QImage decodeSixteenColourBmp(QByteArrayView bytes) {
    // BITMAPFILEHEADER (14 bytes), BITMAPINFOHEADER (40 or more), the colour
    // table, then rows of 4-bit pixels padded to 4 bytes, bottom row first
    // when the height is positive.
    constexpr qsizetype FileHeader = 14;
    constexpr qsizetype InfoHeader = 40;
    constexpr int MostColours = 16;
    const auto byte = [&bytes](qsizetype at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])); };
    const auto u16 = [&](qsizetype at) { return byte(at) | byte(at + 1) << 8; };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const std::uint32_t pixelsAt = u32(10);
    const std::uint32_t infoSize = u32(14);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto height = static_cast<std::int32_t>(u32(22));
    const std::uint32_t colours = u32(46) == 0 ? MostColours : u32(46);
    if (infoSize < InfoHeader || u16(26) != 1 || u16(28) != 4 || u32(30) != 0 || width <= 0 || height == 0 ||
        colours > MostColours) {
        return {};
    }
    const int rows = height < 0 ? -height : height;
    const qsizetype rowBytes = (static_cast<qsizetype>(width) * 4 + 31) / 32 * 4;
    const qsizetype tableAt = FileHeader + infoSize;
    if (tableAt + 4 * qsizetype{colours} > bytes.size() || pixelsAt + rowBytes * rows > bytes.size()) return {};

    QImage image(width, rows, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (std::uint32_t colour = 0; colour < colours; ++colour) {
        const qsizetype at = tableAt + 4 * qsizetype{colour};
        table.append(qRgb(static_cast<int>(byte(at + 2)), static_cast<int>(byte(at + 1)), static_cast<int>(byte(at))));
    }
    image.setColorTable(table);
    for (int y = 0; y < rows; ++y) {
        const qsizetype row = pixelsAt + rowBytes * (height > 0 ? rows - 1 - y : y);
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pair = byte(row + x / 2);
            const std::uint32_t index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            if (index >= colours) return {};
            line[x] = static_cast<uchar>(index);
        }
    }
    return image;
}

QImage loadMenuPicture() {
    registerResources();
    // Read here rather than by QImage: Qt's reader loads every image plugin
    // to be asked about the bytes first, the larger part of starting up.
    QFile file(QString::fromLatin1(MenuPictureResource));
    if (file.open(QIODevice::ReadOnly)) {
        QImage picture = decodeSixteenColourBmp(file.readAll());
        if (!picture.isNull()) return picture;
    }
    return QImage(QString::fromLatin1(MenuPictureResource));
}

void paintMenuPicture(QPainter& painter, const QImage& picture) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(MenuPictureTarget, picture, picture.rect());
    painter.restore();
}

}  // namespace invoicedesk
