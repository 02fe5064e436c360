#pragma once

#include <QMessageBox>
#include <memory>
#include <string_view>

#include "ui/ui.h"

namespace invoicedesk {

// A message box as the commands ask for it: text and caption in Windows-1252
// (an empty caption titles the box "Invoice Desk"), the icon, the buttons (Yes
// the default of Yes/No and Yes/No/Cancel), modal for the whole application,
// at least captionRoomWidth wide. `owner` may be null.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                            MessageIcon icon, MessageButtons buttons);

// The width a window needs for its caption in a window manager's title bar.
int captionRoomWidth(const QWidget& box);

// Runs the box and returns the button chosen. A box closed without a button
// answers Cancel, No or OK: the answer with which nothing goes on.
Answer runMessageBox(QWidget* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                     MessageButtons buttons);

}  // namespace invoicedesk
