#pragma once

#include <QImage>
#include <QMainWindow>
#include <array>
#include <optional>

#include "app/app_state.h"
#include "ui/ui.h"

class QPushButton;

namespace invoicedesk {

// One button of the main window: its control id (its command), its text, the
// top-left corner of its 100 x 20 rectangle in the client area, and the key
// that presses it while the main window is active (QKeySequence's portable
// text), which its tooltip names.
struct MainMenuButton {
    int id;
    const char* text;
    int x;
    int y;
    const char* key;
};

inline constexpr int MainMenuButtonWidth = 100;
inline constexpr int MainMenuButtonHeight = 20;

// The commands of the main window: the buttons' control ids and the menu item.
namespace main_menu_command {
inline constexpr int Invoice = 101;
inline constexpr int FindInvoice = 102;
inline constexpr int Report = 103;
inline constexpr int Close = 104;
inline constexpr int Accounts = 105;
inline constexpr int ProductCode = 106;
inline constexpr int Setup = 107;
inline constexpr int Delete = 108;
inline constexpr int About = 301;
}  // namespace main_menu_command

// In creation order; the first is the default button.
inline constexpr std::array<MainMenuButton, 8> MainMenuButtons{{
    {main_menu_command::Invoice, "Invoice", 200, 164, "Ctrl+N"},
    {main_menu_command::FindInvoice, "Find Invoice", 200, 213, "Ctrl+F"},
    {main_menu_command::Report, "Report", 200, 262, "Ctrl+R"},
    {main_menu_command::Close, "Close", 200, 310, "Ctrl+Q"},
    {main_menu_command::Accounts, "Accounts", 385, 164, "Ctrl+A"},
    {main_menu_command::ProductCode, "Product Code", 385, 213, "Ctrl+K"},
    {main_menu_command::Setup, "Setup", 385, 262, "Ctrl+E"},
    {main_menu_command::Delete, "Delete", 385, 310, "Ctrl+D"},
}};

// The main window "Invoice Main Menu": the picture with a button on each of
// its slots, and the menu bar with the one command "About". At its first paint
// in a run it shows the About box once, and after it the state's note on new
// books where there is one. Closing it (Close or the system menu) emits
// closed(), which ends the program. Tab and Enter do nothing, as in a
// window without dialog keyboard handling; each button has its own key
// instead (MainMenuButton::key), for a user without a mouse.
//
// It reads no file: start-up, painting, the About box and Close touch no data.
// `state` and `ui` must outlive the window.
class MainMenuWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainMenuWindow(AppState& state, Ui& ui);
    ~MainMenuWindow() override;

    QPushButton* button(int id) const;
    // Runs the command of button `id` or of the menu (main_menu_command::About).
    void runMenuCommand(int id);
    bool pictureLoaded() const { return menuPicture_.has_value(); }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class ClientArea;

    void paintClientArea(QPainter& painter);
    void showAbout();
    void showFirstAbout();

    AppState& state_;
    Ui& ui_;
    std::optional<QImage> menuPicture_;
};

}  // namespace invoicedesk
