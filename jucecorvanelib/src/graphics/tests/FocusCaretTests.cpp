// The look and feel's caret on a desktop window: only the focused text box
// blinks, so an idle editor's text boxes do not keep the message thread busy.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/FocusCaret.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using Corvane::JuceCorvaneLib::BaseLookAndFeel;
using Corvane::JuceCorvaneLib::FocusCaret;

// Shows real text boxes in a desktop window and watches how their carets follow the keyboard
// focus. JUCE is started once for the suite, while each test gets its own window with two editable
// boxes and a read-only one. Focus changes arrive through the message loop, so every grab is
// followed by PumpUntil before the carets are checked. PumpUntil runs the loop in at most 250
// slices of 20 ms, about 5 seconds, and returns whether the condition holds at the end.
bool PumpUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    return condition();
}

// Searches depth first, since the caret may sit below inner components of the text box. Returns
// null when there is none. The caret still belongs to the text box, so the pointer must not
// outlive it.
FocusCaret* FindCaret(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* caret = dynamic_cast<FocusCaret*>(child))
            return caret;
        if (auto* found = FindCaret(*child))
            return found;
    }
    return nullptr;
}

class FocusCaretTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before JUCE's GUI starts.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Ends JUCE with the suite instead of leaving it to the destruction of statics at process
    // exit.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        window.setLookAndFeel(&lookAndFeel);
        for (auto* editor : {&first, &second, &readOnly})
            window.addAndMakeVisible(*editor);
        readOnly.setReadOnly(true);
        first.setBounds(10, 10, 200, 24);
        second.setBounds(10, 50, 200, 24);
        readOnly.setBounds(10, 90, 200, 24);
        window.setBounds(100, 100, 300, 140);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        // Lets the window itself take the focus, which a test needs to move it away from every
        // text box.
        window.setWantsKeyboardFocus(true);
        // A component has to be showing before it can grab the focus, so no test starts until the
        // window is up.
        ASSERT_TRUE(PumpUntil([this] { return first.isShowing(); }));
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        window.setLookAndFeel(nullptr);
    }

    // Declared first and therefore destroyed last, after the window and the text boxes that use
    // it.
    BaseLookAndFeel lookAndFeel{"caret test"};
    juce::Component window;
    juce::TextEditor first, second, readOnly;

private:
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(FocusCaretTest, OnlyTheFocusedTextBoxBlinks)
{
    FocusCaret* firstCaret = FindCaret(first);
    FocusCaret* secondCaret = FindCaret(second);
    ASSERT_NE(firstCaret, nullptr);
    ASSERT_NE(secondCaret, nullptr);
    EXPECT_EQ(FindCaret(readOnly), nullptr);
    EXPECT_FALSE(firstCaret->IsBlinking());
    EXPECT_FALSE(secondCaret->IsBlinking());

    first.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([this] { return first.hasKeyboardFocus(false); }));
    EXPECT_TRUE(firstCaret->IsBlinking());
    EXPECT_TRUE(firstCaret->isVisible());
    EXPECT_FALSE(secondCaret->IsBlinking());
    // Blink is called by hand in place of a timer tick, so each call flips the visibility at a
    // known moment.
    firstCaret->Blink();
    EXPECT_FALSE(firstCaret->isVisible());
    firstCaret->Blink();
    EXPECT_TRUE(firstCaret->isVisible());

    // The focus moves: the first caret stops hidden, the second blinks.
    second.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([this] { return second.hasKeyboardFocus(false); }));
    EXPECT_FALSE(firstCaret->IsBlinking());
    EXPECT_FALSE(firstCaret->isVisible());
    EXPECT_TRUE(secondCaret->IsBlinking());

    // Typing places the caret again and keeps it shown.
    second.insertTextAtCaret("abc");
    EXPECT_TRUE(secondCaret->IsBlinking());
    EXPECT_TRUE(secondCaret->isVisible());

    // The focus leaves every text box: nothing blinks any more.
    window.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([this] { return window.hasKeyboardFocus(false); }));
    EXPECT_FALSE(secondCaret->IsBlinking());
    EXPECT_FALSE(secondCaret->isVisible());
}

TEST_F(FocusCaretTest, ATickAfterTheFocusLeftWithoutAPlacementStopsTheCaret)
{
    FocusCaret* firstCaret = FindCaret(first);
    ASSERT_NE(firstCaret, nullptr);
    first.grabKeyboardFocus();
    ASSERT_TRUE(PumpUntil([this] { return first.hasKeyboardFocus(false); }));
    ASSERT_TRUE(firstCaret->IsBlinking());
    // A modal window over the text box blocks it without a focus change in
    // the text box itself.
    juce::Component modal;
    modal.setBounds(0, 0, 50, 50);
    modal.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    // Passing false leaves the keyboard focus where it is, so the caret has to notice the block
    // itself. No message loop runs before the Blink below, which makes that one tick responsible
    // for stopping it.
    modal.enterModalState(false);
    firstCaret->Blink();
    EXPECT_FALSE(firstCaret->IsBlinking());
    EXPECT_FALSE(firstCaret->isVisible());
    // Ends the modal state while the component still exists.
    modal.exitModalState(0);
}

} // namespace
