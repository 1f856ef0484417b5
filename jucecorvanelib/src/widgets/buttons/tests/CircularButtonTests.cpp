// The stepping button built from GUI files: steps with wrap and skipped
// values, the slot that changes the skipped set, and its errors.

#include "jucecorvanelib/src/widgets/buttons/CircularButton.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Each test binds one button to parameter 1, clicks it and compares what the generator recorded
// with the expected discrete value. The parameter is prepared before Build, because the button
// checks its skipped values against the number of discrete values while it is being built. A press
// only changes the look; the step and its write belong to the release, so tests look at the log
// between the two. The skipped set can also be changed on a living button, where the build's check
// does not apply.
class CircularButtonTest : public ButtonBuildTest
{
protected:
    CircularButton* Build(const std::string& attributes)
    {
        return BuildOne<CircularButton>(R"(<circularbutton title="B" x="0" y="0" w="20" h="20" param="1" )" +
                                        attributes + "/>");
    }
    // Index over n - 1, so index 2 of 4 is 2/3. n must be at least 2.
    static float ValueOf(int index, int n) { return static_cast<float>(index) / static_cast<float>(n - 1); }
};

TEST_F(CircularButtonTest, TheReleaseAdvancesToTheNextFreeValue)
{
    struct Case
    {
        int values;
        int index;
        std::string attributes;
        int written;
    };
    // The step defaults to 1. From index 0 of 5 with 1 and 2 skipped, the next free value is 3. A
    // step of -1 from index 0 wraps to the last value, 3 of 4, and without wrap index 3 stays
    // where it is.
    for (const Case& c : {Case{4, 3, R"(step="1")", 0}, Case{4, 0, R"(step="-1")", 3},
                          Case{5, 0, R"(values-skipped="1,2")", 3}, Case{4, 2, R"(wrap="0" values-skipped="3")", 3},
                          Case{4, 3, R"(wrap="0")", 3}})
    {
        // The middle of the index's band: index 2 of 4 starts at 2.5 / 4 = 0.625, well away from
        // both neighbours.
        Discrete(1, c.values, (static_cast<float>(c.index) + 0.5f) / static_cast<float>(c.values));
        CircularButton* button = Build(c.attributes);
        ASSERT_NE(button, nullptr) << c.attributes;
        generator.values.clear();
        button->mouseDown(MouseAt(*button));
        EXPECT_TRUE(button->GetToggleState()) << "shows pressed";
        EXPECT_TRUE(generator.values.empty());
        button->mouseUp(MouseAt(*button));
        EXPECT_FALSE(button->GetToggleState());
        // Exactly one write is expected, even in the last case, where the value stays at its end.
        ASSERT_EQ(generator.values.size(), 1u) << c.attributes;
        EXPECT_FLOAT_EQ(generator.values[0].value, ValueOf(c.written, c.values)) << c.attributes;
    }
    // Only values were cleared in the loop, so edits still holds all cases and its front is the
    // start of the very first gesture.
    EXPECT_EQ(TakeEdits().front(), "begin 1");
}

TEST_F(CircularButtonTest, WithEveryValueSkippedAClickWritesNothing)
{
    Discrete(1, 4, 0.1f);
    CircularButton* button = Build("");
    ASSERT_NE(button, nullptr);
    // At run time all four values can be skipped, a state that the build refuses as an attribute.
    // The search for a free value must then end without a result.
    for (int i = 0; i < 4; ++i)
        button->SetValueSkipped(i, true);
    Click(*button);
    // Checking edits and not just values shows that no empty gesture is opened either.
    EXPECT_TRUE(generator.edits.empty());

    // From index 0 the click passes the skipped 1 and lands on 2, the only free value.
    button->SetValueSkipped(2, false);
    Click(*button);
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_FLOAT_EQ(generator.values[0].value, ValueOf(2, 4));
}

TEST_F(CircularButtonTest, TheSlotAddsAndRemovesSkippedValues)
{
    Discrete(1, 4);
    CircularButton* button = Build(R"(values-skipped="1")");
    ASSERT_NE(button, nullptr);
    // The slot is registered by name first; the lookup below relies on it.
    ASSERT_TRUE(button->TryRegisterSlot("SetValueSkipped"));
    DeclarativeUI::SignalSlotEntry slot;
    ASSERT_TRUE(button->GetSlot("SetValueSkipped", slot));
    // A copy, so the later calls cannot change what the final comparison uses.
    const std::unordered_set<int> before = button->GetSkipped();
    button->SetValueSkipped(2, true);
    EXPECT_EQ(button->GetSkipped().count(2), 1u);
    button->SetValueSkipped(2, false);
    EXPECT_EQ(button->GetSkipped(), before);
}

TEST_F(CircularButtonTest, ImpossibleSkipsStopTheBuild)
{
    struct Case
    {
        int values;
        std::string attributes;
        std::string error;
    };
    const std::string tooMany = "[CircularButton] You should not skip as many values as the number of discrete "
                                "values of the parameter controlled";
    // With no discrete values, zero skips already equal the number of values, so the first case
    // gives the same error as skipping 3 of 3. List items are evaluated one by one: for "1,2x" the
    // error quotes only "2x".
    for (const Case& c : {Case{0, "", tooMany}, Case{3, R"(values-skipped="0,1,2")", tooMany},
                          Case{4, R"(values-skipped="1,x")", "Unknown constant: x"},
                          Case{4, R"(values-skipped="1,2x")", "in expression:\n2x\n"}})
    {
        generator.params.clear();
        if (c.values > 0)
            Discrete(1, c.values);
        else
            generator.params[1] = {};
        EXPECT_FALSE(BuildComponents(R"(<circularbutton title="B" x="0" y="0" w="20" h="20" param="1" )" +
                                     c.attributes + "/>"));
        EXPECT_NE(BuildError().find(c.error), std::string::npos) << BuildError();
    }
}

TEST_F(CircularButtonTest, APressMidiLearnTakesNeitherShowsNorSteps)
{
    Discrete(1, 4);
    CircularButton* button = Build("");
    ASSERT_NE(button, nullptr);
    LearnTakesPresses(*button);
    button->mouseDown(MouseAt(*button));
    EXPECT_FALSE(button->GetToggleState());
    // The release must also do nothing, since the step normally happens here and the press was
    // refused.
    button->mouseUp(MouseAt(*button));
    EXPECT_TRUE(generator.edits.empty());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
