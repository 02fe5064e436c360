#include "ui/qt/template_dialog.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/bounded_line_edit.h"
#include "ui/qt/codec.h"

namespace invoicedesk {
namespace {

// The frame drawn round a dialog without a caption bar, in pixels.
constexpr int ModalFrameWidth = 2;

Qt::WindowFlags flagsFor(const DialogTemplate& dialogTemplate) {
    if (!dialogTemplate.hasCaption) return Qt::Dialog | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialogTemplate.hasSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// A static text is laid out on several lines only where its rectangle holds
// two lines of the dialog font; the labels beside the edits are one line high
// and must never break.
constexpr int LinesOfAWrappingStatic = 2;

QLabel* makeStatic(const ControlTemplate& control, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(fromWindows1252(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

// Sets the rectangle of a static text. A one-line text wider than its
// rectangle grows away from the side it is aligned to (a right-aligned label
// keeps its right edge, a centred one its centre), so it is drawn whole in
// place of being cut or broken.
void placeStatic(QLabel& label, QRect rect) {
    const QFontMetrics metrics(label.font());
    if (rect.height() >= LinesOfAWrappingStatic * metrics.lineSpacing()) {
        label.setWordWrap(true);
        label.setGeometry(rect);
        return;
    }
    label.setWordWrap(false);
    const int needed = metrics.horizontalAdvance(label.text());
    const int extra = needed - rect.width();
    if (extra > 0) {
        const Qt::Alignment horizontal = label.alignment() & Qt::AlignHorizontal_Mask;
        if (horizontal & Qt::AlignRight) {
            rect.setLeft(rect.left() - extra);
        } else if (horizontal & Qt::AlignHCenter) {
            rect.setLeft(rect.left() - extra / 2);
            rect.setRight(rect.right() + (extra - extra / 2));
        } else {
            rect.setRight(rect.right() + extra);
        }
    }
    rect.setHeight(std::max(rect.height(), metrics.height()));
    label.setGeometry(rect);
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(owner, flagsFor(dialogTemplate)), template_(dialogTemplate), units_(DialogUnits::of(font())) {
    setWindowTitle(fromWindows1252(template_.caption));
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QString::fromStdString(template_.name));
    setFixedSize(units_.toPixelsX(template_.width), units_.toPixelsY(template_.height));
    buildControls();
    placeRelativeToOwner(owner);
}

void TemplateDialog::buildControls() {
    for (const ControlTemplate& control : template_.controls) {
        QWidget* widget = nullptr;
        switch (control.kind) {
            case ControlKind::Edit: {
                auto* edit = new BoundedLineEdit(this);
                widget = edit;
                break;
            }
            case ControlKind::DefaultButton:
            case ControlKind::Button: {
                auto* button = new QPushButton(fromWindows1252(control.text), this);
                button->setDefault(control.kind == ControlKind::DefaultButton);
                const int id = control.id;
                connect(button, &QPushButton::clicked, this, [this, id] { chooseCommand(id); });
                widget = button;
                break;
            }
            case ControlKind::LeftStatic:
                widget = makeStatic(control, Qt::AlignLeft, this);
                break;
            case ControlKind::RightStatic:
                widget = makeStatic(control, Qt::AlignRight, this);
                break;
            case ControlKind::CenteredStatic:
                widget = makeStatic(control, Qt::AlignHCenter, this);
                break;
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                widget = list;
                break;
            }
        }
        const QRect rect = units_.toPixels(control.x, control.y, control.width, control.height);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            placeStatic(*label, rect);
        } else {
            widget->setGeometry(rect);
        }
        if (control.id >= 0) {
            widget->setObjectName(QStringLiteral("control%1").arg(control.id));
            controls_.emplace(control.id, widget);
        }
    }
}

void TemplateDialog::placeRelativeToOwner(QWidget* owner) {
    QPoint origin(0, 0);
    if (owner) {
        QWidget* clientArea = owner;
        if (auto* mainWindow = qobject_cast<QMainWindow*>(owner); mainWindow && mainWindow->centralWidget()) {
            clientArea = mainWindow->centralWidget();
        }
        origin = clientArea->mapToGlobal(QPoint(0, 0));
    }
    move(origin + QPoint(units_.toPixelsX(template_.x), units_.toPixelsY(template_.y)));
}

QWidget* TemplateDialog::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void TemplateDialog::chooseCommand(int id) {
    emit commandChosen(id);
    handleCommand(id);
}

void TemplateDialog::reject() { chooseCommand(CancelCommand); }

void TemplateDialog::handleCommand(int id) {
    if (id == OkCommand) accept();
    if (id == CancelCommand) QDialog::reject();
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // A focused push button takes Enter itself; otherwise the default
        // button's command, or command 1 when the dialog has no default button.
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        }
        chooseCommand(OkCommand);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (template_.hasCaption) return;
    // The modal frame that the window manager does not draw without a caption bar.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), ModalFrameWidth));
    const int inset = ModalFrameWidth / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset, -inset));
}

}  // namespace invoicedesk
