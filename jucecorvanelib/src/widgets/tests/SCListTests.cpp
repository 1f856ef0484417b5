// The selectable list built by the UI builder: items by name, clicks with
// modifiers, keys through an injected key state, the slot, clean buttons,
// highlight colours, deleted items and the stacked layout.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/SCList.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"
#include "jucecorvanelib/src/widgets/tests/ListTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::IndexSignalRecorder;
using JuceCorvaneLib::Test::MouseOn;
using Strings = std::vector<std::string>;

// Drives a list of labels generated as XML, built anew by BuildList whenever a test wants other
// attributes or another item count. Clicks and keys go straight into the list's own handlers, with
// a key state read from keyDown instead of a keyboard. Two recorders collect the signals as text
// made of the list's title and an index, and Take hands over what has come in since the last call,
// so tests drain it before the step they examine. Selection and highlight are then read from the
// list and from the items' backgrounds.
constexpr juce::uint32 kActive = 0xFF0000FFu;
// The same colour as bg-color in the generated items, so a background of this value means that the
// highlight is gone.
constexpr juce::uint32 kOwn = 0xFF112233u;

class SCListTest : public BuilderTest
{
protected:
    /** A list "L" of count items 20 px high with the given attributes; the
        items carry their own background colour and item 3 a clean button. */
    SCList* BuildList(int count, const std::string& attributes = "active-color=\"FF0000FF\"",
                      const std::string& extraChildren = {})
    {
        // Clears away the previous list and its recorders, so that one test can build several
        // lists in turn.
        root.DeleteAllNamedChildren();
        builder.reset();
        lastActive.reset();
        clean.reset();
        // Stays null if the build below fails, so no pointer to the deleted list is left.
        list = nullptr;
        std::string items;
        for (int n = 1; n <= count; ++n)
        {
            const std::string name = "L_Item_" + std::to_string(n);
            // The rows repeat after nine items, so item 10 is back at y 0. The lowest row ends at
            // 180, inside the list's height of 190.
            items += "<label title=\"" + name + "\" x=\"0\" y=\"" + std::to_string(((n - 1) % 9) * 20) +
                     "\" w=\"100\" h=\"20\" bg-color=\"FF112233\">";
            if (n == 3)
                items += "<label title=\"" + name + "_Clean\" x=\"80\" y=\"0\" w=\"20\" h=\"20\"/>";
            items += "</label>";
        }
        if (!Build(Gui("<sclist title=\"L\" x=\"0\" y=\"0\" w=\"100\" h=\"190\" " + attributes + ">" + items +
                       extraChildren + "</sclist>")))
            return nullptr;
        list = dynamic_cast<SCList*>(Find("L"));
        if (list != nullptr)
        {
            lastActive = std::make_unique<IndexSignalRecorder>(*list, "SCList_LastActive");
            clean = std::make_unique<IndexSignalRecorder>(*list, "SCList_CleanItem");
            // The list asks about one key code at a time, and just the code held in keyDown counts
            // as pressed.
            list->SetKeyState([this](int code) { return code == keyDown; });
        }
        return list;
    }

    // Takes the index from 0, while the names count from 1: Item(2) is L_Item_3. A wrong index
    // throws instead of reading past the end.
    SmartComponent* Item(int index) const { return list->GetItems().at(static_cast<std::size_t>(index)).item; }
    void Click(int index, juce::ModifierKeys mods = {})
    {
        list->onSmartComponentClicked(Item(index), MouseOn(*Item(index), mods));
    }
    void Press(int keyCode)
    {
        // The key is down for this one call and must be handled by it; afterwards it is released,
        // so a later call finds no key.
        keyDown = keyCode;
        EXPECT_TRUE(list->keyStateChanged(true));
        keyDown = 0;
    }
    juce::uint32 Background(int index) const { return Item(index)->GetBackground().GetInheritedColour().getARGB(); }

    SCList* list = nullptr;
    int keyDown = 0;
    std::unique_ptr<IndexSignalRecorder> lastActive;
    std::unique_ptr<IndexSignalRecorder> clean;
};

const juce::ModifierKeys kCtrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::shiftModifier);

TEST_F(SCListTest, ItemsAreNumberedFromOneWithoutGaps)
{
    // The one child is number 2. The search starts at 1 and stops at the first gap, so the list
    // stays empty.
    ASSERT_NE(BuildList(0, {}, "<label title=\"L_Item_2\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"), nullptr)
        << Error();
    EXPECT_TRUE(list->GetItems().empty());
    EXPECT_TRUE(list->getWantsKeyboardFocus());

    ASSERT_NE(BuildList(3), nullptr) << Error();
    EXPECT_EQ(list->GetItems().size(), 3u);
    EXPECT_EQ(list->GetItems()[2].clean, Find("L_Item_3_Clean"));
    EXPECT_EQ(list->GetItems()[0].clean, nullptr);
}

TEST_F(SCListTest, ShiftClickSelectsTheRangeAndKeepsTheAnchorActive)
{
    ASSERT_NE(BuildList(6), nullptr) << Error();
    Click(2);
    EXPECT_EQ(lastActive->Take(), Strings{"L,2"});
    Click(5, kShift);
    // The anchor moves behind the new items, because the last entry of the selection is the active
    // one.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{3, 4, 5, 2}));
    // The signal is sent again although the active item is the same as before.
    EXPECT_EQ(lastActive->Take(), Strings{"L,2"});
    EXPECT_EQ(list->GetLastActive(), 2);
    for (int i : {2, 3, 4, 5})
        EXPECT_EQ(Background(i), kActive) << i;
    EXPECT_EQ(Background(1), kOwn);

    // A plain click starts over and gives the others their own colour back.
    Click(0);
    EXPECT_EQ(list->GetSelection(), std::vector<int>{0});
    EXPECT_EQ(Background(3), kOwn);
}

TEST_F(SCListTest, CtrlClickTogglesWithinTheSelectionRules)
{
    ASSERT_NE(BuildList(4, "active-color=\"FF0000FF\" allow-empty-selection=\"false\""), nullptr) << Error();
    Click(1);
    lastActive->Take();
    // Removing item 1 would leave the selection empty, which this list forbids, so the click
    // changes nothing and sends no signal.
    Click(1, kCtrl);
    EXPECT_EQ(list->GetSelection(), std::vector<int>{1}) << "the only item stays selected";
    EXPECT_TRUE(lastActive->Take().empty());

    Click(3, kCtrl);
    EXPECT_EQ(lastActive->Take(), Strings{"L,3"});
    Click(3, kCtrl);
    EXPECT_EQ(list->GetSelection(), std::vector<int>{1});
    // Item 3 was the active one; with it gone, the entry before it takes over and is signalled.
    EXPECT_EQ(list->GetLastActive(), 1);
    EXPECT_EQ(lastActive->Take(), Strings{"L,1"});
    EXPECT_EQ(Background(3), kOwn) << "an item leaving the selection gets its colour back";
}

TEST_F(SCListTest, WithoutSelectionOrderACtrlClickOnlyAdds)
{
    ASSERT_NE(BuildList(4, "active-color=\"FF0000FF\" multi-select-order=\"false\""), nullptr) << Error();
    Click(0);
    lastActive->Take();
    Click(2, kCtrl);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Background(2), kOwn) << "added without highlight";
    // Item 2 joins the selection at its end, yet the active item is still 0 and that is what the
    // signal names.
    EXPECT_EQ(lastActive->Take(), Strings{"L,0"});
}

TEST_F(SCListTest, KeysMoveTheActiveItemWithinTheVisibleItems)
{
    ASSERT_NE(BuildList(25), nullptr) << Error();
    Press(juce::KeyPress::downKey);
    EXPECT_EQ(lastActive->Take(), Strings{"L,0"}) << "Down with nothing selected";
    Press(juce::KeyPress::upKey);
    // Up from the first item stays at 0 but signals all the same.
    EXPECT_EQ(lastActive->Take(), Strings{"L,0"});
    Press(juce::KeyPress::pageDownKey);
    EXPECT_EQ(lastActive->Take(), Strings{"L,3"});
    Press(juce::KeyPress::pageUpKey);
    EXPECT_EQ(lastActive->Take(), Strings{"L,0"});
    EXPECT_EQ(list->GetSelection(), std::vector<int>{0});
    EXPECT_FALSE(list->keyStateChanged(true)) << "no key down";

    // Hiding the last of the 25 items makes 23 the highest index that the keys can reach.
    Item(24)->setVisible(false);
    EXPECT_EQ(list->GetVisibleCount(), 24u);
    // Thirty presses are more than the list has items, so the index must stop at the end and not
    // run on or wrap round.
    for (int i = 0; i < 30; ++i)
        Press(juce::KeyPress::downKey);
    EXPECT_EQ(list->GetLastActive(), 23);

    ASSERT_NE(BuildList(0), nullptr) << Error();
    Press(juce::KeyPress::downKey);
    // With no items the highest index is -1, and that is both signalled and stored.
    EXPECT_EQ(lastActive->Take(), Strings{"L,-1"});
    EXPECT_EQ(list->GetSelection(), std::vector<int>{-1});
}

TEST_F(SCListTest, TheSlotStoresAndSignalsOutOfRangeIndicesWithoutReachingAnItem)
{
    ASSERT_NE(BuildList(5), nullptr) << Error();
    SignalSlotEntry slot;
    ASSERT_TRUE(list->GetSlot("SCList_UpdateLastActive", slot));
    SignalConnector::SlotFunction<void(int)>(slot)(1);
    // The index is limited to the range from -1 to the item count: 7 becomes 5, one past the last
    // item, and -9 below becomes -1.
    SignalConnector::SlotFunction<void(int)>(slot)(7);
    EXPECT_EQ(lastActive->Take(), (Strings{"L,1", "L,5"}));
    EXPECT_EQ(list->GetSelection(), std::vector<int>{5});
    // Item 1 was highlighted by the first call and has lost its colour again, though no item took
    // its place.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Background(i), kOwn) << i;
    SignalConnector::SlotFunction<void(int)>(slot)(-9);
    EXPECT_EQ(lastActive->Take(), Strings{"L,-1"});
}

TEST_F(SCListTest, TheCleanButtonNamesItsItem)
{
    ASSERT_NE(BuildList(4), nullptr) << Error();
    SmartComponent* button = Find("L_Item_3_Clean");
    list->onSmartComponentClicked(button, MouseOn(*button));
    // The signal carries the item's index from 0, so the button of L_Item_3 reports 2. The click
    // does not select the item.
    EXPECT_EQ(clean->Take(), Strings{"L,2"});
    EXPECT_TRUE(list->GetSelection().empty());
}

TEST_F(SCListTest, DeletingAnItemDropsOnlyThatItem)
{
    ASSERT_NE(BuildList(4), nullptr) << Error();
    Click(1);
    Click(3, kCtrl);
    // Both pointers are taken before the deletion, since the indices change with it. After
    // DeleteNamedChild, doomed must not be used.
    SmartComponent* doomed = Item(2);
    SmartComponent* last = Item(3);
    doomed->getParentComponent()->removeChildComponent(doomed);
    list->DeleteNamedChild(doomed);

    ASSERT_EQ(list->GetItems().size(), 3u);
    EXPECT_EQ(Item(2), last);
    // The indices above the deleted item move down by one, so the selection 1, 3 becomes 1, 2 and
    // still means the same items.
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list->GetLastActive(), 2);
    EXPECT_EQ(list->GetVisibleCount(), 3u);

    // The survivors still talk to the list; the deleted item does not exist.
    lastActive->Take();
    Click(2);
    EXPECT_EQ(lastActive->Take(), Strings{"L,2"});
    EXPECT_EQ(list->GetWatchedComponents().size(), 3u) << "the deleted item took its clean button along";
}

TEST_F(SCListTest, FittingStacksTheItemsWhenOneIsResized)
{
    ASSERT_NE(BuildList(3, "fit-on-child-resize=\"true\""), nullptr) << Error();
    list->setSize(150, list->getHeight());
    EXPECT_EQ(Item(0)->getWidth(), 150) << "items take the list's width";
    list->ReorganizeToFit(0);
    // Three items of 20 pixels make 60, so the list shrinks from its declared 190.
    EXPECT_EQ(list->getHeight(), 60);
    // Resizing one item restacks the list without a further call: item 2 starts at 20 + 30 = 50
    // and the height is 50 + 20 = 70.
    Item(1)->setSize(150, 30);
    EXPECT_EQ(Item(1)->getY(), 20);
    EXPECT_EQ(Item(2)->getY(), 50);
    EXPECT_EQ(list->getHeight(), 70);

    Item(1)->setVisible(false);
    list->ReorganizeToFit(0);
    // With item 1 hidden, item 2 starts where item 0 ends.
    EXPECT_EQ(Item(2)->getY(), 20) << "hidden items take no place";
    EXPECT_EQ(list->GetVisibleCount(), 2u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
