#include "app/menu_picture.h"

#include <QPainter>

// Resources compiled into a static library are registered by hand; the
// macro must stand outside any namespace.
static void registerResources() { Q_INIT_RESOURCE(invoicedesk_resources); }

namespace invoicedesk {
namespace {

constexpr const char* MenuPictureResource = ":/BROKEMENU";

}  // namespace

QImage loadMenuPicture() {
    registerResources();
    return QImage(QString::fromLatin1(MenuPictureResource));
}

void paintMenuPicture(QPainter& painter, const QImage& picture) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(MenuPictureTarget, picture, picture.rect());
    painter.restore();
}

}  // namespace invoicedesk
