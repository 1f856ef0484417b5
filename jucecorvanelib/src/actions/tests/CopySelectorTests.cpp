// The copy selector built from GUI files over stand-in copy icons: the copy
// click, paste clicks inside one transaction, the end of a paste with its
// blinks and hiding, the texts and the build errors.

#include "jucecorvanelib/src/actions/CopySelector.h"
#include "jucecorvanelib/src/actions/tests/BlockFixture.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Six icons I1-I6 (I4 at status 3); parameter 600 picks the index among
    seven values, 601-606 are the indicators and 607-612 the selection flags. */
class CopyRow : public BlockTest
{
protected:
    static constexpr int kIndex = 600;

    void SetUp() override
    {
        BlockTest::SetUp();
        Add("Index", kIndex).items = {"0", "1", "2", "3", "4", "5", "6"};
        for (int i = 1; i <= 6; ++i)
        {
            Add("Lit" + std::to_string(i), kIndex + i);
            Add("Flag" + std::to_string(i), kIndex + 6 + i);
        }
        UseUndo();
    }
    static std::string Icons()
    {
        std::string icons;
        for (int i = 1; i <= 6; ++i)
            icons += "<fake_copyicon title=\"I" + std::to_string(i) + "\" x=\"0\" y=\"0\" w=\"9\" h=\"9\" index=\"" +
                     std::to_string(i) + "\" idle-tooltip=\"Copy\"" + (i == 4 ? " status=\"3\"" : "") + "/>";
        return icons;
    }
    static std::string Params(int count)
    {
        std::string params = "<multiple_params param=\"Index\"/>";
        for (int i = 1; i <= count; ++i)
            params += "<multiple_params param=\"" + std::string(i <= 6 ? "Lit" : "Flag") +
                      std::to_string(i <= 6 ? i : i - 6) + "\"/>";
        return params;
    }
    static std::string Components(int count)
    {
        std::string components;
        for (int i = 1; i <= count; ++i)
            components += "<component name=\"I" + std::to_string(i) + "\"/>";
        return components;
    }
    bool BuildRow(const std::string& attributes = "copy-text=\"Copy\" copied-text=\"Copied\" paste-text=\"Paste\"",
                  int params = 12, const std::string& components = Components(6))
    {
        const bool built = BuildActions("<copyselector title=\"CS\" transaction_name=\"Paste step @\" "
                                        "show-on-copy=\"1\" " +
                                            attributes + ">" + Params(params) + components +
                                            "</copyselector><recorder title=\"R\"/><connect src=\"CS\" "
                                            "signal=\"TrigCopy\" dest=\"R\" slot=\"LogVoid_copy\"/><connect "
                                            "src=\"CS\" signal=\"TrigPaste\" dest=\"R\" slot=\"LogVoid_paste\"/>",
                                        {}, Icons() + "<label title=\"L\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"/>");
        ClearWrites();
        return built;
    }
    CopySelector& Selector() { return Action<CopySelector>("CS"); }
    FakeCopyIcon& Icon(int i) { return dynamic_cast<FakeCopyIcon&>(Component("I" + std::to_string(i))); }
    std::vector<float> Indicators()
    {
        std::vector<float> values;
        for (int i = 1; i <= 6; ++i)
            values.push_back(generator.params[kIndex + i].value);
        return values;
    }
    void Flag(int icon) { Outside(Selector(), kIndex + 6 + icon, 1.0f); }
    std::vector<std::string>& Calls() { return Action<Recorder>("R").calls; }
};

TEST_F(CopyRow, AFirstClickPicksTheSourceAndShowsThePasteRow)
{
    ASSERT_TRUE(BuildRow()) << BuildMessage();
    for (int i = 1; i <= 6; ++i)
        Icon(i).setVisible(i == 1);
    Click(Icon(2));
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
        EXPECT_EQ(Icon(i).isVisible(), selected || i == 4) << "status 3 keeps icon " << i;
        EXPECT_EQ(Icon(i).text, "Copy") << i;
        EXPECT_FALSE(Icon(i).pasteMode) << i;
    }
    EXPECT_EQ(Icon(4).status, 0) << "idle again";
    EXPECT_FLOAT_EQ(generator.params[kIndex].value, 0.0f);
    EXPECT_EQ(Indicators(), std::vector<float>(6, 0.0f));
}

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
