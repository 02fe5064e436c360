/*
 * Shows the progress of long work and lets the user stop it, while the work itself keeps control
 * of the thread. The work calls goOn() at its steps and keepWaiting() while it waits; both open
 * the dialog when it is due and may process pending events. A click on Cancel arrives during that
 * processing, sets a flag through cancelChosen(), and shows in the return value of the same call.
 */
#include "ui/qt/work_progress_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/qt/codec.h"

namespace invoicedesk {
namespace {

// Wide enough for "Printing the report: account 10000 of 10000".
constexpr int TextMinimumWidth = 320;

}  // namespace

WorkProgressDialog::WorkProgressDialog(const QString& caption, QWidget* owner, std::function<void()> onCancel)
    : QDialog(owner),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(tr("Cancel"), this)),
      onCancel_(std::move(onCancel)) {
    setWindowTitle(caption);
    setObjectName(QStringLiteral("WorkProgressDialog"));
    setWindowModality(Qt::ApplicationModal);
    text_->setTextFormat(Qt::PlainText);
    text_->setMinimumWidth(TextMinimumWidth);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { onCancel_(); });
}

void WorkProgressDialog::showText(const QString& text) {
    if (text_->text() != text) text_->setText(text);
}

void WorkProgressDialog::showBar(int done, int total) {
    // The range goes first because QProgressBar ignores a value outside it: moving from 3 of 3 to
    // 5 of 10, the 5 would be dropped. A total of 0 turns the bar into a busy indicator.
    if (bar_->maximum() != total) bar_->setRange(0, total);
    if (bar_->value() != done) bar_->setValue(done);
}

void WorkProgressDialog::enableCancel(bool enabled) { cancel_->setEnabled(enabled); }

QString WorkProgressDialog::text() const { return text_->text(); }

void WorkProgressDialog::reject() {
    // Escape or the close button: Cancel, if it can be chosen now.
    if (cancel_->isEnabled()) onCancel_();
}

QtWorkProgress::QtWorkProgress(std::string_view caption, QWidget* owner, const MonotonicClock& clock)
    : caption_(fromWindows1252(caption)), owner_(owner), clock_(clock), started_(clock.now()) {}

// The dialog is a child of owner_, so it may already be gone; the QPointer is then null and the
// delete does nothing.
QtWorkProgress::~QtWorkProgress() { delete dialog_.data(); }

bool QtWorkProgress::goOn(const WorkStep& step) {
    silent_ = false;
    stepText_ = fromWindows1252(step.text);
    done_ = step.done;
    total_ = step.total;
    showIfDue(false);
    // A step that comes too soon is only remembered. With steps 15, 30 and 45 ms after the last
    // input, the one at 45 ms refreshes the dialog.
    if (dialog_ && clock_.now() - lastInput_ >= InputEvery) takeInput();
    return !stopChosen_;
}

// Silence opens the dialog at once, without the ShowAfter delay. A stop chosen earlier does not
// end the wait here; goOn() reports it at the next step.
bool QtWorkProgress::keepWaiting(bool silent) {
    silent_ = silent;
    showIfDue(silent);
    takeInput();
    return !(silent && givenUp_);
}

void QtWorkProgress::showIfDue(bool now) {
    if (dialog_ || (!now && clock_.now() - started_ < ShowAfter)) return;
    dialog_ = new WorkProgressDialog(caption_, owner_, [this] { cancelChosen(); });
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void QtWorkProgress::takeInput() {
    if (!dialog_) return;
    dialog_->showText(silent_ ? fromWindows1252(PrinterWaitingText) : stepText_);
    dialog_->showBar(done_, total_);
    // Waiting, Cancel gives the printer up even after a stop was chosen.
    dialog_->enableCancel(silent_ ? !givenUp_ : !stopChosen_);
    lastInput_ = clock_.now();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWorkProgress::cancelChosen() {
    // silent_ still has the value that chose the text on display, so the click is taken for what
    // the user was reading.
    if (silent_) {
        givenUp_ = true;
    } else {
        stopChosen_ = true;
    }
    // Greys the button at once. The next takeInput() sets it afresh from the flags, so it can come
    // back when the wait turns silent.
    if (dialog_) dialog_->enableCancel(false);
}

}  // namespace invoicedesk
