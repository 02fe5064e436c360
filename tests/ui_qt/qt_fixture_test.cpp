#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "ui/qt/prompt_dialog.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk::testing {
namespace {

// A test that stops at a failed assertion leaves its windows open, and a
// window's destructor tells its model, which refers to what the fixture
// holds: the windows the test left are deleted while the fixture is still
// whole, and the window the fixture holds itself is left to the fixture.
class LeftWindowTest : public QtFixture<> {
protected:
    ~LeftWindowTest() override {
        EXPECT_TRUE(left_.isNull()) << "the window the test left outlived the fixture's members";
        EXPECT_FALSE(heldSeen_.isNull()) << "the fixture's own window was deleted under it";
    }

    std::unique_ptr<PromptDialog> held_ = std::make_unique<PromptDialog>("Held", "", "", 10, nullptr);
    QPointer<PromptDialog> heldSeen_{held_.get()};
    QPointer<PromptDialog> left_;
};

TEST_F(LeftWindowTest, TheWindowsATestLeftGoBeforeTheFixtureAndTheFixturesOwnStay) {
    held_->show();
    left_ = new PromptDialog("Left", "", "", 10, nullptr);
    left_->show();
}

}  // namespace
}  // namespace invoicedesk::testing
