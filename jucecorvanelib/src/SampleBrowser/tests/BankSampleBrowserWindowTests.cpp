// The bank sample browser on a desktop window, where the toolkit gives the
// keyboard focus to showing components only: showing it gives the keys to
// the bank list, Right loads from the sample list, Left goes back to the
// banks and the sample list's Up and Down load its neighbours.

#include "jucecorvanelib/src/SampleBrowser/tests/BankSampleBrowserTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class BankSampleBrowserWindowTest : public BankSampleBrowserTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        BankSampleBrowserTest::SetUp();
        root.setBounds(100, 100, 400, 300);
        root.addToDesktop(0);
        root.setVisible(true);
    }
    void TearDown() override
    {
        root.removeFromDesktop();
        BankSampleBrowserTest::TearDown();
    }
    /** A key as the window gets it: the focused component, then its parents. */
    void Key(int code)
    {
        juce::ComponentPeer* peer = root.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code));
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> BankSampleBrowserWindowTest::sInitialiser;

TEST_F(BankSampleBrowserWindowTest, TheKeysWalkFromTheBanksToTheSamplesAndBack)
{
    SampleBrowser* browser = Make(Params({5}), "default-sample=\"\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ASSERT_TRUE(browser->GetFactoryBankList()->hasKeyboardFocus(false));

    // Factory banks: Drums, Keys, Pads.
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(browser->GetShownBank(), "Keys");
    Key(juce::KeyPress::rightKey);
    EXPECT_EQ(Value(5), F("Factory/Keys/Ep.wav"));
    EXPECT_TRUE(browser->GetSampleList()->hasKeyboardFocus(false));

    Key(juce::KeyPress::leftKey);
    EXPECT_TRUE(browser->GetFactoryBankList()->hasKeyboardFocus(false));
    Key(juce::KeyPress::upKey);
    EXPECT_EQ(browser->GetShownBank(), "Drums");
    Key(juce::KeyPress::rightKey);
    EXPECT_EQ(Value(5), F("Factory/Drums/Kick.wav"));
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(Value(5), F("Factory/Drums/Snare.wav"));

    // Return closes from the sample list once a row is selected.
    Key(juce::KeyPress::returnKey);
    EXPECT_FALSE(browser->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
