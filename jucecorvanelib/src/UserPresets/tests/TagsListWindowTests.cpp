// The tag list on a desktop window (the toolkit gives the keyboard focus
// only to showing components): the arrow keys ring through the rows and
// the Liked Sounds button, Tab from a row gives the list the keys.

#include "TagsListTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
class TagsListWindowTest : public TagsListTest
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
        TagsListTest::SetUp();
        host.setTopLeftPosition(100, 100);
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        TagsListTest::TearDown();
        host.removeFromDesktop();
    }
    /** A key as the window gets it: the focused component, then its parents. */
    void Key(int code)
    {
        juce::ComponentPeer* peer = host.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code));
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> TagsListWindowTest::sInitialiser;

TEST_F(TagsListWindowTest, TheArrowKeysRingThroughTheRowsAndTheLikedSoundsButton)
{
    MakeTagBrowser();
    ASSERT_NE(BuildTags(), nullptr) << Error();
    juce::Component* liked = tagList->GetLikedSoundsButton();
    ASSERT_NE(liked, nullptr);
    tagList->grabKeyboardFocus();
    ASSERT_TRUE(tagList->hasKeyboardFocus(false));
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(liked->hasKeyboardFocus(false));
    EXPECT_EQ(tagList->GetCurrentIndex(), -1);
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(Row(0).hasKeyboardFocus(false));
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(Row(2).hasKeyboardFocus(false));
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(liked->hasKeyboardFocus(false));
    Key(juce::KeyPress::upKey);
    EXPECT_TRUE(Row(2).hasKeyboardFocus(false));
    EXPECT_EQ(tagList->GetSelection(), (std::set<int>{2}));
    Key(juce::KeyPress::upKey);
    EXPECT_TRUE(Row(1).hasKeyboardFocus(false));
    Key(juce::KeyPress::tabKey);
    EXPECT_TRUE(tagList->hasKeyboardFocus(false));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
