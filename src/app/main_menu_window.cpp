#include "app/main_menu_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <string>
#include <utility>

#include "app/about_box.h"
#include "app/main_menu_commands.h"
#include "app/menu_picture.h"
#include "ui/message_texts.h"
#include "ui/qt/command_runner.h"

namespace invoicedesk {
namespace {

constexpr const char* WindowTitle = "Invoice Main Menu";
constexpr const char* AboutItemText = "About";
constexpr QRect WindowGeometry(0, 0, 640, 480);
constexpr const char* ControlIdProperty = "controlId";

// The main window has no dialog keyboard handling: Enter does not press a
// button, even the default one, and Tab does not move between them (the
// buttons take the focus only when clicked).
class PlainButton final : public QPushButton {
public:
    PlainButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        setFocusPolicy(Qt::ClickFocus);
        setAutoDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->ignore();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

// The client area: the picture, and the buttons at fixed places (no layout,
// so nothing moves when the window is resized; a small window clips them).
class MainMenuWindow::ClientArea final : public QWidget {
public:
    explicit ClientArea(MainMenuWindow& window) : QWidget(&window), window_(window) {
        // The background of a window's client area, on which the picture stands.
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        window_.paintClientArea(painter);
    }

private:
    MainMenuWindow& window_;
};

MainMenuWindow::MainMenuWindow(AppState& state, Ui& ui) : state_(state), ui_(ui) {
    setWindowTitle(QString::fromLatin1(WindowTitle));
    setObjectName(QStringLiteral("MainMenuWindow"));

    QAction* about = menuBar()->addAction(QString::fromLatin1(AboutItemText));
    about->setData(main_menu_command::About);
    connect(about, &QAction::triggered, this, [this] { runMenuCommand(main_menu_command::About); });

    auto* clientArea = new ClientArea(*this);
    setCentralWidget(clientArea);
    for (const MainMenuButton& entry : MainMenuButtons) {
        auto* button = new PlainButton(QString::fromLatin1(entry.text), clientArea);
        button->setObjectName(QStringLiteral("button%1").arg(entry.id));
        button->setProperty(ControlIdProperty, entry.id);
        button->setGeometry(entry.x, entry.y, MainMenuButtonWidth, MainMenuButtonHeight);
        button->setDefault(entry.id == MainMenuButtons.front().id);
        // A button's key works while the main window is the active window, and
        // not while another window or a box is in front.
        const QString key = QString::fromLatin1(entry.key);
        button->setShortcut(QKeySequence(key, QKeySequence::PortableText));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), key));
        const int id = entry.id;
        connect(button, &QPushButton::clicked, this, [this, id] { runMenuCommand(id); });
    }

    move(WindowGeometry.topLeft());
    resize(WindowGeometry.size());
}

MainMenuWindow::~MainMenuWindow() = default;

QPushButton* MainMenuWindow::button(int id) const {
    return findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
}

void MainMenuWindow::paintClientArea(QPainter& painter) {
    if (!menuPicture_) menuPicture_ = loadMenuPicture();
    paintMenuPicture(painter, *menuPicture_);
    if (!state_.aboutShown) {
        state_.aboutShown = true;
        // Never a modal loop inside a paint event: the box opens once this
        // paint has finished.
        QMetaObject::invokeMethod(
            this, [this] { showFirstAbout(); }, Qt::QueuedConnection);
    }
}

void MainMenuWindow::showAbout() { showAboutBox(ui_); }

void MainMenuWindow::showFirstAbout() {
    runMenuCommand(main_menu_command::About);
    if (state_.newBooksNote.empty()) return;
    const std::string note = std::exchange(state_.newBooksNote, {});
    ui_.messageBox(note, NewBooksCaption, MessageIcon::Information, MessageButtons::Ok);
}

void MainMenuWindow::runMenuCommand(int id) {
    namespace command = main_menu_command;
    if (id == command::Close) {
        close();
        return;
    }
    runCommand(state_.files, [this, id] {
        switch (id) {
            case command::About:
                showAbout();
                break;
            case command::Invoice:
                main_menu::startInvoice(ui_, state_);
                break;
            case command::FindInvoice:
                main_menu::findInvoice(ui_, state_);
                break;
            case command::Report:
                main_menu::reportAndReset(ui_, state_);
                break;
            case command::Accounts:
                main_menu::runNewAccount(ui_, state_);
                break;
            case command::ProductCode:
                main_menu::runProductCode(ui_, state_);
                break;
            case command::Setup:
                main_menu::runSetup(ui_, state_);
                break;
            case command::Delete:
                main_menu::runDeleteProcedure(ui_, state_);
                break;
            default:
                break;
        }
    });
}

void MainMenuWindow::closeEvent(QCloseEvent* event) {
    menuPicture_.reset();
    event->accept();
    emit closed();
}

}  // namespace invoicedesk
