// The browser base through a test browser built from GUI files: loading and
// its errors, selection, pre-selection, the name signals and bound
// parameters, keys, clicks, removal, the random choice and the eased scroll
// on an injected clock.

#include "MCBBrowserTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Show follows "Pads/Warm" one column per level: four folders in the declared L0, then the three
// leaves of Pads. The second column is made from the list template, which is why it is called
// "List #1" and not by a title from the GUI.
TEST_F(MCBBrowserTest, ShowingOpensTheColumnsAlongTheInitialNode)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ASSERT_EQ(browser->GetLists().size(), 2u);
    EXPECT_EQ(browser->GetLists()[0]->GetRowCount(), 4u);
    EXPECT_EQ(browser->GetLists()[1]->GetRowCount(), 3u);
    EXPECT_EQ(browser->GetLists()[1]->getName(), "List #1");
    EXPECT_EQ(browser->GetLists()[1]->GetSelectedIndex(), 0);
    EXPECT_EQ(browser->GetLists()[0]->GetRow(1)->GetText(), "Bass");
    // Nodes are compared by address, so this must look in the browser's own current tree.
    EXPECT_EQ(browser->GetSelectedNode(), browser->GetDataTree()->FindByPath("Pads/Warm"));
}

// With the default attributes a leaf click selects and also closes, and each of the two steps
// announces the selection. One round is four signals plus writes to parameter 1 (the path) and 3
// (the name), so everything is expected twice.
TEST_F(MCBBrowserTest, AClickOnALeafSelectsItTwiceAndHides)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // Show has already selected the initial node; both logs are emptied so that only the effects
    // of the click are compared.
    log.Take();
    TakeParamWrites();
    ClickRow(*browser, 1, 1);
    const std::vector<std::string> once = {"ParentItemNameChanged:Pads", "FirstColumnItemNameChanged:Pads",
                                           "ItemNameChanged:Soft", "ItemPathChanged:Pads/Soft"};
    std::vector<std::string> twice = once;
    // Copies from once and not from twice itself, since vector::insert must not be given a range
    // of its own elements.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log.Take(), twice);
    EXPECT_EQ(TakeParamWrites(), (std::vector<std::string>{"1", "3", "1", "3"}));
    EXPECT_EQ(table.params[1].dataText, "Pads/Soft");
    EXPECT_EQ(table.params[3].dataText, "Soft");
    EXPECT_FALSE(browser->isVisible());
}

// With both attributes off, a click writes only the pre-selection parameters 2 and 4 and sends no
// name signal. Return then turns the pre-selection into the selection: parameters 1 and 3 are
// written once, the signals follow and the browser hides.
TEST_F(MCBBrowserTest, WithoutSelectOrCloseOnClickAClickOnlyPreselectsAndReturnConfirms)
{
    TestBrowser* browser = Make("animation-duration-ms=\"0\" select-on-click=\"0\" close-on-click=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    log.Take();
    TakeParamWrites();
    ClickRow(*browser, 1, 2);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(TakeParamWrites(), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(table.params[4].dataText, "Airy");
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_EQ(TakeParamWrites(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(log.Take().back(), "ItemPathChanged:Pads/Airy");
    EXPECT_FALSE(browser->isVisible());
}

// A folder has no leaf to confirm, so the click only pre-selects it, fills the next column with
// its children and leaves the browser open.
TEST_F(MCBBrowserTest, AFolderClickOpensTheNextColumnAndCutsTheRest)
{
    TestBrowser::initialPath = "Pads";
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ClickRow(*browser, 0, 2);
    ASSERT_EQ(browser->GetLists().size(), 2u);
    EXPECT_EQ(browser->GetLists()[1]->GetRowCount(), 3u);
    // Pads and Keys both have three children, so the row count alone could not tell whether the
    // column was refilled; the text "Grand" can.
    EXPECT_EQ(browser->GetLists()[1]->GetRow(2)->GetText(), "Grand");
    EXPECT_EQ(browser->GetPreselectedNode(), browser->GetDataTree()->FindByPath("Keys"));
    EXPECT_TRUE(browser->isVisible());
}

// Without an initial node there is nothing to move from. Each key then returns false, which in
// JUCE lets the press travel on to other components. Escape is unhandled only because
// close-on-escape is off.
TEST_F(MCBBrowserTest, KeysWithoutACurrentNodeAreNotHandled)
{
    TestBrowser::initialPath.clear();
    TestBrowser* browser = Make("animation-duration-ms=\"0\" close-on-escape=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    for (int key : {juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey})
        EXPECT_FALSE(browser->keyPressed(juce::KeyPress(key))) << key;
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(browser->isVisible());
}

// Up and down move within a level, left goes to the parent and right to the first child. The path
// walked is Pads/Warm, Pads/Soft, Pads, Bass, Bass/Deep.
TEST_F(MCBBrowserTest, ArrowKeysMoveThePreselectionThroughTheTree)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    MCBTreeNode* tree = browser->GetDataTree();
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Pads/Soft"));
    EXPECT_EQ(browser->GetLists()[1]->GetPreselectedIndex(), 1);
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Pads"));
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Bass"));
    // Moving from Pads to Bass with the keys also refills the second column, just as a folder
    // click does.
    EXPECT_EQ(browser->GetLists()[1]->GetRow(1)->GetText(), "Sub");
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(browser->GetPreselectedNode(), tree->FindByPath("Bass/Deep"));
    // Bass/Deep is a leaf, so there is no further column to enter and the key is reported as
    // unhandled.
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    // The selection stays where it was until confirmed.
    EXPECT_EQ(browser->GetSelectedNode(), tree->FindByPath("Pads/Warm"));
}

// A pair of paths in the test tree: the node that is selected and removed, and the one that must
// be selected afterwards.
struct RemovalCase
{
    const char* selected;
    const char* expected;
};

// Soft is row 1 of 3, so the selection moves on to Airy in row 2. Sub is the last of 2 rows and
// wraps to Deep. Only has no sibling, so the entry before it in the tree is taken, Grand at the
// end of Keys.
TEST_F(MCBBrowserTest, RemovingTheSelectedNodeMovesTheSelectionAway)
{
    const RemovalCase cases[] = {
        {"Pads/Soft", "Pads/Airy"},
        {"Bass/Sub", "Bass/Deep"}, // wraps within a column of several rows
        {"Lone/Only", "Keys/Grand"}, // a column of one row: the previous entry
    };
    for (const RemovalCase& c : cases)
    {
        TestBrowser::initialPath = c.selected;
        TestBrowser* browser = Make();
        ASSERT_NE(browser, nullptr) << Error();
        browser->Show();
        // Looked up before the removal, so the check shows that the selection lands on a node that
        // already existed.
        MCBTreeNode* expected = browser->GetDataTree()->FindByPath(c.expected);
        EXPECT_TRUE(browser->RemoveNode(browser->GetSelectedNode())) << c.selected;
        EXPECT_EQ(browser->GetSelectedNode(), expected) << c.selected;
        EXPECT_EQ(browser->GetDataTree()->FindByPath(c.selected), nullptr) << c.selected;
        // Each pass makes a new browser whose list of removed names starts empty, so exactly one
        // entry is expected every time.
        EXPECT_EQ(browser->removed.size(), 1u);
    }
}

// ConfirmRemove only opens the question; the removal waits for the callback of a popup button.
// Slot 0 confirms and slot 1 cancels. The callbacks are invoked directly, so no mouse or display
// is needed.
TEST_F(MCBBrowserTest, RemovalAsksFirstAndCancelRemovesNothing)
{
    TestBrowser::initialPath = "Pads/Soft";
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    auto* popup = dynamic_cast<MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    browser->ConfirmRemove(browser->GetSelectedNode());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Are you sure you want to remove this file ?");
    popup->GetButtonSlot(1).callback();
    EXPECT_TRUE(browser->removed.empty());
    EXPECT_NE(browser->GetDataTree()->FindByPath("Pads/Soft"), nullptr);
    // The answer finds the node again by its place.
    browser->ConfirmRemove(browser->GetSelectedNode());
    popup->GetButtonSlot(0).callback();
    EXPECT_EQ(browser->removed, (std::vector<std::string>{"Soft"}));
}

// The first browser declares only L0 but has a list template, so column 3 can be created on
// request. The second has no template, so a request beyond its single declared column throws, and
// the message names the missing attribute.
TEST_F(MCBBrowserTest, ADeeperColumnWithoutListTemplateIsAnError)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    // MessageOf returns "no exception" when the call throws nothing, so this line asserts success.
    EXPECT_EQ(MessageOf([&] { browser->GetOrCreateList(3); }), "no exception");

    const std::string gui = "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" item-template=\"IT\">" +
                            std::string(kRowTemplate) +
                            "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
                            "</testmcbbrowser>";
    // Deletes the first browser, so only plain may be used from here on.
    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    TestBrowser::initialPath.clear();
    ASSERT_TRUE(Build(DeclarativeUI::Test::Gui(gui))) << Error();
    auto* plain = dynamic_cast<TestBrowser*>(Find("B"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(MessageOf([&] { plain->GetOrCreateList(2); }),
              "New list for index 2 requested, but there is no list template (see attribute \"list-template\")");
}

// Each GUI has one fault. The first three name a template that does not exist, the fourth has a Z
// that is a plain smartcomponent instead of a zoomable one, and the last gives its column no row
// template at all.
TEST_F(MCBBrowserTest, LoadErrorsNameWhatIsMissing)
{
    struct Case
    {
        std::string gui;
        std::string message;
    };
    const std::string column = "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>";
    // Wraps the given attributes and children in a browser without any default template, so that
    // each case states just what it needs.
    const auto browser = [&](const std::string& attributes, const std::string& inner) {
        return "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" " + attributes + ">" + inner +
               "</testmcbbrowser>";
    };
    const Case cases[] = {
        {browser("item-template=\"T\"", column), "The declared item template T could not be found !"},
        {browser("list-template=\"T\"", column), "The declared list template T could not be found !"},
        {browser("separator-template=\"T\"", column), "The declared separator template T could not be found !"},
        {browser("zoomable-component=\"Z\"", "<smartcomponent title=\"Z\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"),
         "[SmartComponent] Mandatory child Z was found but didn't have the expected type"},
        {browser("", column), "List L0 has no dedicated item template, and there is no default item template in browser"},
    };
    TestBrowser::initialPath.clear();
    for (const Case& c : cases)
    {
        root.DeleteAllNamedChildren();
        // A new builder for each case, so that Error() reports this case and not the one before.
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        EXPECT_FALSE(Build(DeclarativeUI::Test::Gui(c.gui))) << c.message;
        // Searches for the message as a part of the error, so text around it does not matter.
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

// "Own" names L0 in list-names, so that column takes its row height of 30. The second column is
// not named there and falls back to the default template IT with a height of 20.
TEST_F(MCBBrowserTest, ADedicatedRowTemplateServesItsColumnOnly)
{
    TestBrowser* browser = Make("animation-duration-ms=\"0\"",
                                "<MCBBrowsertextitem title=\"Own\" x=\"0\" y=\"0\" w=\"100\" h=\"30\" list-names=\"L0\"/>");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    EXPECT_EQ(browser->GetLists()[0]->GetRowHeight(), 30);
    EXPECT_EQ(browser->GetLists()[1]->GetRowHeight(), 20);
    // A row template is taken out of the component tree, so it is never drawn itself, yet the
    // builder still finds it by name.
    EXPECT_EQ(Find("Own")->getParentComponent(), nullptr);
}

// L0 lays its rows out in two columns, where up and down have no single meaning. One such list
// turns the arrow keys off for the whole browser: the pre-selected node is in L1, an ordinary
// column, and still does not move.
TEST_F(MCBBrowserTest, AGridColumnTurnsTheArrowKeysOff)
{
    const std::string gui =
        "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" item-template=\"IT\" "
        "animation-duration-ms=\"0\">" +
        std::string(kRowTemplate) +
        "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\" number-of-column=\"2\"/>"
        "<MCBBrowserlistcontainer title=\"L1\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
        "</testmcbbrowser>";
    ASSERT_TRUE(Build(DeclarativeUI::Test::Gui(gui))) << Error();
    auto* browser = dynamic_cast<TestBrowser*>(Find("B"));
    ASSERT_NE(browser, nullptr);
    browser->Show();
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(browser->GetPreselectedNode(), browser->GetDataTree()->FindByPath("Pads/Warm"));
}

// The attribute separates the levels with "//", while the path lookup uses a single "/".
// CreateDataTree does not add this entry; the base does so from dummy-item, and marks it as
// default.
TEST_F(MCBBrowserTest, ADefaultEntryWritesEmptyTexts)
{
    TestBrowser::initialPath = "Favourites/Default";
    TestBrowser* browser = Make("animation-duration-ms=\"0\" dummy-item=\"Favourites//Default\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    MCBTreeNode* favourite = browser->GetDataTree()->FindByPath("Favourites/Default");
    ASSERT_NE(favourite, nullptr);
    EXPECT_TRUE(favourite->isDefault);
    // Seeded with a text first, because an untouched parameter could be empty already and the
    // check for an empty write would prove nothing.
    table.params[1].dataText = "x";
    browser->SelectNode(favourite, false);
    EXPECT_EQ(table.params[1].dataText, "");
    EXPECT_EQ(table.params[3].dataText, "");
}

// Changing the table does not notify the browser, so the test reports parameter 5 itself. The
// value 1 is the index of "on" in its two texts.
TEST_F(MCBBrowserTest, TheLegacySwitchRebuildsTheTree)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    table.params[5].plainValue = 1.0f;
    browser->UpdateViewFromModel(5);
    EXPECT_TRUE(browser->IsHideLegacy());
    // The nodes of the old tree are replaced, so a selection must have been found again in the new
    // one.
    EXPECT_NE(browser->GetSelectedNode(), nullptr);
}

// The draw is random, so the test asks only that the result is a leaf. In a tree of folders alone
// there is no candidate, and the selection must stay the same node.
TEST_F(MCBBrowserTest, RandomChoiceDrawsALeafAndDoesNothingWithoutOne)
{
    TestBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    browser->SelectRandom();
    ASSERT_NE(browser->GetSelectedNode(), nullptr);
    EXPECT_TRUE(browser->GetSelectedNode()->IsLeaf());

    // Both settings must change before the second browser is shown, as they are read while its
    // tree is built. SetUp restores them for the next test.
    TestBrowser::foldersOnly = true;
    TestBrowser::initialPath = "Pads";
    TestBrowser* folders = Make();
    ASSERT_NE(folders, nullptr) << Error();
    folders->Show();
    MCBTreeNode* before = folders->GetSelectedNode();
    folders->SelectRandom();
    EXPECT_EQ(folders->GetSelectedNode(), before);
}

/** The scroll row: three declared columns 100 wide at 0, 100 and 200 in a
    400-wide row, seen through a view 150 wide. */
class MCBBrowserScrollTest : public MCBBrowserTest
{
protected:
    TestBrowser* MakeRow(const std::string& attributes)
    {
        const std::string gui =
            "<testmcbbrowser title=\"B\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" zoomable-component=\"Z\" "
            "list-container=\"Row\" item-template=\"IT\" " +
            attributes + ">" + Params() + kRowTemplate +
            "<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"150\" h=\"200\" attached_comp=\"Row\">"
            "<smartcomponent title=\"Row\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" check-bounds=\"0\">"
            "<MCBBrowserlistcontainer title=\"L0\" x=\"0\" y=\"0\" w=\"100\" h=\"200\"/>"
            "<MCBBrowserlistcontainer title=\"L1\" x=\"100\" y=\"0\" w=\"100\" h=\"200\"/>"
            "<MCBBrowserlistcontainer title=\"L2\" x=\"200\" y=\"0\" w=\"100\" h=\"200\"/>"
            "</smartcomponent></zoomablecomponent></testmcbbrowser>";
        root.DeleteAllNamedChildren();
        builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
        if (!Build(DeclarativeUI::Test::Gui(gui)))
            return nullptr;
        auto* browser = dynamic_cast<TestBrowser*>(Find("B"));
        // The clock reads now at every call, so a test advances time by adding to it and never has
        // to wait.
        if (browser != nullptr)
            browser->SetClock([this] { return now; });
        return browser;
    }
    /** The row with the last column showing three rows. */
    TestBrowser* MakeShowingRow(const std::string& attributes)
    {
        // The browser is made visible directly instead of through Show, and the row count is set
        // by hand. The scroll tests therefore depend only on the column positions and on whether
        // the last column has rows.
        TestBrowser::initialPath.clear();
        TestBrowser* browser = MakeRow(attributes);
        if (browser != nullptr)
        {
            browser->setVisible(true);
            browser->GetLists()[2]->SetRowCount(3);
        }
        return browser;
    }
    int ViewX(TestBrowser& browser) { return browser.GetZoomable()->GetViewport().getViewPositionX(); }

    // Counted in nanoseconds: adding 125 * 1000000 advances the clock by 125 ms.
    std::int64_t now = 1000000000;
};

// A column's target is the smaller of its own left edge and the position that puts the last needed
// column at the right edge of the view. With rows in column 2 that is min(100, 150) = 100; once
// column 2 is empty it is min(100, 50) = 50. A duration of 0 applies it at once, without the
// timer.
TEST_F(MCBBrowserScrollTest, WithoutDurationTheViewJumpsToTheTarget)
{
    TestBrowser* browser = MakeShowingRow("animation-duration-ms=\"0\"");
    ASSERT_NE(browser, nullptr) << Error();
    // The next column shows rows: it ends at the right edge.
    browser->ScrollToList(1);
    EXPECT_EQ(ViewX(*browser), std::min(100, 300 - 150));
    // The next column is empty: the column itself ends at the right edge.
    browser->GetLists()[2]->SetRowCount(0);
    browser->ScrollToList(1);
    EXPECT_EQ(ViewX(*browser), std::min(100, 200 - 150));
    EXPECT_FALSE(browser->IsAnimating());
}

TEST_F(MCBBrowserScrollTest, TheEasedScrollReachesItsTargetAtTheEnd)
{
    TestBrowser* browser = MakeShowingRow("animation-duration-ms=\"250\" easing=\"InQuad\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->ScrollToList(2); // target min(200, 300 - 150) = 150
    ASSERT_TRUE(browser->IsAnimating());
    EXPECT_TRUE(browser->isTimerRunning());
    now += 125 * 1000000;
    // The callback is called by hand, so the result depends on the injected clock and not on when
    // the real timer fires.
    browser->timerCallback();
    EXPECT_EQ(ViewX(*browser), static_cast<int>(0 + 0.25 * 150));
    // Cut columns stay until the end of the slide.
    browser->TruncateLists(1);
    // The clock has not moved since the last callback, so the slide is still halfway and the cut
    // column must still be visible.
    browser->timerCallback();
    EXPECT_TRUE(browser->GetLists()[2]->isVisible());
    // This completes the 250 ms counted from the first ScrollToList, which shows that the cut did
    // not restart the run. The final callback stops the timer, hides the cut column and lands on
    // the new target of 100 instead of 150.
    now += 125 * 1000000;
    browser->timerCallback();
    EXPECT_FALSE(browser->IsAnimating());
    EXPECT_FALSE(browser->isTimerRunning());
    // The cut asked for column 1 during the run: only the target changed.
    EXPECT_EQ(ViewX(*browser), std::min(100, 300 - 150));
    EXPECT_FALSE(browser->GetLists()[2]->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
