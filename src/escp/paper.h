#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace invoicedesk::escp {

// A sheet the pages are drawn on, in inches.
struct PaperSize {
    double width = 0;
    double height = 0;
};

inline constexpr PaperSize LetterPaper{8.5, 11.0};
inline constexpr PaperSize A4Paper{210.0 / 25.4, 297.0 / 25.4};
inline constexpr PaperSize LegalPaper{8.5, 14.0};

// "letter", "a4" or "legal", in any letter case; none for another name.
std::optional<PaperSize> paperNamed(std::string_view name);

// The paper name a paper configuration file holds, as Debian's paperconf
// reads it: the first word that is not in a comment (a '#' to the end of
// its line), blanks and line ends around it skipped. Empty when none.
std::string paperNameInConfiguration(std::string_view text);

// The name of the system's paper, decided as Debian 12's paperconf decides
// it: `papersize` (the PAPERSIZE variable) when set and not empty; else the
// word in the file `paperconf` (the PAPERCONF variable) names, or in
// /etc/papersize when it is unset; else "letter". `readFile` gives a file's
// text, or none when it cannot be read.
std::string systemPaperName(const char* papersize, const char* paperconf,
                            const std::function<std::optional<std::string>(const std::string&)>& readFile);

// The file paperconf reads when PAPERCONF is not set.
inline constexpr const char* SystemPaperFile = "/etc/papersize";

// Where a printer's page goes on a paper, in inches from the paper's
// top-left corner, and how much it is made smaller.
struct PagePlacement {
    PaperSize paper;
    double left = 0;
    double top = 0;
    double scale = 1;  // never above 1
};

// The blank edge kept on every side of a paper of another size than the page.
inline constexpr double PaperEdgeInches = 0.25;

// A page of `page` on `paper`: on a paper of the page's size, the page as it
// is; on any other, the whole page inside the paper less PaperEdgeInches on
// every side, centred, scaled down only where it does not fit (never up,
// never cropped).
PagePlacement placePage(PaperSize page, PaperSize paper);

}  // namespace invoicedesk::escp
