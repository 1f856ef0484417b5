// The copy block button built by the UI builder: its menu, the copy it
// signals inside one undo step, the block order of its data parameter and
// its declaration errors.
// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/CopyBlockComponent.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <boost/signals2/signal.hpp>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The helpers write to one list, undo.events: the undo history adds "begin" and "end", and the two
// signal listeners add "copy s->d" and "clicked". A single list lets a test check that the copy
// falls between the two ends of the undo step. The menu is recorded and waits for an answer, so
// opening it and choosing from it are separate steps.
class CopyBlockTest : public UtilityBuildTest
{
protected:
    CopyBlockComponent* Build(const std::string& attributes)
    {
        // The attributes are pasted in after the fixed ones, so a test passes the index, the block
        // count and whatever else it studies.
        auto* widget = BuildOne<CopyBlockComponent>(
            R"(<copyblockcomp title="W" x="0" y="0" w="40" h="20" block-name="Osc" )" + attributes + "/>");
        // Listen dereferences the widget, so a failed build is passed back as null for the test's
        // own assertion to report.
        if (widget != nullptr)
            Listen(*widget);
        return widget;
    }
    void Listen(CopyBlockComponent& widget)
    {
        // One entry serves both lookups. The second GetSignal overwrites the first, so the first
        // signal has to be connected before it.
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(widget.GetSignal("PerformCopyPaste", entry));
        // The holder carries a pointer to the signal, and any_cast throws unless the signature
        // matches exactly. The listeners capture the fixture, so they must not fire after it is
        // destroyed.
        boost::any_cast<boost::signals2::signal<void(int, int)>*>(entry.holder)->connect([this](int s, int d) {
            undo.events.push_back("copy " + std::to_string(s) + "->" + std::to_string(d));
        });
        ASSERT_TRUE(widget.GetSignal("CopyItemClickedVoid", entry));
        boost::any_cast<boost::signals2::signal<void()>*>(entry.holder)->connect([this] {
            undo.events.push_back("clicked");
        });
    }
    /** Presses the widget and answers its menu with the item id. */
    void Choose(CopyBlockComponent& widget, int id)
    {
        // The press leaves the menu pending. The assertion below leaves only this helper when it
        // fails; the calling test goes on.
        widget.mouseDown(MouseAt(widget));
        ASSERT_TRUE(menus.Pending());
        menus.Answer(id);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        // The items stay readable after the menu has been answered, so tests can call this after
        // Choose.
        for (const MenuEntry& item : menus.Items())
            texts.push_back(std::to_string(item.id) + " " + item.text);
        return texts;
    }
};

TEST_F(CopyBlockTest, OffersTheOtherBlocksAndSignalsTheCopyInsideOneNamedUndoStep)
{
    CopyBlockComponent* widget = Build(R"(index="2" nb-blocks="4")");
    ASSERT_NE(widget, nullptr);
    // Block numbers are one-based in the markup and the menu, zero-based in the signal: index 2
    // gives source 1 and id 3 gives destination 2. The widget's own block 2 is not offered.
    Choose(*widget, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Copy to Osc 1", "3 Copy to Osc 3", "4 Copy to Osc 4"}));
    EXPECT_EQ(undo.events,
              (std::vector<std::string>{"begin Copy Osc 2 into Osc 3", "copy 1->2", "clicked", "end"}));
}

TEST_F(CopyBlockTest, AMenuDismissedOrAnIdOutsideTheBlocksCopiesNothing)
{
    CopyBlockComponent* widget = Build(R"(index="1" nb-blocks="1")");
    ASSERT_NE(widget, nullptr);
    // With one block there is no other to offer, yet the press still leaves an empty menu pending.
    // Answer 0 is the dismissal.
    Choose(*widget, 0);
    EXPECT_TRUE(menus.Items().empty());
    // The second argument is the id of the first item. Id 2 gives block 1, one past the single
    // block 0, and id 0 gives block -1. Neither may even open an undo step.
    widget->PerformCopyFromMenu(2, 1);
    widget->PerformCopyFromMenu(0, 1);
    EXPECT_TRUE(undo.events.empty());
}

TEST_F(CopyBlockTest, LabelsComeFromLettersOrIndexNamesAndTheItemNamesReplaceTheTexts)
{
    // 27 blocks go one past the alphabet, so the last label shows what follows Z.
    CopyBlockComponent* letters = Build(R"(index="1" nb-blocks="27" use-letters="1")");
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->GetBlockLabel(1), "A");
    EXPECT_EQ(letters->GetBlockLabel(26), "Z");
    EXPECT_EQ(letters->GetBlockLabel(27), "0");

    // The empty name between the two commas is dropped, which leaves three names for three blocks.
    // Index names also win over use-letters.
    CopyBlockComponent* named = Build(R"(index="1" nb-blocks="3" use-letters="1" index-names="lo,,mid,hi")");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetBlockLabel(2), "mid");
    Choose(*named, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2 Copy to Osc mid", "3 Copy to Osc hi"}));
    EXPECT_EQ(undo.events.front(), "begin Copy Osc lo into Osc hi");

    // Item names are separated by semicolons, index names by commas. They replace the whole text,
    // and the widget's own first name is skipped along with its item.
    CopyBlockComponent* items = Build(R"(index="1" nb-blocks="3" menu-item-names="One;Two;Three")");
    ASSERT_NE(items, nullptr);
    items->mouseDown(MouseAt(*items));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2 Two", "3 Three"}));
    // A list of another length would read past the blocks: the built texts stay.
    items->SetMenuItemNames("A;B");
    items->mouseDown(MouseAt(*items));
    // The rejected list also removes One, Two and Three; the previous names do not survive it.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2 Copy to Osc 2", "3 Copy to Osc 3"}));
}

TEST_F(CopyBlockTest, DeclarationErrorsAbandonTheWidget)
{
    const std::string head = R"(<copyblockcomp title="W" x="0" y="0" w="40" h="20" block-name="Osc" )";
    // rfind with position 0 returns 0 only when the message starts with the text, so whatever
    // follows the prefix is left open.
    EXPECT_EQ(BuildFailure(head + R"(index="1" nb-blocks="4" index-names="a,b"/>)")
                  .rfind("CopyBlockComponent: index names must contain as many indexes as the number of blocks", 0),
              0u);
    EXPECT_EQ(BuildFailure(head + R"(index="1" nb-blocks="4" menu-item-names="a;b"/>)")
                  .rfind("The number of item names (2) must be the same than the number of block (4)", 0),
              0u);
    EXPECT_NE(BuildFailure(head + R"(index="1"/>)").find("Attribute (nb-blocks) required not defined"),
              std::string::npos);
    // A parameter holding a plain value instead of a data block is refused first; its size is the
    // next case.
    generator.params[5].value = 0.5f;
    EXPECT_EQ(BuildFailure(head + R"(index="1" nb-blocks="4" param="5"/>)")
                  .rfind("CopyBlockComponent: parameter should be a data.", 0),
              0u);
    // Five bytes for four blocks: the block order needs exactly one byte per block.
    Data(5, 5);
    EXPECT_EQ(BuildFailure(head + R"(index="1" nb-blocks="4" param="5"/>)")
                  .rfind("CopyBlockComponent: parameter data size > number of slot. Should be 4 bytes.", 0),
              0u);
}

TEST_F(CopyBlockTest, ABoundWidgetTakesTheDestinationThroughTheBlockOrder)
{
    // Entry i of the order gives the slot that block i + 1 copies to, so block 3 goes to slot 0.
    Data(5, 4, {3, 1, 0, 2});
    CopyBlockComponent* widget = Build(R"(index="2" nb-blocks="4" param="5")");
    ASSERT_NE(widget, nullptr);
    // Before any parameter update the order is the identity.
    EXPECT_EQ(widget->GetBlockOrder(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
    // Building alone does not read the parameter; this update loads the order.
    widget->UpdateViewFromModel(5);
    ASSERT_EQ(widget->GetBlockOrder(), (std::vector<std::uint8_t>{3, 1, 0, 2}));
    // Id 3 is entry 2 of the order, which holds 0, hence "copy 1->0". The menu and the undo name
    // keep the displayed number 3. Entry 1 holds 1, so the source number is the same with or
    // without the order.
    Choose(*widget, 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Copy to Osc 1", "3 Copy to Osc 3", "4 Copy to Osc 4"}));
    // Another widget's menu that starts its items at 6: id 8 is block 3.
    widget->PerformCopyFromMenu(8, 6);
    EXPECT_EQ(undo.events, (std::vector<std::string>{"begin Copy Osc 2 into Osc 3", "copy 1->0", "clicked", "end",
                                                     "begin Copy Osc 2 into Osc 3", "copy 1->0", "clicked", "end"}));
}

TEST_F(CopyBlockTest, AnOrderThatNamesNoBlockCopiesNothingAndWarns)
{
    Corvane::Test::CapturingLogSink log;
    struct Case
    {
        std::vector<std::uint8_t> order;
        int chosen;
    };
    // In the first case block 1 maps to slot 7, outside the four blocks. In the second, block 4
    // needs entry 3 of an order given two entries.
    for (const Case& c : {Case{{7, 1, 0, 2}, 1}, Case{{0, 1}, 4}})
    {
        Data(5, 4, c.order);
        CopyBlockComponent* widget = Build(R"(index="2" nb-blocks="4" param="5")");
        ASSERT_NE(widget, nullptr);
        widget->UpdateViewFromModel(5);
        // Drops anything logged while building and updating, so the warning found below comes from
        // the copy.
        log.Clear();
        widget->PerformCopyFromMenu(c.chosen, 1);
        // The streamed front() is evaluated only when the check fails, that is when the list is
        // not empty.
        EXPECT_TRUE(undo.events.empty()) << undo.events.front();
        EXPECT_TRUE(log.Contains("nothing copied"));
    }
}

TEST_F(CopyBlockTest, ACopyJoinsAnOpenTransactionAndRunsWithoutAnUndoHistory)
{
    CopyBlockComponent* widget = Build(R"(index="1" nb-blocks="2")");
    ASSERT_NE(widget, nullptr);
    // With a transaction already open the copy adds no begin or end of its own, and it must leave
    // that transaction open for whoever began it.
    undo.open = true;
    widget->PerformCopyFromMenu(2, 1);
    EXPECT_EQ(undo.events, (std::vector<std::string>{"copy 0->1", "clicked"}));
    EXPECT_TRUE(undo.open);

    undo.events.clear();
    // Closed again, so that the missing "begin" below is due to the absent history and not to an
    // open transaction.
    undo.open = false;
    undoPresets.undo = nullptr;
    widget->PerformCopyFromMenu(2, 1);
    EXPECT_EQ(undo.events, (std::vector<std::string>{"copy 0->1", "clicked"}));
}

TEST_F(CopyBlockTest, AnAnswerAfterTheWidgetIsGoneDoesNothing)
{
    CopyBlockComponent* widget = Build(R"(index="1" nb-blocks="2")");
    ASSERT_NE(widget, nullptr);
    widget->mouseDown(MouseAt(*widget));
    // Destroys the widget while its menu is still pending; the local pointer dangles from here on.
    // On a living widget answer 2 would signal "copy 0->1".
    root.DeleteAllNamedChildren();
    menus.Answer(2);
    EXPECT_TRUE(undo.events.empty());
}

TEST_F(CopyBlockTest, SetIndexRetargetsTheMenuAndTheSource)
{
    CopyBlockComponent* widget = Build(R"(index="1" nb-blocks="3")");
    ASSERT_NE(widget, nullptr);
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(widget->GetSlot("SetIndex", entry));
    // The slot is held as a std::function by value, unlike the signals, which are held by pointer.
    // It takes the one-based index, so 3 makes the source 2.
    boost::any_cast<std::function<void(int)>>(entry.holder)(3);
    Choose(*widget, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1 Copy to Osc 1", "2 Copy to Osc 2"}));
    // Entry 0 is the "begin" line; the copy follows it.
    EXPECT_EQ(undo.events[1], "copy 2->0");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
