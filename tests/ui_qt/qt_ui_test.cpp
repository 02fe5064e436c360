/*
 * Checks the Qt side of the user interface with real widgets: message boxes, modal windows, and
 * windows opened beside the main one. Calls that block are answered by steps queued beforehand on
 * a ModalAnswerer. For windows, a test installs a view factory that makes a widget for a model,
 * and afterwards finds the widget again through the model. Commands run through runWindowCommand,
 * and while one runs, its model's window is the parent of the boxes and prompts it opens.
 */
#include "ui/qt/qt_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

#include "support/memory_printer.h"
#include "ui/qt/command_runner.h"
#include "ui/qt/message_box.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::ModalAnswerer;

QMessageBox* boxIn(QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    // Returns null after closing a modal of another kind, so that the blocked call can return; a
    // step must check the result before using it.
    if (!box) {
        ADD_FAILURE() << "expected a message box, got " << modal.metaObject()->className();
        ModalAnswerer::forceClose(modal);
    }
    return box;
}

class QtUiTest : public testing::QtFixture<> {
protected:
    // Built after the QtFixture base, whose constructor makes the application object, and still
    // alive when TearDown deletes the windows a test left.
    QtUi ui_;
};

TEST_F(QtUiTest, MessageBoxesShowTheirIconAndButtonsWithYesTheDefaultAndAnswerTheButtonChosen) {
    // One row gives the request (icon, buttons), the box it must produce (the Qt values), the
    // button the step presses and the answer messageBox must return.
    struct Case {
        const char* rule;
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton chosen;  // NoButton: Escape
        Answer answer;
    };
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const Case cases[] = {
        {"a plain box has OK alone", MessageIcon::None, MessageButtons::Ok, QMessageBox::NoIcon,
         QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {"exclamation", MessageIcon::Exclamation, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok,
         QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {"Yes of Yes/No", MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, yesNo,
         QMessageBox::Yes, QMessageBox::Yes, Answer::Yes},
        {"No of Yes/No", MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, yesNo,
         QMessageBox::Yes, QMessageBox::No, Answer::No},
        {"No of Yes/No/Cancel", MessageIcon::Stop, MessageButtons::YesNoCancel, QMessageBox::Critical,
         yesNoCancel, QMessageBox::Yes, QMessageBox::No, Answer::No},
        {"Cancel of Yes/No/Cancel", MessageIcon::Question, MessageButtons::YesNoCancel, QMessageBox::Question,
         yesNoCancel, QMessageBox::Yes, QMessageBox::Cancel, Answer::Cancel},
        {"Escape in Yes/No/Cancel is Cancel", MessageIcon::Question, MessageButtons::YesNoCancel,
         QMessageBox::Question, yesNoCancel, QMessageBox::Yes, QMessageBox::NoButton, Answer::Cancel},
    };
    for (const Case& c : cases) {
        ModalAnswerer answers;
        answers.then([&](QWidget& modal) {
            QMessageBox* box = boxIn(modal);
            if (!box) return;
            // The caller passes the single byte 0xE9 and the box shows U+00E9, so the text is
            // decoded on its way to Qt.
            EXPECT_EQ(box->text(), QString::fromUtf8("Caf\u00E9 closed")) << c.rule;
            EXPECT_EQ(box->windowTitle(), "CANNOT FIND") << c.rule;
            EXPECT_EQ(box->icon(), c.qtIcon) << c.rule;
            EXPECT_EQ(box->standardButtons(), c.qtButtons) << c.rule;
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton)) << c.rule;
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal) << c.rule;
            // NoButton stands for leaving the box without pressing a button; the answer must still
            // be Cancel.
            if (c.chosen == QMessageBox::NoButton) {
                box->reject();
            } else {
                box->button(c.chosen)->click();
            }
        });
        EXPECT_EQ(ui_.messageBox("Caf\xE9 closed", "CANNOT FIND", c.icon, c.buttons), c.answer) << c.rule;
    }
}

// The taxable question, "You cannot delete "MISC"": a box the core gives no
// caption is titled with the program's name, not the application's.
TEST_F(QtUiTest, ABoxWithoutACaptionOfItsOwnIsTitledInvoiceDesk) {
    QString title;
    ModalAnswerer answers;
    // The title is copied inside the step because the box exists only while messageBox blocks.
    answers.then([&](QWidget& modal) {
        title = modal.windowTitle();
        ModalAnswerer::forceClose(modal);
    });
    // The answer is ignored, since the step closes the box by force and chooses no button.
    ui_.messageBox("Is this product taxable ?", "", MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_EQ(title, "Invoice Desk");
}

TEST_F(QtUiTest, ABoxIsWideEnoughForItsCaption) {
    struct Case {
        const char* caption;
        const char* text;
    };
    // Each caption is far longer than its text (11 characters against 1 in the first row), so a
    // box sized by its contents alone could be too narrow.
    const Case cases[] = {{"CANNOT FIND", "7"}, {"A caption much longer than the box's text", "OK?"}};
    for (const Case& c : cases) {
        int width = 0;
        int needed = 0;
        ModalAnswerer answers;
        answers.then([&](QWidget& modal) {
            width = modal.width();
            needed = captionRoomWidth(modal);
            ModalAnswerer::forceClose(modal);
        });
        ui_.messageBox(c.text, c.caption, MessageIcon::Exclamation, MessageButtons::Ok);
        // Checks the measure itself: it must exceed the bare width of the caption. Without this, a
        // `needed` of 0 would let the next check pass for a box of any width.
        EXPECT_GT(needed, QFontMetrics(QApplication::font()).horizontalAdvance(c.caption)) << c.caption;
        EXPECT_GE(width, needed) << c.caption;
    }
}

// A window model with one button that asks its window to close.
class ClosingModel final : public WindowModel {
public:
    // Counts the runs of the button's handler, so a test can tell one click from none or two.
    int handled = 0;
};

// A view as the app's views are made: it keeps its model and runs its
// handlers through the command wrapper.
QDialog* makeDialogView(DataFiles& files, Ui& ui, const std::shared_ptr<ClosingModel>& model,
                        QWidget* owner) {
    // A given owner deletes the dialog with itself; the button goes with the dialog in the same
    // way.
    auto* dialog = new QDialog(owner);
    dialog->setObjectName("ClosingView");
    auto* button = new QPushButton("Done", dialog);
    button->setObjectName("done");
    // The handler holds the model by shared_ptr, so the model lives at least as long as this
    // connection. `files` and `ui` are held by reference and must outlive the dialog. Naming the
    // dialog as context ends the connection when the dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, [&files, &ui, model, dialog] {
        runWindowCommand(files, ui, *model, *dialog, [&] {
            ++model->handled;
            model->requestClose();
        });
    });
    return dialog;
}

class QtUiWindowsTest : public QtUiTest {
protected:
    testing::MemoryPrinter printer_;
    PosixFileSystem fileSystem_;
    FixedClock clock_{CalendarDate{1994, 3, 7}};
    // Declared last because it is constructed from the three members above, and members are
    // initialised in the order of declaration.
    DataFiles files_{fileSystem_, printer_, clock_};
};

TEST_F(QtUiWindowsTest, AModalWindowRunsUntilItsModelAsksToClose) {
    ui_.setViewFactory([&](const std::shared_ptr<WindowModel>& model, QWidget* owner) -> QWidget* {
        auto closing = std::dynamic_pointer_cast<ClosingModel>(model);
        // A model of another type gets no view.
        return closing ? makeDialogView(files_, ui_, closing, owner) : nullptr;
    });
    auto model = std::make_shared<ClosingModel>();
    ModalAnswerer answers;
    // Queued before runModalWindow, which blocks until the window closes. The click runs the
    // handler, the handler asks the model to close, and that request has to end the modal loop.
    answers.then([](QWidget& modal) {
        EXPECT_EQ(modal.objectName(), "ClosingView");
        EXPECT_EQ(modal.windowModality(), Qt::ApplicationModal);
        if (auto* done = modal.findChild<QPushButton*>("done")) {
            done->click();
        } else {
            // Without the button the window is still closed so the test can go on; `handled` then
            // stays 0 and the check below fails.
            ModalAnswerer::forceClose(modal);
        }
    });
    ui_.runModalWindow(model);
    EXPECT_EQ(model->handled, 1);
    EXPECT_TRUE(answers.finished());
}

TEST_F(QtUiWindowsTest, AModelWithoutAViewSaysSo) {
    // The factory declines every model, so runModalWindow has no window to run and must tell the
    // user and return.
    ui_.setViewFactory([](const std::shared_ptr<WindowModel>&, QWidget*) -> QWidget* { return nullptr; });
    ModalAnswerer answers;
    answers.then([](QWidget& modal) {
        if (QMessageBox* box = boxIn(modal)) {
            EXPECT_EQ(box->text(), "This window has no view.");
            box->button(QMessageBox::Ok)->click();
        }
    });
    ui_.runModalWindow(std::make_shared<ClosingModel>());
}

TEST_F(QtUiWindowsTest, AWindowOpensBesideTheMainWindowAndIsBroughtToTheFront) {
    QWidget mainWindow;
    mainWindow.show();
    ui_.setMainWindow(&mainWindow);
    QWidget* made = nullptr;
    ui_.setViewFactory([&](const std::shared_ptr<WindowModel>&, QWidget* owner) -> QWidget* {
        // Qt::Window makes the widget a window of its own although it has a parent; without the
        // flag it would be drawn inside the main window.
        made = new QWidget(owner, Qt::Window);
        return made;
    });
    auto model = std::make_shared<ClosingModel>();
    ui_.openWindow(model);  // returns at once
    // Stops the test here if the factory was not called, as the lines below dereference `made`.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->parentWidget(), &mainWindow);
    EXPECT_EQ(ui_.viewOf(*model), made);

    made->showMinimized();
    // Raising has to restore a minimised window too, not just change the stacking order.
    ui_.raiseWindow(*model);
    EXPECT_FALSE(made->isMinimized());

    made->close();  // deletes itself
    // Gives the event loop time to carry out the deletion before the lookup. `made` must not be
    // used from here on.
    testing::processEventsFor(std::chrono::milliseconds(20));
    EXPECT_EQ(ui_.viewOf(*model), nullptr);
    ui_.raiseWindow(*model);  // nothing left to raise
}

TEST_F(QtUiWindowsTest, ABoxBelongsToTheWindowWhoseCommandOpensItWhicheverWindowIsActive) {
    QWidget mainWindow;
    mainWindow.show();
    ui_.setMainWindow(&mainWindow);
    ui_.setViewFactory([](const std::shared_ptr<WindowModel>&, QWidget* owner) -> QWidget* {
        return new QWidget(owner, Qt::Window);
    });
    auto model = std::make_shared<ClosingModel>();
    ui_.openWindow(model);
    QWidget* window = ui_.viewOf(*model);
    ASSERT_NE(window, nullptr);
    // The main window is the active one, as it can be under a window manager
    // while the focus has not yet come back from the box before.
    mainWindow.activateWindow();

    // Filled by the steps, because a modal's parent can be read only while the modal is open. They
    // are compared after all three calls have returned.
    QWidget* ownerOfBox = nullptr;
    QWidget* ownerOfPrompt = nullptr;
    QWidget* ownerOfMainWindowBox = nullptr;
    ModalAnswerer answers;
    // The steps follow the order of the calls below: the command's box, its prompt, then the box
    // opened after the command. Each call blocks until its step closes the modal, so the calls and
    // steps stay paired.
    answers
        .then([&](QWidget& modal) {
            ownerOfBox = modal.parentWidget();
            ModalAnswerer::forceClose(modal);
        })
        .then([&](QWidget& modal) {
            ownerOfPrompt = modal.parentWidget();
            ModalAnswerer::forceClose(modal);
        })
        .then([&](QWidget& modal) {
            ownerOfMainWindowBox = modal.parentWidget();
            ModalAnswerer::forceClose(modal);
        });
    // The command window is set only while this function runs: it is the model inside and null
    // again afterwards.
    runWindowCommand(files_, ui_, *model, *window, [&] {
        EXPECT_EQ(ui_.commandWindow(), model.get());
        ui_.messageBox("Is this product taxable ?", "", MessageIcon::Question, MessageButtons::YesNo);
        std::string quantity;
        ui_.prompt("QUANTITY", "", quantity, 10);
    });
    EXPECT_EQ(ui_.commandWindow(), nullptr);
    // Opened outside a command, so it must fall back to the main window as its parent.
    ui_.messageBox("Done", "", MessageIcon::None, MessageButtons::Ok);
    EXPECT_TRUE(answers.finished());
    EXPECT_EQ(ownerOfBox, window);
    EXPECT_EQ(ownerOfPrompt, window);
    EXPECT_EQ(ownerOfMainWindowBox, &mainWindow);
    window->close();
}

}  // namespace
}  // namespace invoicedesk
