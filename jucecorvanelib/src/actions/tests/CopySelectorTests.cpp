// The copy selector built from GUI files over stand-in copy icons: the copy
// click, paste clicks inside one transaction, the end of a paste with its
// blinks and hiding, the texts and the build errors.

#include "jucecorvanelib/src/actions/tests/CopySelectorTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Only I1 is visible before the click, so finding all six visible afterwards shows that the copy
// click itself reveals the row.
TEST_F(CopyRow, AFirstClickPicksTheSourceAndShowsThePasteRow)
{
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    for (int i = 1; i <= 6; ++i)
        Icon(i).setVisible(i == 1);
    Click(Icon(2));
    // Index 2 of the items 0 to 6 is stored as 2/6.
    EXPECT_FLOAT_EQ(generator.params[kIndex].value, 2.0f / 6.0f);
    EXPECT_EQ(Indicators(), (std::vector<float>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy"}));
    EXPECT_TRUE(Selector().IsPasting());
    for (int i = 1; i <= 6; ++i)
    {
        EXPECT_EQ(Icon(i).text, i == 2 ? "Copied" : "Paste") << i;
        EXPECT_TRUE(Icon(i).isVisible()) << i;
        EXPECT_TRUE(Icon(i).pasteMode) << i;
        EXPECT_EQ(Icon(i).flashes, i == 2 ? 1 : 0) << i;
    }
}

// Both flags are raised before the first paste click, so the indicators show 3 and 5 although only
// icon 3 has been clicked by then. The @ in the transaction name becomes 3, the destination whose
// click opened the transaction, and keeps that number when icon 5 joins.
TEST_F(CopyRow, PasteClicksShareOneTransactionThatPasteDoneCloses)
{
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    Click(Icon(2));
    Flag(3);
    Flag(5);
    Click(Icon(3));
    EXPECT_EQ(Indicators(), (std::vector<float>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"copy", "paste"}));
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Paste step 3,true)"}));
    Click(Icon(5));
    EXPECT_EQ(undo.calls.size(), 1u) << "a second destination joins the open transaction";
    EXPECT_TRUE(Selector().IsTransactionOpen());

    CallSlot<void()>(Selector(), "PasteDone");
    EXPECT_EQ(undo.calls.back(), "End(false)");
    EXPECT_EQ(undo.Names(), (std::vector<std::string>{"Paste step 3"}));
    EXPECT_FALSE(Selector().IsTransactionOpen());
    EXPECT_FALSE(Selector().IsPasting());
    for (int i = 1; i <= 6; ++i)
    {
        const bool selected = i == 3 || i == 5;
        EXPECT_EQ(Icon(i).flashes, (selected ? 1 : 0) + (i == 2 ? 1 : 0)) << "the source blinked at the copy; " << i;
        // I4 is not a destination; it stays visible because of the status 3 it had when the paste
        // ended, even though that status is then reset to 0.
        EXPECT_EQ(Icon(i).isVisible(), selected || i == 4) << "status 3 keeps icon " << i;
        EXPECT_EQ(Icon(i).text, "Copy") << i;
        EXPECT_FALSE(Icon(i).pasteMode) << i;
    }
    EXPECT_EQ(Icon(4).status, 0) << "idle again";
    EXPECT_FLOAT_EQ(generator.params[kIndex].value, 0.0f);
    EXPECT_EQ(Indicators(), std::vector<float>(6, 0.0f));
}

// No PasteDone is sent here, so the End(false) can only come from replacing the GUI. The undo log
// runs on across both builds, which lets one comparison cover the whole sequence.
TEST_F(CopyRow, AGuiRebuiltBeforePasteDoneClosesTheTransaction)
{
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    Click(Icon(2));
    Flag(3);
    Click(Icon(3));
    ASSERT_TRUE(Selector().IsTransactionOpen());
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    EXPECT_EQ(undo.calls, (std::vector<std::string>{"Begin(Paste step 3,true)", "End(false)"}))
        << "later edits are not merged into the paste";
}

// The attributes passed here replace the defaults, so the row has no texts either. With no copy
// click before it, the slot must neither blink nor hide an icon, and with the reset switched off
// it must not write the index.
TEST_F(CopyRow, PasteDoneWithNothingPickedTouchesNoIcon)
{
    ASSERT_TRUE(BuildRow("reset-to-first-index=\"0\"")) << BuildMessage();
    CallSlot<void()>(Selector(), "PasteDone");
    for (int i = 1; i <= 6; ++i)
    {
        EXPECT_EQ(Icon(i).flashes, 0) << i;
        EXPECT_TRUE(Icon(i).isVisible()) << i;
    }
    EXPECT_TRUE(undo.calls.empty());
    EXPECT_TRUE(generator.values.empty()) << "no reset asked for";
}

TEST_F(CopyRow, TextsNeedAllThree)
{
    ASSERT_TRUE(BuildRow("copy-text=\"Copy\" paste-text=\"Paste\"")) << BuildMessage();
    Click(Icon(1));
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Icon(i).text, "") << i;
}

TEST_F(CopyRow, BadComponentsAndCountsStopTheBuild)
{
    struct Case
    {
        int params;
        std::string components;
        std::string message;
    };
    // The first three rows keep the component count at six, so the bad entry itself is what fails:
    // an unknown name, a label that exists but is no copy icon, and a missing name. The last two
    // have valid names but wrong counts; 10 plus the index makes 11 parameters, not 13.
    const std::vector<Case> cases = {
        {12, Components(5) + "<component name=\"X\"/>", "[Copy Selector] Component X does not exist."},
        {12, Components(5) + "<component name=\"L\"/>", "[Copy Selector] Component L is not an CopyIcon."},
        {12, Components(5) + "<component/>", "Attribute (name) required not defined"},
        {10, Components(6), "[Copy Selector] CS expects 13 parameters and 6 components"},
        {12, Components(5), "[Copy Selector] CS expects 13 parameters and 6 components"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(BuildRow({}, test.params, test.components)) << test.message;
        EXPECT_TRUE(FailedWith(test.message));
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
