/*
 * Shows the program's message boxes through QMessageBox. The helpers translate icon and button
 * choices into Qt's values and the clicked button back into an Answer; makeMessageBox only builds
 * the box, while runMessageBox also shows it and waits for the result.
 */
#include "platform/qt/message_box.h"

#include "platform/qt/codec.h"

namespace invoicedesk {
namespace {

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // warn when a new enumerator is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Answer answerOf(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        // Covers the Ok button, and would also turn any button newly added to qtButtons into Ok
        // unless it gets its own case here.
        default:
            return Answer::Ok;
    }
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                            MessageIcon icon, MessageButtons buttons) {
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), fromWindows1252(caption), fromWindows1252(text),
                                             qtButtons(buttons), owner);
    // Qt's default format guesses from the content, so a text resembling HTML would be rendered as
    // markup instead of shown literally.
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    // Enter therefore means Yes in both question forms, whereas closing the box without a button
    // never does.
    box->setDefaultButton(buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    return box;
}

Answer runMessageBox(QWidget* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                     MessageButtons buttons) {
    const auto box = makeMessageBox(owner, text, caption, icon, buttons);
    // Waits in a nested event loop, so other events are still processed before this call returns.
    // Its return value is ignored because the clicked button is read from the box itself.
    box->exec();
    if (QAbstractButton* clicked = box->clickedButton()) return answerOf(box->standardButton(clicked));
    // Closed without a button: the answer that goes on least.
    switch (buttons) {
        case MessageButtons::Ok:
            return Answer::Ok;
        case MessageButtons::YesNo:
            return Answer::No;
        case MessageButtons::YesNoCancel:
            return Answer::Cancel;
    }
    return Answer::Cancel;
}

}  // namespace invoicedesk
