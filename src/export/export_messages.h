#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace invoicedesk {

// The lines the export writes to standard error, each starting with the
// program's name; texts of the books in them are written in UTF-8.
class ExportMessages {
public:
    explicit ExportMessages(std::ostream& out) : out_(out) {}

    void line(std::string_view text);
    // A damaged record or line, left out: the export ends with status 1.
    void damage(std::string_view text);
    bool sawDamage() const { return sawDamage_; }

    // `bytes` of the books, quoted, for a message.
    static std::string quoted(std::string_view bytes);

private:
    std::ostream& out_;
    bool sawDamage_ = false;
};

}  // namespace invoicedesk
