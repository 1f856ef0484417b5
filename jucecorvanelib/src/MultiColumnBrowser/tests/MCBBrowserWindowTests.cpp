// The browser on a desktop window, where the toolkit gives the keyboard focus
// to showing components only: showing it takes the keys, the arrows reach it
// through the window, and the pointer entering it takes them back.

#include "MCBBrowserTestSupport.h"

#include "jucecorvanelib/src/MultiColumnBrowser/MCBDispatcher.h"
#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Fixture that puts root on the desktop, so the tests run against a real native window rather than
// a detached component tree.
class MCBBrowserWindowTest : public MCBBrowserTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the initialiser below starts JUCE's GUI side.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts JUCE down at the end of the suite; left to the static's destructor, that would happen
    // during program exit.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        MCBBrowserTest::SetUp();
        root.setBounds(100, 100, 400, 300);
        // Gives root a native peer with no style flags; Key sends its presses through that peer.
        root.addToDesktop(0);
        root.setVisible(true);
    }
    void TearDown() override
    {
        // The window goes before the base fixture takes its own state down.
        root.removeFromDesktop();
        MCBBrowserTest::TearDown();
    }
    /** A key as the window gets it: the focused component, then its parents. */
    void Key(int code)
    {
        juce::ComponentPeer* peer = root.getPeer();
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code));
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> MCBBrowserWindowTest::sInitialiser;

TEST_F(MCBBrowserWindowTest, ShowingTakesTheKeysAndTheArrowsMoveThePreselection)
{
    TestBrowser* browser = Make("animation-duration-ms=\"0\" close-on-escape=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // The argument true also accepts focus held by a child of the browser.
    ASSERT_TRUE(browser->hasKeyboardFocus(true));
    MCBTreeNode* tree = browser->GetDataTree();
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Pads/Soft"));
    // Left goes back from the leaf to its folder Pads, so the next down lands on the sibling
    // folder Bass, not on another leaf of Pads. Right then enters Bass at Deep.
    Key(juce::KeyPress::leftKey);
    Key(juce::KeyPress::downKey);
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Bass"));
    Key(juce::KeyPress::rightKey);
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Bass/Deep"));
    Key(juce::KeyPress::escapeKey);
    EXPECT_TRUE(browser->isVisible()) << "Escape is not the browser's without close-on-escape";
}

TEST_F(MCBBrowserWindowTest, ThePointerEnteringTheBrowserTakesTheKeysBack)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    juce::Component other;
    // Without this flag the component would not take the focus itself, and the precondition
    // checked below could fail.
    other.setWantsKeyboardFocus(true);
    other.setBounds(0, 250, 50, 50);
    root.addAndMakeVisible(other);
    other.grabKeyboardFocus();
    ASSERT_FALSE(browser->hasKeyboardFocus(true));
    browser->mouseEnter(EventOn(*browser, 5.0f, 5.0f));
    EXPECT_TRUE(browser->hasKeyboardFocus(true));
    // root does not own this stack component, so it is detached before it goes out of scope.
    root.removeChildComponent(&other);
}

TEST_F(MCBBrowserWindowTest, AResizeWhileTheDispatcherShowsHidesIt)
{
    // Drops the GUI of the base fixture and starts a fresh builder, as this test needs the browser
    // nested in a dispatcher.
    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    const std::string gui =
        std::string("<MCBDispatcher title=\"D\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" default-browser=\"B\">"
                    "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" list-template=\"LT\" "
                    "item-template=\"IT\" animation-duration-ms=\"0\">") +
        kRowTemplate +
        "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
        "<MCBBrowserlistcontainer title=\"LT\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
        "</testmcbbrowser></MCBDispatcher>";
    ASSERT_TRUE(Build(DeclarativeUI::Test::Gui(gui))) << Error();
    auto* dispatcher = dynamic_cast<MCBDispatcher*>(Find("D"));
    ASSERT_NE(dispatcher, nullptr);
    dispatcher->Show();
    ASSERT_TRUE(dispatcher->isShowing());
    // The declared size is 300 by 200, so this is a real change of size while showing.
    dispatcher->setSize(320, 220);
    EXPECT_FALSE(dispatcher->isVisible());
    // Hidden, a resize changes nothing.
    dispatcher->setSize(300, 200);
    EXPECT_FALSE(dispatcher->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
