// The ESC/P interpreter of escp-render on any printer stream: it must end
// (fuzz/run.sh gives each input a short time limit), stay within its page
// limit and place every character on a page it counts.
#include "escp/interpreter.h"
#include "fuzz_harness.h"

namespace {
// As many pages as one input may make: far more than an invoice or a report
// takes, few enough that the cap, not the input's length, bounds the work.
constexpr int PageLimit = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace invoicedesk;
    const escp::PageModel model = escp::interpret(fuzz::asText(data, size), escp::InterpretLimits{PageLimit});
    if (model.pageCount > PageLimit) fuzz::finding("more pages than the limit");
    if (model.chars.size() > size) fuzz::finding("more characters placed than bytes read");
    for (const escp::PlacedChar& placed : model.chars) {
        if (placed.page < 0 || placed.page >= model.pageCount)
            fuzz::finding("a character on a page not counted");
        if (placed.y < 0) fuzz::finding("a character above its page");
    }
    return 0;
}
