#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace invoicedesk {

// The picture "BROKEMENU": a panel with eight slots, 231 x 111 pixels in 16
// colours, drawn stretched into this rectangle of the main window's client area.
inline constexpr QSize MenuPictureSize(231, 111);
inline constexpr QRect MenuPictureTarget(95, 135, 460, 257);

// Loads the picture from the program's resources.
QImage loadMenuPicture();

// Draws the whole picture stretched into MenuPictureTarget, each target pixel
// a plain copy of its source pixel (no smoothing).
void paintMenuPicture(QPainter& painter, const QImage& picture);

}  // namespace invoicedesk
