// The filter list on a desktop window (the toolkit gives the keyboard focus
// only to showing components): moving the focus between items with the
// keys, Tab between the items, the view and the next component of its
// layer, the simulated hover, and the group hover under a pointer driven
// through the window.

#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleFilledComponent.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Puts the root on a real window and fills the view "V" with four items in one row. Keys are
// handed to the view directly, and the tests read the resulting focus from the toolkit.
class FilterListWindowTest : public InputBuilderTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the toolkit starts, as the toolkit connects to it.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts the toolkit down when the suite ends, not when static objects are destroyed at exit.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
        root.setTopLeftPosition(100, 100);
        root.addToDesktop(0);
        root.setVisible(true);
        // This builder puts its elements into the root that is now on the desktop.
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
        // The children go while the window still exists, and the base class cleans up last.
        root.DeleteAllNamedChildren();
        root.removeFromDesktop();
        InputBuilderTest::TearDown();
    }
    /** The delete cross draws its glyph in the maker's icon font. */
    void InstallIconFont()
    {
        std::filesystem::create_directories(mFolder / "fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, mFolder / "fonts/Corvane.ttf");
    }
    // The result tells whether the view used the key; false leaves it to others.
    bool Key(int code, int mods = 0) { return view->keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0)); }
    juce::Component* Focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    // Points into the root's children, so it has to be looked up again after they are deleted.
    SimpleFilledComponent* view = nullptr;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> FilterListWindowTest::sInitialiser;

TEST_F(FilterListWindowTest, ArrowsMoveBetweenUsableItemsWithoutWrapping)
{
    EXPECT_TRUE(Key(juce::KeyPress::homeKey));
    EXPECT_EQ(Focused(), view->GetItem(0));
    // Items 1 and 2 are made unusable in two different ways, so Right from item 0 has to land on
    // item 3.
    view->GetItem(1)->setVisible(false);
    view->GetItem(2)->setEnabled(false);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), view->GetItem(3)) << "the hidden and the disabled items are passed by";
    EXPECT_EQ(view->GetFocusedIndex(), 3u);
    // The key still counts as used, though there is nowhere further to go.
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(Focused(), view->GetItem(3)) << "the last item keeps the focus";

    // A disabled item that reacts is a candidate, but the toolkit gives it no
    // focus: the focus goes back where it was.
    view->GetItem(2)->SetReactWhenDisabled(true);
    EXPECT_TRUE(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(Focused(), view->GetItem(3));
    EXPECT_EQ(view->GetFocusedIndex(), 3u);
    // Once enabled, the same key from the same place does reach item 2.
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
    // The view has the keyboard focus now but still remembers which item had it.
    EXPECT_EQ(view->GetFocusedIndex(), 0u);

    Key(juce::KeyPress::endKey);
    // Tab moves the focus as before; the setting changes only the result, so the key is passed on.
    view->SetTabConsumed(false);
    EXPECT_FALSE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(Focused(), view);

    // The last focused item was 3, yet the arrow starts again at item 0.
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(Focused(), view->GetItem(0)) << "an arrow on the view goes to its first item";
}

TEST_F(FilterListWindowTest, TabOnTheViewFocusesTheNextComponentOfItsLayer)
{
    // Deletes the view built in SetUp, so the view pointer must not be used until it is set again
    // below.
    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    // The accessibility layer lists V and then B, which is the order that Tab is expected to
    // follow.
    ASSERT_TRUE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
                      "<simplefilledcomponent title=\"V\" x=\"0\" y=\"0\" w=\"300\" h=\"30\" item-h=\"30\" "
                      "elem-by-row=\"4\"/><button title=\"B\" x=\"0\" y=\"100\" w=\"50\" h=\"30\"/></components>"
                      "<actions><accessibilitylayer title=\"Main Layer\"><smartcomponent title=\"V\"/>"
                      "<smartcomponent title=\"B\"/></accessibilitylayer></actions></gui>"))
        << Error();
    view = dynamic_cast<SimpleFilledComponent*>(Find("V"));
    ASSERT_NE(view, nullptr);
    view->Fill({"A", "B"});
    Key(juce::KeyPress::homeKey);
    // The first Tab goes from the item to the view, and only the second leaves the view for B.
    Key(juce::KeyPress::tabKey);
    ASSERT_EQ(Focused(), view);
    EXPECT_TRUE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(Focused(), Find("B"));
}

/** Counts the group reports of a button with a delete cross. */
class GroupCountingButton : public EditableButton
{
public:
    GroupCountingButton() : EditableButton("E", false) {}
    void OnMouseEnterGroup(const juce::MouseEvent& e) override
    {
        // Counts and then calls the base class, so the button behaves as it would without the
        // counter.
        ++enters;
        EditableButton::OnMouseEnterGroup(e);
    }
    void OnMouseExitGroup(const juce::MouseEvent& e) override
    {
        ++exits;
        EditableButton::OnMouseExitGroup(e);
    }
    int enters = 0;
    int exits = 0;
};

TEST_F(FilterListWindowTest, ThePointerCrossingOntoTheDeleteCrossStaysInTheGroup)
{
    InstallIconFont();
    // Leaves room around the button, so that (250, 150) is in the window but off the button.
    root.setSize(300, 200);
    GroupCountingButton button;
    button.setBounds(0, 50, 100, 40);
    button.GetBackground().SetColour(juce::Colours::grey); // a transparent button lets the pointer through
    root.addAndMakeVisible(button);
    button.AddDeleteIcon("x");
    ASSERT_NE(button.GetDeleteIcon(), nullptr);
    juce::ComponentPeer* peer = root.getPeer();
    ASSERT_NE(peer, nullptr);
    std::int64_t time = 0;
    const auto moveTo = [&](juce::Point<int> at) {
        // Positions are relative to the window, so the root's place at (100, 100) does not matter.
        // The time grows with each event to keep them in order.
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               ++time);
        // Group reports wait for a pending update. Running it now settles the move before the
        // counts are read.
        button.FlushPendingUpdate();
        return std::make_pair(button.enters, button.exits);
    };
    const juce::Point<int> onButton(20, 70);
    // The cross's bounds are relative to the button, so the button's position is added to reach
    // window coordinates.
    const juce::Point<int> onCross = button.GetDeleteIcon()->getBounds().getCentre() + button.getPosition();
    EXPECT_EQ(moveTo({250, 150}), std::make_pair(0, 0));
    EXPECT_EQ(moveTo(onButton), std::make_pair(1, 0));
    EXPECT_EQ(moveTo(onCross), std::make_pair(1, 0)) << "onto the cross: still in the group";
    EXPECT_EQ(moveTo(onButton), std::make_pair(1, 0)) << "back: no second enter";
    // The one exit comes only when the pointer leaves both the button and its cross.
    EXPECT_EQ(moveTo({250, 150}), std::make_pair(1, 1));
    // The button is a local object, so it is taken out of the root before it is destroyed.
    root.removeChildComponent(&button);
}

TEST_F(FilterListWindowTest, AHighlightMovesTheSimulatedHover)
{
    view->HighlightItem(2);
    EXPECT_TRUE(view->GetItem(2)->IsSimulatedHover());
    // At most one item is highlighted: moving to item 3 clears item 2.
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
