/*
 * Fills a list with account numbers or product codes and deletes the entry the user selects, after
 * a Yes. listKind_ records which kind the list holds, and selectionChanged picks the files to
 * change by it. Program-made changes to the list raise revision_.
 */
#include "master/delete_dialog_model.h"

#include "data/account_file.h"
#include "data/product_files.h"
#include "report/reset.h"
#include "ui/message_texts.h"

namespace invoicedesk {

namespace {
constexpr std::size_t ProtectedCodeIndex = 0;  // "MISC", the invoice window's ad-hoc entry
}  // namespace

// listKind keeps the caller's value while entries_ starts empty; until a list is filled, the index
// check in selectionChanged returns before the kind matters.
DeleteDialogModel::DeleteDialogModel(Ui& ui, DataFiles& files, DeleteListKind& listKind)
    : ui_(ui), files_(files), listKind_(listKind) {}

void DeleteDialogModel::listAccounts() {
    // Read before the list is touched: a missing file ends the program with
    // the list as it was.
    const std::vector<std::string> lines = listAccountNumbers(files_);
    fill(lines, DeleteListKind::Accounts);
}

void DeleteDialogModel::listCodes() {
    const std::vector<std::string> lines = listProductCodes(files_);
    fill(lines, DeleteListKind::Codes);
}

void DeleteDialogModel::invoices() { confirmReset(ui_, files_); }

void DeleteDialogModel::cancel() { requestClose(); }

void DeleteDialogModel::fill(const std::vector<std::string>& lines, DeleteListKind kind) {
    entries_.clear();
    // A 40-character line shows its first 25 but keeps all 40 as key; a shorter line is shown
    // whole.
    for (const std::string& line : lines) entries_.push_back(Entry{line, line.substr(0, ShownLength)});
    selected_.reset();
    listKind_ = kind;
    ++revision_;
}

void DeleteDialogModel::selectionChanged(std::size_t index) {
    if (index >= entries_.size()) return;
    selected_ = index;

    switch (listKind_) {
        case DeleteListKind::None:
            return;
        case DeleteListKind::Codes: {
            // The guard goes by position, not text, so fill must keep the order of the lines it is
            // given.
            if (index == ProtectedCodeIndex) {
                ui_.messageBox(ProtectedCodeText, "", MessageIcon::None, MessageButtons::Ok);
                return;
            }
            // Copied because removeEntry erases the entry before the file deletions use its key.
            const std::string key = entries_[index].key;
            if (!confirmDeletion(entries_[index], DeleteCodeCaption)) return;
            removeEntry(index);
            deleteProductCode(files_, key);
            deleteProductRecords(files_, key);
            return;
        }
        case DeleteListKind::Accounts: {
            const std::string key = entries_[index].key;
            if (!confirmDeletion(entries_[index], DeleteAccountCaption)) return;
            removeEntry(index);
            deleteAccount(files_, key);
            return;
        }
    }
}

bool DeleteDialogModel::confirmDeletion(const Entry& entry, std::string_view caption) {
    // The box names the whole line that the deletion removes, not just what
    // the list shows of it.
    return ui_.messageBox(entry.key, caption, MessageIcon::Question, MessageButtons::YesNoCancel) ==
           Answer::Yes;
}

// Later entries move up one place, so a kept index would select the wrong line.
void DeleteDialogModel::removeEntry(std::size_t index) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    selected_.reset();
    ++revision_;
}

}  // namespace invoicedesk
