/*
 * Drives the modal text prompt through real Qt widgets. A test queues steps on a ModalAnswerer and
 * then calls the blocking runPrompt; the steps type, click or close inside its event loop, and the
 * test checks the returned flag and the caller's buffer. The buffer must keep its old text unless
 * the prompt is accepted. The later tests check the character rule on its own, first on QString
 * and then on encoded bytes, and the scripted user's prompt that follows the same rule.
 */
#include "ui/qt/prompt_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "data/marks.h"
#include "support/scripted_user.h"
#include "ui/prompt_text.h"
#include "ui_qt/qt_test_support.h"

namespace invoicedesk {
namespace {

using testing::ModalAnswerer;

// The prompt in front, or a failure (and the modal closed).
PromptDialog* promptIn(QWidget& modal) {
    auto* prompt = qobject_cast<PromptDialog*>(&modal);
    // Callers must test the result for null. Closing the wrong modal here lets the blocked call
    // under test return at once instead of waiting for the answerer's deadline.
    if (!prompt) {
        ADD_FAILURE() << "expected the prompt, got " << modal.metaObject()->className();
        ModalAnswerer::forceClose(modal);
    }
    return prompt;
}

class PromptDialogTest : public testing::QtFixture<> {};

TEST_F(PromptDialogTest, TypingStopsOneCharacterShortOfTheCapacity) {
    // The text may fill one place less than the capacity: 11 leaves room for 10 sevens and 26 for
    // 25. Two sizes are tried so that a fixed limit in the entry could not pass.
    for (std::size_t capacity : {std::size_t{11}, std::size_t{26}}) {
        std::string buffer;
        ModalAnswerer answers;
        answers.then([](QWidget& modal) {
            if (PromptDialog* prompt = promptIn(modal)) {
                // Forty characters exceed both limits, so the entry's limit decides the length and
                // not the amount typed.
                QTest::keyClicks(prompt->entry(), QString(40, QChar('7')));
                QTest::keyClick(prompt->entry(), Qt::Key_Return);
            }
        });
        EXPECT_TRUE(runPrompt(nullptr, "Shipping", "Enter the shipping cost:", buffer, capacity));
        EXPECT_EQ(buffer, std::string(capacity - 1, '7')) << "capacity " << capacity;
    }
}

TEST_F(PromptDialogTest, CancelEscapeClosingAndUnchangedOkLeaveTheInitialText) {
    // `act` has to end the prompt, or runPrompt would go on blocking; `accepted` is what runPrompt
    // must then return.
    struct Case {
        const char* rule;
        std::function<void(PromptDialog&)> act;
        bool accepted;
    };
    const Case cases[] = {
        {"Cancel drops what was typed",
         [](PromptDialog& p) {
             // Differs from the initial "Net 30", so typed text that reached the buffer in spite
             // of the cancel would show.
             QTest::keyClicks(p.entry(), "Net 60");
             p.cancelButton()->click();
         },
         false},
        {"Escape drops what was typed",
         [](PromptDialog& p) {
             QTest::keyClicks(p.entry(), "Net 60");
             QTest::keyClick(p.entry(), Qt::Key_Escape);
         },
         false},
        {"closing the window drops what was typed",
         [](PromptDialog& p) {
             QTest::keyClicks(p.entry(), "Net 60");
             p.close();
         },
         false},
        {"OK without a change keeps the text", [](PromptDialog& p) { p.okButton()->click(); }, true},
    };
    for (const Case& c : cases) {
        std::string buffer = "Net 30";
        // Made anew for each case: its destructor fails the test if the case's step never ran.
        ModalAnswerer answers;
        answers.then([&](QWidget& modal) {
            if (PromptDialog* prompt = promptIn(modal)) c.act(*prompt);
        });
        // Capacity 11 admits 10 characters and both texts have 6, so the length limit plays no
        // part here.
        EXPECT_EQ(runPrompt(nullptr, "Terms", "Enter the terms:", buffer, 11), c.accepted) << c.rule;
        EXPECT_EQ(buffer, "Net 30") << c.rule;
    }
}

TEST_F(PromptDialogTest, ShowsCaptionPromptAndTheBuffersTextAndEnterStoresWhatWasTyped) {
    std::string buffer = "3/7/1994";
    ModalAnswerer answers;
    answers.then([](QWidget& modal) {
        PromptDialog* prompt = promptIn(modal);
        if (!prompt) return;
        EXPECT_EQ(prompt->windowTitle(), "Date Ordered");
        EXPECT_EQ(prompt->windowModality(), Qt::ApplicationModal);
        const QList<QLabel*> labels = prompt->findChildren<QLabel*>();
        // ASSERT_EQ returns from the step only. On a failure the prompt stays open until the
        // answerer's deadline closes it.
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front()->text(), "Enter the date ordered:");
        EXPECT_EQ(prompt->entry()->text(), "3/7/1994");
        EXPECT_TRUE(prompt->okButton()->isDefault());
        // The initial text is selected, so typing replaces it.
        testing::typeText(prompt->entry(), QString::fromUtf8("4/1/1994 \u00E9t\u00E9"));
        QTest::keyClick(prompt->entry(), Qt::Key_Return);
    });
    EXPECT_TRUE(runPrompt(nullptr, "Date Ordered", "Enter the date ordered:", buffer, 26));
    // The buffer gets one byte per character: U+00E9 comes back as 0xE9, not as the two bytes of
    // UTF-8.
    EXPECT_EQ(buffer, "4/1/1994 \xE9t\xE9");
}

// Each case takes three steps because the modal in front changes twice: the prompt, the refusal
// box over it, and the prompt again once the box is closed. The answerer remembers the box as the
// last one answered, so the returning prompt counts as new and gets the third step.
TEST_F(PromptDialogTest, OkIsRefusedWhileTheTextHoldsACharacterThatWouldBreakARecord) {
    struct Case {
        const char* rule;
        QString text;
    };
    // The numbers are the encoded bytes: U+00B0 becomes 0xB0, which is 176, U+00FA becomes 250 and
    // U+00FB becomes 251.
    const Case cases[] = {
        {"the record mark 176", QString::fromUtf8("20\u00B0C")},
        {"the field end 250", QString::fromUtf8("Bl\u00FA")},
        {"the end mark 251", QString::fromUtf8("S\u00FBr")},
        {"a character without a Windows-1252 byte", QString::fromUtf8("Ma\u0142y")},
        {"a control character", QStringLiteral("a\tb")},
        {"a C1 control character", QString::fromUtf8("a\u0081b")},
    };
    for (const Case& c : cases) {
        std::string buffer = "before";
        ModalAnswerer answers;
        answers
            .then([&](QWidget& modal) {
                if (PromptDialog* prompt = promptIn(modal)) {
                    // Set directly, since QTest's key clicks know ASCII only and a pressed Tab key
                    // could move the focus instead of entering a tab.
                    prompt->entry()->setText(c.text);
                    prompt->okButton()->click();
                }
            })
            .then([&](QWidget& modal) {
                auto* box = qobject_cast<QMessageBox*>(&modal);
                if (!box) {
                    ADD_FAILURE() << c.rule << ": no refusal box";
                    ModalAnswerer::forceClose(modal);
                    return;
                }
                EXPECT_EQ(box->text(), "Invalid character") << c.rule;
                EXPECT_EQ(box->windowTitle(), "Data error") << c.rule;
                EXPECT_EQ(box->icon(), QMessageBox::Warning) << c.rule;
                EXPECT_EQ(box->standardButtons(), QMessageBox::Ok) << c.rule;
                box->button(QMessageBox::Ok)->click();
            })
            .then([&](QWidget& modal) {
                PromptDialog* prompt = promptIn(modal);
                if (!prompt) return;
                // The refused text is kept and wholly selected with the focus in the entry, so the
                // user can correct it or type over it at once.
                EXPECT_EQ(prompt->entry()->selectedText(), c.text) << c.rule;
                EXPECT_EQ(prompt->focusWidget(), prompt->entry()) << c.rule;
                prompt->entry()->setText("after");
                prompt->okButton()->click();
            });
        EXPECT_TRUE(runPrompt(nullptr, "Salesman", "Enter the salesman:", buffer, 26)) << c.rule;
        EXPECT_EQ(buffer, "after") << c.rule;
    }
}

TEST(StorablePromptText, AcceptsPrintableCharactersOtherThanTheMarks) {
    EXPECT_TRUE(isStorablePromptText(QString()));
    // Space (32) and ~ (126) are the two ends of printable ASCII.
    EXPECT_TRUE(isStorablePromptText(QStringLiteral(" ~!\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}")));
    // U+00F9 and U+00FC encode to 249 and 252, the direct neighbours of the refused 250 and 251,
    // so a range drawn too wide would fail here.
    EXPECT_TRUE(isStorablePromptText(
        QString::fromUtf8("\u20AC \u201Cq\u201D \u00E9\u00F1\u00DF\u00FF \u00BD\u00A9\u00F9\u00FC")));
}

// The byte rule that the real prompt applies after encoding and the scripted
// user applies to what a test types.
TEST(StorablePromptBytes, RefusesControlMarkAndUndefinedBytesOnly) {
    // Besides the marks and 127, these are the five bytes that Windows-1252 leaves undefined.
    const std::vector<unsigned char> refused = {RecordMark, FieldEnd, EndMark, 127, 0x81,
                                                0x8D,       0x8F,     0x90,    0x9D};
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        const bool expected = value >= 32 && std::find(refused.begin(), refused.end(), byte) == refused.end();
        // The byte stands inside other text, so a check of the first or last character alone would
        // miss it. For value 0 the string still has 4 characters, as std::string carries its
        // length.
        const std::string text = std::string("ab") + static_cast<char>(byte) + "c";
        EXPECT_EQ(isStorablePromptText(std::string_view(text)), expected) << "byte " << value;
    }
    // A default string_view has a null data pointer as well as no length, and counts as storable.
    EXPECT_TRUE(isStorablePromptText(std::string_view()));
}

// The scripted user refuses what the real prompt refuses, with the same box,
// and lets the test mend the text or cancel.
TEST(ScriptedUserPrompt, ARefusedTextShowsTheBoxAndTheNextStepActsOnTheSamePrompt) {
    testing::ScriptedUser user;
    // The literal is split because C is a hex digit: written together, "\xB0C" would be read as a
    // single escape.
    user.type(
        "20\xB0"
        "C");
    user.acceptPrompt();  // the refused text is still in the entry
    user.type("20 C");
    std::string buffer = "before";
    EXPECT_EQ(user.prompt("Salesman", "Enter the salesman:", buffer, 26), DialogResult::Ok);
    EXPECT_EQ(buffer, "20 C");
    // One box for the typed text and one for accepting it again unchanged; "20 C" then passes
    // without a box.
    EXPECT_EQ(user.boxTexts(),
              (std::vector<std::string>{"Data error: Invalid character", "Data error: Invalid character"}));
    EXPECT_EQ(user.shown().back().icon, MessageIcon::Exclamation);
    EXPECT_TRUE(user.finished());

    user.type("a\tb");
    user.cancelPrompt();
    EXPECT_EQ(user.prompt("Salesman", "Enter the salesman:", buffer, 26), DialogResult::Cancel);
    EXPECT_EQ(buffer, "20 C");
    // The boxes add up over the prompts: two from the first and one for the tab.
    EXPECT_EQ(user.boxTexts().size(), 3u);

    user.type("Bl\xFA");  // nothing left to mend it with: the test fails loudly
    EXPECT_THROW(user.prompt("Salesman", "Enter the salesman:", buffer, 26),
                 testing::ScriptedUser::ScriptError);
}

}  // namespace
}  // namespace invoicedesk
