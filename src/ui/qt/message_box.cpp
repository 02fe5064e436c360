#include "ui/qt/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

#include "ui/message_texts.h"
#include "ui/qt/codec.h"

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
        default:
            return Answer::Ok;
    }
}

}  // namespace

int captionRoomWidth(const QWidget& box) {
    QFont titleFont = box.font();
    titleFont.setBold(true);  // as most window managers draw a title
    // The title bar's icon and buttons beside the caption: about one title
    // bar's height each, and as much again for the margins.
    const int decorations = 5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + decorations;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                            MessageIcon icon, MessageButtons buttons) {
    // A box without a caption of its own names the program itself; left
    // untitled, it would show the application's name.
    const std::string_view title = caption.empty() ? UntitledBoxCaption : caption;
    auto box = std::make_unique<QMessageBox>(qtIcon(icon), fromWindows1252(title), fromWindows1252(text),
                                             qtButtons(buttons), owner);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    box->setDefaultButton(buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    // QMessageBox sizes itself to its text and buttons only, so a window
    // manager cuts a longer caption: a spacer across the box's grid makes room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(captionRoomWidth(*box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

Answer runMessageBox(QWidget* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                     MessageButtons buttons) {
    const auto box = makeMessageBox(owner, text, caption, icon, buttons);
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
