#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_files.h"
#include "master/delete_list_kind.h"
#include "ui/ui.h"

namespace invoicedesk {

// The delete dialog ("Delete Procedure", template "DELETE"): a list of the
// account numbers or product codes and the buttons that fill it, delete from
// it and clear the archive. The Qt view draws entries() and selectedIndex()
// after every handler and forwards the buttons and the user's selection
// changes; nothing else may call selectionChanged.
//
// `ui`, `files` and `listKind` must outlive the model.
class DeleteDialogModel final : public WindowModel {
public:
    // What a list entry shows: the first 25 characters of its line.
    static constexpr std::size_t ShownLength = 25;

    struct Entry {
        std::string key;    // the whole line, which the deletion compares with
        std::string shown;  // its first 25 characters
    };

    DeleteDialogModel(Ui& ui, DataFiles& files, DeleteListKind& listKind);

    // "List Accounts" (150): the account number lines of "dbase.yyy".
    void listAccounts();
    // "List Codes" (152): the lines of "aa2.yyy".
    void listCodes();
    // "Invoices" (155): offers to clear the archive; the list is not touched.
    void invoices();
    // "Cancel" (2): closes the dialog.
    void cancel();
    // The user made `index` the selected entry (mouse or keyboard). The first
    // code is refused; any other entry is offered for deletion, and on Yes it
    // leaves the list (which then has no selection) and its file(s).
    void selectionChanged(std::size_t index);

    const std::vector<Entry>& entries() const { return entries_; }
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    DeleteListKind listKind() const { return listKind_; }
    // Grows with every change of entries() or selectedIndex() made by the
    // program, so that a view can tell when to redraw.
    unsigned revision() const { return revision_; }

private:
    void fill(const std::vector<std::string>& lines, DeleteListKind kind);
    bool confirmDeletion(const Entry& entry, std::string_view caption);
    void removeEntry(std::size_t index);

    Ui& ui_;
    DataFiles& files_;
    DeleteListKind& listKind_;
    std::vector<Entry> entries_;
    std::optional<std::size_t> selected_;
    unsigned revision_ = 0;
};

}  // namespace invoicedesk
