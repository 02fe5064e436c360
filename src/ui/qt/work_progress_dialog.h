#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "system/monotonic_clock.h"
#include "system/work_progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace invoicedesk {

// The dialog of long work: its caption, the step in hand, a bar and Cancel.
// Escape and the window's close button mean Cancel; the dialog itself stays
// until the work ends.
class WorkProgressDialog final : public QDialog {
public:
    WorkProgressDialog(const QString& caption, QWidget* owner, std::function<void()> onCancel);

    void showText(const QString& text);
    void showBar(int done, int total);
    void enableCancel(bool enabled);

    QString text() const;
    QPushButton* cancelButton() const { return cancel_; }

    void reject() override;

private:
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    std::function<void()> onCancel_;
};

// The Qt side of WorkProgress. Nothing is shown while the work is young; once
// it has run for ShowAfter (or the printer has gone silent) the dialog opens,
// application-modal, and from then on the calls take the user's input: a
// repaint, a click on Cancel. Before that no input is taken at all, so no
// other command can start inside the work.
//
// Cancel during the steps asks the work to stop at its next step (the button
// then waits, greyed); Cancel while the dialog says PrinterWaitingText gives
// the printer up.
class QtWorkProgress final : public WorkProgress {
public:
    static constexpr std::chrono::milliseconds ShowAfter{500};
    // Input is taken at most this often between steps, which may come fast.
    static constexpr std::chrono::milliseconds InputEvery{40};

    // `owner` (may be null) and `clock` must outlive the object.
    QtWorkProgress(std::string_view caption, QWidget* owner, const MonotonicClock& clock);
    ~QtWorkProgress() override;
    QtWorkProgress(const QtWorkProgress&) = delete;
    QtWorkProgress& operator=(const QtWorkProgress&) = delete;

    bool goOn(const WorkStep& step) override;
    bool keepWaiting(bool silent) override;

    // The dialog once it is shown, else null.
    WorkProgressDialog* dialog() const { return dialog_.data(); }

private:
    void showIfDue(bool now);
    void takeInput();
    void cancelChosen();

    QString caption_;
    QWidget* owner_;
    const MonotonicClock& clock_;
    MonotonicClock::TimePoint started_;
    MonotonicClock::TimePoint lastInput_{};
    QPointer<WorkProgressDialog> dialog_;
    QString stepText_;
    int done_ = 0;
    int total_ = 0;
    bool silent_ = false;
    bool stopChosen_ = false;
    bool givenUp_ = false;
};

}  // namespace invoicedesk
