// Times the program's start-up to the first paint of its main window against
// a bare Qt window of the same size and against one that holds a single push
// button with a text, each in a fresh process, in turns:
//
//   startup_bench [--repeat R]
//
// The children run on the platform of QT_QPA_PLATFORM (xcb with DISPLAY set,
// to time it under X), offscreen when it is not set.
// The parent notes the monotonic clock, starts a child, and reads back the
// clock value the child noted once its window's first paint had been done.
// The child modes: --main (what main() sets up, then the main window) and
// --bare W H (a plain QWidget of that size) and --button W H (the same with
// an "OK" push button, so that it draws text). The About box the main window
// opens after its first paint never runs: the child ends first.

#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/main_menu_window.h"
#include "app/window_factory.h"
#include "data/clock.h"
#include "data/file_system.h"
#include "data/printer_device.h"
#include "platform/qt/qt_ui.h"

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Waits for the first paint of `target`; once it has been handled, prints the
// clock and the window's size and ends the process at once.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* target, QWidget* window) : target_(target), window_(window) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == target_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued now, it runs right after this paint, before anything the
            // paint itself queues.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    std::printf("%lld %d %d\n", monotonicNanoseconds(), window_->width(), window_->height());
                    std::fflush(stdout);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* target_;
    QWidget* window_;
    bool seen_ = false;
};

int runMain(int argc, char** argv) {
    using namespace invoicedesk;
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PosixFileSystem fileSystem;
    const std::unique_ptr<PrinterPort> printer =
        makePrinterPortFromEnvironment(std::getenv(PrinterEnvironmentVariable), fileSystem);
    SystemClock clock;
    AppState state(fileSystem, *printer, clock);
    QtUi ui;
    MainMenuWindow window(state, ui);
    ui.setMainWindow(&window);
    ui.setViewFactory([&](const std::shared_ptr<WindowModel>& model, QWidget* owner) {
        return createWindowView(state, ui, model, owner);
    });
    FirstPaint probe(window.centralWidget(), &window);
    window.centralWidget()->installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

int runBare(int argc, char** argv, int width, int height, bool withButton) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(width, height);
    if (withButton) (new QPushButton(QStringLiteral("OK"), &window))->setGeometry(10, 10, 100, 25);
    FirstPaint probe(&window, &window);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

struct Start {
    double milliseconds = -1;
    int width = 0;
    int height = 0;
};

Start startChild(const std::string& command) {
    const long long before = monotonicNanoseconds();
    FILE* child = ::popen(command.c_str(), "r");
    Start start;
    if (child == nullptr) return start;
    long long painted = 0;
    if (std::fscanf(child, "%lld %d %d", &painted, &start.width, &start.height) == 3) {
        start.milliseconds = static_cast<double>(painted - before) / 1e6;
    }
    if (::pclose(child) != 0) start.milliseconds = -1;
    return start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string_view(argv[1]) == "--main") return runMain(argc, argv);
    if (argc >= 4 && (std::string_view(argv[1]) == "--bare" || std::string_view(argv[1]) == "--button")) {
        return runBare(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]),
                       std::string_view(argv[1]) == "--button");
    }
    int repeat = 10;
    if (argc >= 3 && std::string_view(argv[1]) == "--repeat") repeat = std::max(1, std::atoi(argv[2]));

    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // The main window touches no file at start-up; it runs in an empty directory all the same.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("invoicedesk-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const char* const chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = chosen != nullptr && *chosen != '\0' ? chosen : "offscreen";
    const std::string prefix =
        "cd '" + dir.string() + "' && QT_QPA_PLATFORM='" + platform + "' '" + self + "' ";

    const Start first = startChild(prefix + "--main");
    if (first.milliseconds < 0) {
        std::fprintf(stderr, "startup_bench: the main window did not paint\n");
        return 1;
    }
    const std::string size = std::to_string(first.width) + " " + std::to_string(first.height);
    const std::string bare = prefix + "--bare " + size;
    const std::string button = prefix + "--button " + size;
    std::vector<double> mainTimes;
    std::vector<double> bareTimes;
    std::vector<double> buttonTimes;
    for (int round = 0; round < repeat; ++round) {
        const Start plain = startChild(bare);
        const Start withButton = startChild(button);
        const Start full = startChild(prefix + "--main");
        if (plain.milliseconds < 0 || withButton.milliseconds < 0 || full.milliseconds < 0) {
            std::fprintf(stderr, "startup_bench: a window did not paint\n");
            return 1;
        }
        bareTimes.push_back(plain.milliseconds);
        buttonTimes.push_back(withButton.milliseconds);
        mainTimes.push_back(full.milliseconds);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::sort(mainTimes.begin(), mainTimes.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    std::sort(buttonTimes.begin(), buttonTimes.end());
    const double mainMedian = mainTimes[mainTimes.size() / 2];
    const double bareMedian = bareTimes[bareTimes.size() / 2];
    const double buttonMedian = buttonTimes[buttonTimes.size() / 2];
    std::printf(
        "start-up to first paint (%s), %dx%d, median of %d (best): main window %.1f ms (%.1f), "
        "bare window %.1f ms (%.1f): %.2fx, window with one text button %.1f ms (%.1f): %.2fx\n",
        platform.c_str(), first.width, first.height, repeat, mainMedian, mainTimes.front(), bareMedian,
        bareTimes.front(), mainMedian / bareMedian, buttonMedian, buttonTimes.front(),
        mainMedian / buttonMedian);
    return 0;
}
