#pragma once

#include <chrono>
#include <string_view>

namespace invoicedesk {

// A step of a long piece of work as the user is shown it: its text and how
// many of `total` steps are done.
struct WorkStep {
    std::string_view text;  // "Printing copy 3 of 10"
    int done = 0;
    int total = 0;
};

// A printer wait is told of in slices of at most this long.
inline constexpr std::chrono::milliseconds PrinterWaitSlice{100};
// A printer that has taken no byte for this long is said to be waited for.
inline constexpr std::chrono::seconds PrinterSilence{10};
// What the user is told then (Windows-1252: byte 133 is the ellipsis).
inline constexpr std::string_view PrinterWaitingText = "Waiting for the printer\x85";

// How a long piece of work (many printed copies, the sales report) tells the
// user how far it has come and asks whether to go on. The user's input is
// taken only inside these calls: nothing else of the program runs between
// two steps. Made by Ui::startWork for one piece of work; the work ends when
// it is destroyed.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;

    // Before each step. False: the user has asked to stop; the work stops
    // before this step, every step before it done in full. Once false,
    // always false.
    virtual bool goOn(const WorkStep& step) = 0;

    // While the printer takes nothing, after every slice of the wait (at most
    // PrinterWaitSlice). `silent`: it has taken no byte for PrinterSilence,
    // and the user is told PrinterWaitingText. False (only when silent): the
    // user has given the printer up; the print then ends as a failed write
    // does. A stop asked for before only stops the work at its next step.
    virtual bool keepWaiting(bool silent) = 0;
};

}  // namespace invoicedesk
