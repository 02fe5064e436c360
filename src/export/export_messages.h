#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace invoicedesk {

// The lines the export writes to standard error, each starting with the
// program's name; texts of the books in them are written in UTF-8.
class ExportMessages {
public:
    explicit ExportMessages(std::ostream& out) : out_(out) {}

    void line(std::string_view text);
    // A damaged record or line, left out: the export ends with status 1.
    void damage(std::string_view text);
    bool sawDamage() const { return !damages_.empty(); }
    // The texts of the damage lines, without the program's name, in order.
    const std::vector<std::string>& damages() const { return damages_; }

    // `bytes` of the books, quoted, for a message.
    static std::string quoted(std::string_view bytes);

private:
    std::ostream& out_;
    std::vector<std::string> damages_;
};

}  // namespace invoicedesk
