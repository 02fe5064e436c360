// Times the opening of the invoice window "Invoicing" with a short and with a
// long product list, in one process, in turns:
//
//   invoice_window_bench [--repeat R] [--smoke]
//
// One opening is what the Invoice command does once its prompts are answered:
// the window's model reads the counter and the product codes, its view is
// built and shown, and the time ends once the window's first paint has been
// handled. The window is then destroyed before the next opening. Set
// QT_QPA_PLATFORM to time it under a display server (xcb) or without one
// (offscreen, the default here). --smoke opens each window once, not timed.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/invoice_window_view.h"
#include "data/clock.h"
#include "data/file_system.h"
#include "data/printer_device.h"
#include "invoice/invoice_context.h"
#include "invoice/invoice_window_model.h"
#include "platform/qt/qt_ui.h"
#include "product_list.h"

namespace {

using namespace invoicedesk;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t ProductSeed = 15;
constexpr int ShortList = 3;
constexpr int LongList = 10'000;

// Notes when the first paint of the watched widget has been handled.
class FirstPaint final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) seen = true;
        return false;
    }
};

// A data directory with `products` products and the invoice counter.
std::filesystem::path makeDirectory(const std::filesystem::path& root, int products) {
    const std::filesystem::path dir = root / std::to_string(products);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    PosixFileSystem fileSystem;
    const std::unique_ptr<PrinterPort> printer = makePrinterPortFromEnvironment(nullptr, fileSystem);
    SystemClock clock;
    DataFiles files(fileSystem, *printer, clock);
    bench::writeProductList(files, products, ProductSeed);
    std::ofstream(dir / "aa23.yyy", std::ios::binary) << "1000\r\n";
    return dir;
}

// Opens the window over the files of `dir` and returns the milliseconds to
// its first paint; the list's entry count is checked.
double openWindow(const std::filesystem::path& dir, int products) {
    std::filesystem::current_path(dir);
    PosixFileSystem fileSystem;
    // Nothing is printed: the printer is never opened.
    const std::unique_ptr<PrinterPort> printer = makePrinterPortFromEnvironment(nullptr, fileSystem);
    SystemClock clock;
    AppState state(fileSystem, *printer, clock);
    QtUi ui;
    FirstPaint probe;

    const Clock::time_point start = Clock::now();
    auto model = std::make_shared<InvoiceWindowModel>(ui, state.files, state.invoice);
    auto view = std::make_unique<InvoiceWindowView>(model, state, ui, nullptr);
    view->canvas()->installEventFilter(&probe);
    view->show();
    while (!probe.seen) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    if (view->productList()->count() != products + 1) {  // the ad-hoc entry first
        std::fprintf(stderr, "invoice_window_bench: %d entries for %d products\n",
                     view->productList()->count(), products);
        std::exit(1);
    }
    view.reset();
    QApplication::processEvents();
    return milliseconds;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 31;
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--smoke") smoke = true;
        if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    }
    if (smoke) repeat = 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("invoicedesk-window-" + std::to_string(::getpid()));
    const std::filesystem::path shortDir = makeDirectory(root, ShortList);
    const std::filesystem::path longDir = makeDirectory(root, LongList);

    // One opening of each first: fonts, styles and the list's code are loaded once.
    openWindow(shortDir, ShortList);
    openWindow(longDir, LongList);
    std::vector<double> shortTimes;
    std::vector<double> longTimes;
    for (int round = 0; round < repeat; ++round) {
        shortTimes.push_back(openWindow(shortDir, ShortList));
        longTimes.push_back(openWindow(longDir, LongList));
    }
    std::filesystem::current_path(home);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    if (smoke) return 0;

    const double shortMedian = median(shortTimes);
    const double longMedian = median(longTimes);
    std::printf(
        "invoice window to first paint (%s), median of %d (best): %d products %.2f ms (%.2f), "
        "%d products %.2f ms (%.2f): %.2fx\n",
        QApplication::platformName().toUtf8().constData(), repeat, ShortList, shortMedian,
        *std::min_element(shortTimes.begin(), shortTimes.end()), LongList, longMedian,
        *std::min_element(longTimes.begin(), longTimes.end()), longMedian / shortMedian);
    return 0;
}
