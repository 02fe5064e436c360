/*
 * Matches a paper's name to a size, finds the system's paper name and fits a page onto a sheet.
 * The system's name is returned as found, without a check that paperNamed knows it, so a caller
 * must handle a name that gives no size. Nothing here keeps state, and files are reached only
 * through the caller's readFile.
 */
#include "escp/paper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace invoicedesk::escp {
namespace {

constexpr char CommentMark = '#';
constexpr std::string_view DefaultPaperName = "letter";
// Sizes closer than this are one size (A4 in inches is not a whole number).
constexpr double SameSizeInches = 0.01;

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::optional<PaperSize> paperNamed(std::string_view name) {
    const std::string lower = lowerCase(name);
    if (lower == "letter") return LetterPaper;
    if (lower == "a4") return A4Paper;
    if (lower == "legal") return LegalPaper;
    return std::nullopt;
}

std::string paperNameInConfiguration(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == CommentMark) {
            // Stops on the line end itself, which the ++at below then passes; a comment with no
            // line end runs to the end of the text.
            at = text.find('\n', at);
            if (at == std::string_view::npos) break;
        } else if (!isBlank(text[at])) {
            std::size_t end = at;
            while (end < text.size() && !isBlank(text[end]) && text[end] != CommentMark) ++end;
            return std::string(text.substr(at, end - at));
        }
        ++at;
    }
    return {};
}

std::string systemPaperName(const char* papersize, const char* paperconf,
                            const std::function<std::optional<std::string>(const std::string&)>& readFile) {
    if (papersize != nullptr && *papersize != '\0') return papersize;
    // Only a null paperconf selects the default file; an empty one is handed to readFile as it is.
    const std::string file = paperconf != nullptr ? paperconf : SystemPaperFile;
    if (const std::optional<std::string> text = readFile(file)) {
        if (std::string name = paperNameInConfiguration(*text); !name.empty()) return name;
    }
    return std::string(DefaultPaperName);
}

PagePlacement placePage(PaperSize page, PaperSize paper) {
    PagePlacement placement{paper};
    if (std::abs(page.width - paper.width) < SameSizeInches &&
        std::abs(page.height - paper.height) < SameSizeInches) {
        return placement;
    }
    const double room = 2 * PaperEdgeInches;
    // Letter on A4: the width allows 7.77 / 8.5 = 0.914 and the height 11.19 / 11 = 1.02, so the
    // scale is 0.914, left 0.25 and top about 0.82.
    placement.scale = std::min({1.0, (paper.width - room) / page.width, (paper.height - room) / page.height});
    placement.left = (paper.width - page.width * placement.scale) / 2;
    placement.top = (paper.height - page.height * placement.scale) / 2;
    return placement;
}

}  // namespace invoicedesk::escp
