// The sample browser on a desktop window, where the toolkit gives the
// keyboard focus to showing components only: showing it gives the keys to
// the bank list, the arrows and Right reach the lists through the window,
// Left goes back to the banks and Escape closes the browser.

#include "jucecorvanelib/src/SampleBrowser/tests/NewSampleBrowserTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class NewSampleBrowserWindowTest : public NewSampleBrowserTest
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
        NewSampleBrowserTest::SetUp();
        root.setBounds(100, 100, 400, 300);
        root.addToDesktop(0);
        root.setVisible(true);
    }
    void TearDown() override
    {
        root.removeFromDesktop();
        NewSampleBrowserTest::TearDown();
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
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> NewSampleBrowserWindowTest::sInitialiser;

TEST_F(NewSampleBrowserWindowTest, TheKeysWalkFromTheBanksToTheSamplesAndBack)
{
    NewSampleBrowser* browser = MakeBrowser(Param("sample-path", 5), "default-sample=\"\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ASSERT_TRUE(browser->GetFactoryBankList()->hasKeyboardFocus(false));

    // Banks: Drums, Empty, Keys, Default, K; Down from Drums shows Empty, again Keys.
    browser->GetFactoryBankList()->SetSelectedIndex(0, true);
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(browser->GetShownBank(), "Keys");
    Key(juce::KeyPress::rightKey);
    EXPECT_EQ(Value(5), F("Factory/Keys/Ep.wav"));
    EXPECT_TRUE(browser->GetSampleList()->hasKeyboardFocus(false));

    Key(juce::KeyPress::leftKey);
    EXPECT_TRUE(browser->GetFactoryBankList()->hasKeyboardFocus(false));
    Key(juce::KeyPress::upKey);
    EXPECT_EQ(browser->GetShownBank(), "Empty");

    Key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(NewSampleBrowserWindowTest, ADoubleClickedSampleLoadsAndClosesWithCueRows)
{
    std::string children = kChildren;
    const std::string list = "<newsamplelist title=\"SB_SampleList\"";
    children.replace(children.find(list), list.size(), list + " use-cue-item=\"1\"");
    NewSampleBrowser* browser = MakeBrowser(Param("sample-path", 5) + Param("cue-sample-path", 6),
                                            "default-sample=\"\"", children);
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    signals.Take();
    NewSampleBrowserItem* snare = browser->GetSampleList()->GetItem(1);
    ASSERT_NE(snare, nullptr);
    snare->mouseUp(EventOn(*snare, 5.0f, 5.0f));
    EXPECT_EQ(Value(6), F("Factory/Drums/Snare.wav"));
    EXPECT_EQ(Value(5), "");
    snare = browser->GetSampleList()->GetItem(1);
    snare->mouseDoubleClick(EventOn(*snare, 5.0f, 5.0f));
    EXPECT_EQ(Value(5), F("Factory/Drums/Snare.wav"));
    EXPECT_FALSE(browser->isVisible());
    const Strings emitted = signals.Take();
    ASSERT_FALSE(emitted.empty());
    EXPECT_EQ(emitted.back(), "SampleDoubleClicked");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
