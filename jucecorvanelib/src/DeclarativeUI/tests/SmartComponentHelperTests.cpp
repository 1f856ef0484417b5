// Mouse groups, the drop group and the small helpers (synthetic mouse
// events, window style defaults, colour lists).

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/ColourListAttribute.h"
#include "jucecorvanelib/src/DeclarativeUI/DropComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMouseGroup.h"
#include "jucecorvanelib/src/DeclarativeUI/WindowAttributes.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::XmlText;

// Group signals are checked in three stages: with no listener, with mouse events disabled, and
// with them enabled again. The recorder on MouseIsOverGroup runs through all of it, so its final
// list also proves which calls stayed silent.
TEST(MouseGroupTest, GroupSignalsFollowEntryExitAndTheDisableSlot)
{
    SmartComponentMouseGroup group("g");
    const juce::MouseEvent e = EventOn(group);
    group.OnMouseEnterGroup(e); // nothing connected: nothing to do
    group.OnMouseExitGroup(e);

    // The recorders join after the first enter and exit, so those two calls appear in no count,
    // but before InitAfterAllGUILoaded, whose emission of the current state would otherwise be
    // missed.
    SignalRecorder enter(group, "MouseEnterVoid");
    SignalRecorder exit(group, "MouseExitVoid");
    SignalRecorder over(group, "MouseIsOverGroup");
    group.InitAfterAllGUILoaded();
    EXPECT_EQ(over.Values(), std::vector<std::string>{"0"});

    SlotFunctionCall<void(int)>(group, "DisableMouseEvents", 1);
    group.OnMouseEnterGroup(e);
    group.OnMouseExitGroup(e);
    EXPECT_EQ(enter.Count(), 0u);
    EXPECT_EQ(exit.Count(), 0u);

    SlotFunctionCall<void(int)>(group, "DisableMouseEvents", 0);
    group.OnMouseEnterGroup(e);
    group.OnMouseExitGroup(e);
    EXPECT_EQ(enter.Count(), 1u);
    EXPECT_EQ(exit.Count(), 1u);
    // The first "0" comes from the initialisation and the "1", "0" pair from the enabled enter and
    // exit. The disabled pair added nothing here either.
    EXPECT_EQ(over.Values(), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_TRUE(group.TryRegisterSlot("SetText")) << "base slots stay";
}

// Drag entry is a state, not a counter: the second enter finds the group already entered and emits
// nothing.
TEST(MouseGroupTest, DragEntryCountsOnceAndOnlyAnExitAtTheOriginLeaves)
{
    DropComponentMouseGroup drop("d");
    SignalRecorder enter(drop, "ItemDragEnterVoid");
    SignalRecorder exit(drop, "ItemDragExitVoid");
    SignalRecorder over(drop, "ItemDragIsOverGroup");
    const juce::DragAndDropTarget::SourceDetails inside({}, nullptr, {5, 5});
    // The exit position decides whether the drag has left. An exit at (5, 5) keeps the group
    // entered, while one at (0, 0) ends the drag and emits "0".
    const juce::DragAndDropTarget::SourceDetails origin({}, nullptr, {0, 0});

    drop.itemDragEnter(inside);
    drop.itemDragEnter(inside);
    EXPECT_EQ(enter.Count(), 1u);
    drop.itemDragExit(inside);
    EXPECT_TRUE(drop.IsDragOver());
    EXPECT_EQ(exit.Count(), 0u);
    drop.itemDragExit(origin);
    EXPECT_FALSE(drop.IsDragOver());
    EXPECT_EQ(over.Values(), (std::vector<std::string>{"1", "0"}));

    // Initialising publishes the present state once more even though it has not changed, hence the
    // second "0".
    drop.InitAfterAllGUILoaded();
    EXPECT_EQ(over.Values(), (std::vector<std::string>{"1", "0", "0"}));
}

TEST(GuiHelpersTest, SyntheticMouseEventsRoundTheirPosition)
{
    SmartComponent c("c");
    MouseState state;
    // The fractions tell rounding from truncation: 10.6 becomes 11, where cutting it off would
    // give 10, and 3.2 becomes 3.
    state.x = 10.6f;
    state.y = 3.2f;
    state.component = &c;
    state.mods = juce::ModifierKeys::shiftModifier;
    const juce::MouseEvent e = MakeMouseEvent(state);
    EXPECT_EQ(e.x, 11);
    EXPECT_EQ(e.y, 3);
    EXPECT_EQ(e.eventComponent, &c);
    EXPECT_TRUE(e.mods.isShiftDown());
    EXPECT_EQ(e.getNumberOfClicks(), 0);
}

TEST(GuiHelpersTest, WindowAttributesStartFromTheirDefaults)
{
    const WindowAttributes attributes;
    EXPECT_EQ(attributes.titleHeight, 26);
    EXPECT_TRUE(attributes.showCloseButton);
    EXPECT_DOUBLE_EQ(attributes.titleTextX, -1.0);
    EXPECT_EQ(attributes.closeButtonSize, 0);
    EXPECT_EQ(attributes.closeButtonHoverColour, juce::Colour(0x00FFFFFFu));
    // The expected colour is looked up in the shared colour table instead of being written out, so
    // the test holds whatever that table assigns to the name.
    EXPECT_EQ(attributes.titleBackgroundColour, ZColour::GetInstance().GetColour("window-title-bg"));
}

TEST(GuiHelpersTest, ColourListsKeepTheirOrder)
{
    SShared context;
    // The comma inside mix(...) must not separate entries. Splitting "mixed" at every comma would
    // give four pieces instead of two. The blank after the comma in "colours" must be tolerated as
    // well.
    XmlText xml(R"(<w colours="#FF0000FF, #FF00FF00" mixed="mix(#FF000000,#FFFFFFFF,0.5),#FF112233"/>)");
    EXPECT_EQ(GetColourListAttribute("colours", &xml.Root(), nullptr, context, {}),
              (std::vector<juce::Colour>{juce::Colour(0xFF0000FFu), juce::Colour(0xFF00FF00u)}));
    const std::vector<juce::Colour> mixed = GetColourListAttribute("mixed", &xml.Root(), nullptr, context, {});
    // Stops the test on a wrong size, since the next check reads index 1.
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[1], juce::Colour(0xFF112233u));
    // A missing attribute yields the fallback list passed as the last argument.
    EXPECT_EQ(GetColourListAttribute("none", &xml.Root(), nullptr, context, {juce::Colours::red}),
              std::vector<juce::Colour>{juce::Colours::red});
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
