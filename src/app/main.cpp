// Invoice Desk: the program. Everything it keeps lives in the current
// directory; it takes no options but --help and --version.

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/main_menu_window.h"
#include "app/new_books_note.h"
#include "app/window_factory.h"
#include "master/books_lock.h"
#include "data/archive_journal.h"
#include "system/clock.h"
#include "system/file_system.h"
#include "system/printer_device.h"
#include "system/printer_setting.h"
#include "ui/qt/qt_ui.h"

namespace {

constexpr const char* ApplicationName = "QMBV11";

}  // namespace

int main(int argc, char* argv[]) {
    // Before Qt starts: they work without a display.
    if (const std::optional<int> answered =
            invoicedesk::answerCommandLine(argc, argv, INVOICEDESK_PACKAGE_VERSION, std::cout, std::cerr))
        return *answered;

    // A printer command that goes away must show up as a failed write, not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ApplicationName));
    // Every window, dialogs and message boxes too, shows the program's icon.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/invoice-desk.png")));
    // The run ends when the main window closes, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    invoicedesk::PosixFileSystem fileSystem;
    invoicedesk::QtUi ui;
    // Held until the program ends, with the file system that took it.
    bool lockHeld = false;
    if (!invoicedesk::lockBooks(ui, fileSystem, &lockHeld)) return invoicedesk::BooksInUseExitCode;
    // A data file under two names (aa1.yyy beside AA1.YYY): the user keeps one first.
    if (!invoicedesk::checkBookNames(ui, fileSystem)) return invoicedesk::BooksNamedTwiceExitCode;
    invoicedesk::SystemClock clock;
    // An append a killed run left torn is mended before anything reads the
    // archive; without the lock another run may be appending now.
    if (lockHeld) invoicedesk::mendArchiveAtStart(fileSystem, clock);

    // INVOICE_DESK_PRINTER wins; without it the user's printer setting file names the destination.
    const std::optional<std::string> printerSetting = invoicedesk::printerDestinationSetting(
        std::getenv(invoicedesk::PrinterEnvironmentVariable),
        invoicedesk::printerSettingPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
        std::getenv("HOME"), fileSystem);
    const std::unique_ptr<invoicedesk::PrinterPort> printer = invoicedesk::makePrinterPortFromEnvironment(
        printerSetting ? printerSetting->c_str() : nullptr, fileSystem);
    invoicedesk::AppState state(fileSystem, *printer, clock);
    state.newBooksNote = invoicedesk::takeNewBooksNote(
        invoicedesk::printerSettingPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));

    invoicedesk::MainMenuWindow window(state, ui);
    ui.setMainWindow(&window);
    ui.setViewFactory([&](const std::shared_ptr<invoicedesk::WindowModel>& model, QWidget* owner) {
        return invoicedesk::createWindowView(state, ui, model, owner);
    });
    QObject::connect(&window, &invoicedesk::MainMenuWindow::closed, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    QApplication::exec();
    return EXIT_SUCCESS;
}
