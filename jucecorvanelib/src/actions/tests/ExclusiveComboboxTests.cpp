// Exclusive drop-down items built from GUI files: items held by one
// parameter are excluded in every watched drop-down while any parameter
// holds them, the marks at load, deleted drop-downs and the build errors.

#include "jucecorvanelib/src/actions/ExclusiveComboboxValue.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The number of names has to agree with the items="5" of the drop-downs below and with the divisor
// in Item.
const std::vector<std::string> kFive{"None", "Osc", "Noise", "LFO", "Env"};
const std::string kPlace = " x=\"0\" y=\"0\" w=\"10\" h=\"10\"";
// c1 and c2 record their marks as flags; "text" is a component that is no drop-down. The string
// uses kPlace, so kPlace must stay defined above it.
const std::string kBoxes = "<flag_combobox title=\"c1\" items=\"5\"" + kPlace + "/><flag_combobox title=\"c2\" items=\"5\"" +
                           kPlace + "/><smartcomponent title=\"text\"" + kPlace + "/>";
const std::string kParams = "<multiple_params param=\"E1\"/><multiple_params param=\"E2\"/>"
                            "<multiple_params param=\"E3\"/>";

/** The value of an item of five. */
float Item(int index)
{
    // Aims at the middle of the item's fifth of the range, away from the borders where rounding
    // could pick a neighbour: item 2 gives 2.5 / 5 = 0.5 and item 0 gives 0.1.
    return (static_cast<float>(index) + 0.5f) / 5.0f;
}

// Fixture with three parameters that share the same five items and one action, "X", watching them.
// The tests move parameters and read the marks that X leaves on the drop-downs.
class ExclusiveItems : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        // Ids 61 to 63 become E1 to E3. All start on item 0, "None", so nothing is marked unless a
        // test sets a value first.
        for (int i = 0; i < 3; ++i)
            Param(61 + i, "E" + std::to_string(i + 1), 0.0f, kFive);
    }
    // Item 0 is declared non-exclusive, so several parameters can hold it at once without marking
    // it.
    bool Build(const std::string& children, const std::string& params = kParams)
    {
        return BuildActions("<exclusive_combobox title=\"X\" non-excl-values=\"0\">" + params + children +
                                "</exclusive_combobox>",
                            {}, kBoxes);
    }
    ExclusiveComboboxValue& X() { return Action<ExclusiveComboboxValue>("X"); }
    std::vector<bool>& Flags(const std::string& box)
    {
        // The cast to a reference throws if the named component is not a FlagCombobox, so a wrong
        // name cannot pass as an empty list.
        return dynamic_cast<FlagCombobox&>(Component(box)).flags;
    }
    /** The excluded items of a drop-down, as indexes. */
    std::vector<int> Excluded(const std::string& box)
    {
        // Collected in ascending order, whatever the order in which the items were marked;
        // expected lists must be sorted too.
        std::vector<int> items;
        const std::vector<bool>& flags = Flags(box);
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i])
                items.push_back(static_cast<int>(i));
        return items;
    }
};

const std::string kBothBoxes = "<combobox title=\"c1\"/><combobox title=\"c2\"/>";

// An item's mark depends on all the parameters together and not just on the one that moved.
TEST_F(ExclusiveItems, AHeldItemIsExcludedEverywhereUntilNoParameterHoldsIt)
{
    ASSERT_TRUE(Build(kBothBoxes)) << recording->GetLastError();
    Edit(X(), 61, Item(2));
    EXPECT_EQ(Excluded("c1"), (std::vector<int>{2}));
    EXPECT_EQ(Excluded("c2"), (std::vector<int>{2}));
    // Leaving item 2 frees it, as no other parameter holds it.
    Edit(X(), 61, Item(3));
    EXPECT_EQ(Excluded("c1"), (std::vector<int>{3}));
    Edit(X(), 61, Item(0));
    EXPECT_EQ(Excluded("c2"), std::vector<int>{}) << "the non-exclusive item is never marked";

    Edit(X(), 61, Item(3));
    Edit(X(), 62, Item(3));
    // E1 and E2 both held 3. E1 moves to 1, and 3 must stay marked because of E2.
    Edit(X(), 61, Item(1));
    EXPECT_EQ(Excluded("c1"), (std::vector<int>{1, 3})) << "the second parameter still holds 3";
    // Now the last holder leaves 3, so its mark goes and 4 takes its place beside E1's 1.
    Edit(X(), 62, Item(4));
    EXPECT_EQ(Excluded("c1"), (std::vector<int>{1, 4}));
}

// Uses the real drop-downs, each tied to a parameter, to show that marks from the action and items
// disabled by the GUI text are kept apart.
TEST_F(ExclusiveItems, TheProductsDropDownsShowTheHeldItemsDisabled)
{
    // r2's file disables "Noise" itself: no parameter's move enables it.
    const std::string boxes = "<combobox title=\"r1\" param=\"E1\"" + kPlace + "/><combobox title=\"r2\" param=\"E2\"" +
                              kPlace + " disable-elements=\"Noise\"/>";
    // Calls BuildActions directly because Build always supplies the flag drop-downs.
    ASSERT_TRUE(BuildActions("<exclusive_combobox title=\"X\" non-excl-values=\"0\">" + kParams +
                                 "<combobox title=\"r1\"/><combobox title=\"r2\"/></exclusive_combobox>",
                             {}, boxes))
        << recording->GetLastError();
    Edit(X(), 61, Item(2));
    auto& second = dynamic_cast<Combobox&>(Component("r2"));
    // Item 2 is "Noise", now held by E1 and disabled in r2 as well.
    EXPECT_TRUE(second.IsItemDisabled(2));
    EXPECT_FALSE(second.IsItemDisabled(1));
    Edit(X(), 61, Item(3));
    EXPECT_TRUE(second.IsItemDisabled(2)) << "disabled by its file";
    EXPECT_TRUE(second.IsItemDisabled(3));
    // r1 does not disable "Noise" itself, so the item is free there once E1 has left it.
    EXPECT_FALSE(dynamic_cast<Combobox&>(Component("r1")).IsItemDisabled(2));
    Edit(X(), 61, Item(1));
    EXPECT_FALSE(second.IsItemDisabled(3));
    EXPECT_TRUE(second.IsItemDisabled(2));
}

// The marks are already right after the build, without any edit. E2 stays on "None", which adds no
// mark.
TEST_F(ExclusiveItems, TheMarksFollowTheParametersFromTheStart)
{
    reporting.params[61].value = Item(1);
    reporting.params[63].value = Item(4);
    ASSERT_TRUE(Build(kBothBoxes)) << recording->GetLastError();
    EXPECT_EQ(Excluded("c1"), (std::vector<int>{1, 4}));
    EXPECT_EQ(Excluded("c2"), (std::vector<int>{1, 4}));
}

// Listing "text", which is no drop-down, does not stop the build, and a drop-down deleted later
// must not disturb the marking of the others.
TEST_F(ExclusiveItems, ADeletedDropDownIsLeftAlone)
{
    ASSERT_TRUE(Build(kBothBoxes + "<combobox title=\"text\"/>")) << recording->GetLastError();
    // c1 goes after the action was built with it, so the next edit meets a target that no longer
    // exists.
    root.DeleteNamedChild(&Component("c1"));
    Edit(X(), 61, Item(2));
    EXPECT_EQ(Excluded("c2"), (std::vector<int>{2}));
}

TEST_F(ExclusiveItems, BuildErrorsStopTheBuild)
{
    // Four items against the five of E1 to E3, for the case with unequal item counts.
    Param(64, "Short", 0.0f, {"a", "b", "c", "d"});
    struct Case
    {
        std::string children;
        std::string params;
        std::string message;
    };
    // Only the first case changes the parameters; the others keep the usual three and vary the
    // children.
    const Case cases[] = {
        {kBothBoxes, kParams + "<multiple_params param=\"Short\"/>",
         "[ExclusiveComboboxValue] Not all the parameters have the same number of items"},
        {"<combobox title=\"ghost\"/>", kParams, "The ExclusiveComboboxValue target component ghost has not been found."},
        {"<combobox/>", kParams, "Attribute (title) required not defined"},
        {"<foo/>", kParams, "[ExclusiveComboboxValue] Unknown node foo"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Build(c.children, c.params)) << c.children;
        EXPECT_TRUE(FailedWith(c.message)) << c.children;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
