// The filter list on a desktop window (the toolkit gives the keyboard focus
// only to showing components): moving the focus between items with the
// keys, Tab between the items and the view, the simulated hover.

#include "jucecorvanelib/src/PresetBrowser/BrowserViews.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
class FilterListWindowTest : public InputBuilderTest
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
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
        root.setTopLeftPosition(100, 100);
        root.addToDesktop(0);
        root.setVisible(true);
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        ASSERT_TRUE(Build(DeclarativeUI::Test::Gui(
            "<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" item-h=\"30\" elem-by-row=\"4\"/>")))
            << Error();
        view = dynamic_cast<SimpleFilledComponent*>(Find("V"));
        ASSERT_NE(view, nullptr);
        view->Fill({"A", "B", "C", "D"});
    }
    void TearDown() override
    {
        root.DeleteAllNamedChildren();
        root.removeFromDesktop();
        InputBuilderTest::TearDown();
    }
    bool Key(int code, int mods = 0) { return view->keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    juce::Component* Focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    SimpleFilledComponent* view = nullptr;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> FilterListWindowTest::sInitialiser;

TEST_F(FilterListWindowTest, ArrowsMoveBetweenUsableItemsWithoutWrapping)
{
    EXPECT_TRUE(Key(juce::KeyPress::homeKey));
    EXPECT_EQ(Focused(), view->GetItem(0));
    view->GetItem(1)->setVisible(false);
    view->GetItem(2)->setEnabled(false);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), view->GetItem(3)) << "the hidden and the disabled items are passed by";
    EXPECT_EQ(view->GetFocusedIndex(), 3u);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), view->GetItem(3)) << "the last item keeps the focus";

    // A disabled item that reacts is a candidate, but the toolkit gives it no
    // focus: the focus goes back where it was.
    view->GetItem(2)->SetReactWhenDisabled(true);
    EXPECT_TRUE(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(Focused(), view->GetItem(3));
    EXPECT_EQ(view->GetFocusedIndex(), 3u);
    view->GetItem(2)->setEnabled(true);
    EXPECT_TRUE(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(Focused(), view->GetItem(2));
    EXPECT_FALSE(Key(juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ(Focused(), view->GetItem(2)) << "Shift+Right is not the view's";

    EXPECT_TRUE(Key(juce::KeyPress::endKey));
    EXPECT_EQ(Focused(), view->GetItem(3));
}

TEST_F(FilterListWindowTest, TabOnAnItemFocusesTheView)
{
    Key(juce::KeyPress::homeKey);
    ASSERT_EQ(Focused(), view->GetItem(0));
    EXPECT_TRUE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(Focused(), view);
    EXPECT_EQ(view->GetFocusedIndex(), 0u);

    Key(juce::KeyPress::endKey);
    view->SetTabConsumed(false);
    EXPECT_FALSE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(Focused(), view);

    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(Focused(), view->GetItem(0)) << "an arrow on the view goes to its first item";
}

TEST_F(FilterListWindowTest, AHighlightMovesTheSimulatedHover)
{
    view->HighlightItem(2);
    EXPECT_TRUE(view->GetItem(2)->IsSimulatedHover());
    view->HighlightItem(3);
    EXPECT_FALSE(view->GetItem(2)->IsSimulatedHover());
    EXPECT_TRUE(view->GetItem(3)->IsSimulatedHover());
    view->HighlightItem(99);
    EXPECT_TRUE(view->GetItem(3)->IsSimulatedHover()) << "an index outside the pool changes nothing";
    view->ClearHighlight();
    EXPECT_FALSE(view->GetItem(3)->IsSimulatedHover());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
