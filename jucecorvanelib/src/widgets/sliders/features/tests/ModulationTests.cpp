// The modulation amount: the manager's operations, the dead zones of the
// amount drag, the choice of the edited parameter, sensitivity, drawing,
// the tooltip record and the "HasModulation" signal.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Checks modulation sliders from three sides: the numbers computed for a drag, the calls or pixels
// drawn, and the records and signals given out. MakeShown sets the value and the amount on the
// generator, makes a recording slider and turns assign mode on, because the amount stays hidden
// without it. The tests then drive the slider with mouse events, generator moves or named slots
// and read the outcome back. The generator outlives the sliders of one test, so a later slider
// meets the values an earlier step left there unless they are set again.
constexpr int kMain = 1;
constexpr int kFeedback = 2;
constexpr int kAmount = 3;
constexpr int kActivated = 4;

class Modulation : public DisplayFeatureTest
{
protected:
    /** A modulation slider at value 0.5 with the amount at the given value,
        shown by the modulation manager. */
    std::unique_ptr<ISlider> MakeShown(float amount, const std::string& attributes = "",
                                       const std::string& extra = "")
    {
        // Both values are in place before the slider is made, so it starts from them and no move
        // has to be sent to it.
        generator.params[kMain].value = 0.5f;
        generator.params[kAmount].value = amount;
        auto slider = MakeRecording("modulation", attributes, Multi(kAmount, "mod-amount") + extra);
        ModulationManagerDest* dest = AsModulationManagerDest(slider.get());
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // the slider. EXPECT carries on after a failure, hence the separate null test before the
        // pointer is used.
        EXPECT_NE(dest, nullptr);
        if (dest != nullptr)
            dest->SetAssignMode(true);
        return slider;
    }

    static WithModulationDisplay& Feature(ISlider& slider) { return FeatureOf<WithModulationDisplay>(slider); }
};

TEST_F(Modulation, ManagerReadsTheIndicesAndTheNeutralAmount)
{
    // The indices count positions in the slider's own parameter list, not parameter ids. The main
    // parameter is 0 and the titled entries follow in the order written, so id 4 is found at index
    // 2 and id 5 at index 3.
    const auto slider = MakeShown(0.5f, "", Multi(kActivated, "mod-activated") + Multi(5, "assigned"));
    ModulationManagerDest* dest = AsModulationManagerDest(slider.get());
    ASSERT_NE(dest, nullptr);
    EXPECT_EQ(dest->GetAmountParamIndex(), 1);
    EXPECT_EQ(dest->GetActivatedParamIndex(), 2);
    EXPECT_EQ(dest->GetAssignedParamIndex(), 3);
    EXPECT_EQ(dest->GetNeutralAmount(), 0.5f);
    EXPECT_TRUE(Feature(*slider).IsModulationShown());
}

TEST_F(Modulation, AmountDragHoldsAtTheNeutralAmountAndAtTheRangeEnds)
{
    // One drag step: value is the main parameter, base the amount the step starts from and delta
    // the raw movement. The answer holds the new amount and a flag for rebasing the drag.
    struct Case
    {
        float value;
        float base;
        float delta;
        float expected;
        bool rebase;
    };
    // Crossing neutral holds the amount: 0.6 - 0.15 = 0.45 gives 0.5. Going further takes 0.075
    // off the movement: 0.6 - 0.2 = 0.4 gives 0.475. The end of the range holds in the same way.
    // With the value at 0.9 the stop is 0.55, since 0.9 + 2 x 0.05 = 1.0, so a raw 0.6 gives 0.55
    // and a raw 0.7 gives 0.625. In the last row neutral wins, although the value 0.01 is also
    // near an end.
    const Case cases[] = {
        {0.5f, 0.6f, -0.15f, 0.5f, false},  {0.5f, 0.6f, -0.2f, 0.475f, true}, {0.5f, 0.5f, 0.005f, 0.505f, false},
        {0.5f, 0.5f, 0.02f, 0.52f, true},   {0.9f, 0.5f, 0.1f, 0.55f, true},   {0.9f, 0.5f, 0.2f, 0.625f, true},
        {0.5f, 0.4f, 0.15f, 0.5f, false},   {0.01f, 0.6f, -0.15f, 0.5f, false},
    };
    const auto slider = MakeShown(0.5f);
    for (const Case& c : cases)
    {
        // Written straight to the generator, without a move. The rows at 0.9 come out right only
        // if the feature reads the current value on each call.
        generator.params[kMain].value = c.value;
        const DraggedValue answer = Feature(*slider).ComputeDraggedValue(c.base, c.delta, kAmount);
        EXPECT_NEAR(answer.value, c.expected, 1e-5f) << c.value << " " << c.base << " " << c.delta;
        EXPECT_EQ(answer.rebase, c.rebase) << c.value << " " << c.base << " " << c.delta;
    }
    // The arguments are those of the first row, which gives 0.5 for the amount. For the main
    // parameter the answer is -1, a number outside the 0 to 1 range.
    EXPECT_EQ(Feature(*slider).ComputeDraggedValue(0.6f, -0.15f, kMain).value, -1.0f) << "no opinion on the value";
}

TEST_F(Modulation, PlainDragEditsTheAmountAndShiftDragTheValue)
{
    struct Case
    {
        const char* attributes;
        int mods;
        int edited;
    };
    // The third row gives both actions the same modifier, and the value wins. In the fourth, shift
    // is held for both, but the amount's fuller shift+alt matches and beats the plain shift of the
    // value.
    const Case cases[] = {
        {"", 0, kAmount},
        {"", juce::ModifierKeys::shiftModifier, kMain},
        {R"(mod-amount-click="shift" mod-base-click="shift")", juce::ModifierKeys::shiftModifier, kMain},
        {R"(mod-amount-click="shift+alt" mod-base-click="shift")",
         juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier, kAmount},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeShown(0.6f, c.attributes);
        // Without this the writes of the previous case would satisfy the check for a non-empty
        // list even if this drag wrote nothing.
        generator.values.clear();
        slider->mouseDown(At(*slider, 10.0f, 100.0f, c.mods));
        slider->mouseDrag(At(*slider, 10.0f, 85.0f, c.mods));
        ASSERT_FALSE(generator.values.empty()) << c.attributes;
        EXPECT_EQ(generator.values.back().paramId, c.edited) << c.attributes << " mods " << c.mods;
    }
}

TEST_F(Modulation, AmountSensitivityFollowsReverseAndFineModifiers)
{
    struct Case
    {
        const char* attributes;
        int mods;
        float expected;
    };
    // Reversal changes just the sign, with and without ctrl. With ctrl the amount gets the
    // magnitude 1000 that the main parameter has below.
    const Case cases[] = {
        {"", 0, 1.0f / 375.0f},
        {R"(mod-reverse="1")", 0, -1.0f / 375.0f},
        {R"(mod-reverse="1")", juce::ModifierKeys::ctrlModifier, -1000.0f},
        {"", juce::ModifierKeys::ctrlModifier, 1000.0f},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeShown(0.6f, c.attributes);
        EXPECT_FLOAT_EQ(Feature(*slider).GetDragSensitivity(At(*slider, 0, 0, c.mods), kAmount), c.expected)
            << c.attributes;
        // The main parameter ignores both the modifier and mod-reverse, so its answer is the same
        // for the four rows.
        EXPECT_EQ(Feature(*slider).GetDragSensitivity(At(*slider, 0, 0, c.mods), kMain), 1000.0f);
    }
}

TEST_F(Modulation, SpanColourAndWhatIsDrawn)
{
    const std::string feedback = Multi(kFeedback, "feedback");
    {
        const auto neutral = MakeShown(0.5f, "", feedback);
        EXPECT_TRUE(DrawCalls(*neutral).empty()) << "a neutral amount draws nothing, feedback included";
        // With show-empty-amount one call is made, in grey. It is the only one, so the feedback is
        // still left out at a neutral amount.
        const auto empty = MakeShown(0.5f, R"(show-empty-amount="1")", feedback);
        const auto drawn = DrawCalls(*empty);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].colour, juce::Colour(0xFFA0A0A0u));
    }
    {
        // A value of 0.4 counts as not activated. It stays on the generator for the next block,
        // but that slider has no "mod-activated" entry and so keeps the normal colour.
        generator.params[kActivated].value = 0.4f;
        const auto inactive = MakeShown(0.75f, R"(mod-inactive-color="FF112233")", Multi(kActivated, "mod-activated"));
        const auto drawn = DrawCalls(*inactive);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].colour, juce::Colour(0xFF112233u));
    }
    {
        // The span runs from the value to 0.5 + 2 x (0.75 - 0.5) = 1.0. The marker comes second in
        // the list and is therefore painted over the span, as feedback-over-modulation asks.
        const auto shown = MakeShown(0.75f, R"(feedback-over-modulation="1" mod-range-multiplier="2")", feedback);
        auto drawn = DrawCalls(*shown);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].what, "span");
        EXPECT_FLOAT_EQ(drawn[0].args[0], 0.5f);
        EXPECT_FLOAT_EQ(drawn[0].args[1], 1.0f);
        EXPECT_EQ(drawn[0].args[2], 0.0f);
        EXPECT_EQ(drawn[0].colour, juce::Colour(0xFFE88723u));
        EXPECT_EQ(drawn[1].what, "marker");

        CallSlot<void()>(*shown, "SetAmountBipolar");
        drawn = DrawCalls(*shown);
        EXPECT_EQ(drawn[0].args[2], 1.0f) << "two-sided";
        // Hiding the modulation differs from a neutral amount: here the feedback is still drawn,
        // while a neutral amount suppresses it too.
        Feature(*shown).SetModulationShown(false);
        drawn = DrawCalls(*shown);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].what, "marker") << "hidden: the feedback only";
    }
}

TEST_F(Modulation, HoverColourOnlyWhenItIsNotTransparent)
{
    // std::pair deduces const char* for both texts despite their different lengths, so the two
    // elements have the one type the braced list needs. The empty first row must keep the normal
    // colour even while hovered.
    for (const auto& [attributes, expected] :
         {std::pair{"", 0xFFE88723u}, std::pair{R"(mod-hover-color="FF00FFFF")", 0xFF00FFFFu}})
    {
        const auto slider = MakeShown(0.75f, attributes);
        View(*slider).hovered = true;
        const auto drawn = DrawCalls(*slider);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].colour, juce::Colour(expected)) << attributes;
    }
}

TEST_F(Modulation, HasModulationFollowsShownActiveAndNonNeutralAmount)
{
    const auto slider = MakeShown(0.5f, "", Multi(kActivated, "mod-activated"));
    std::vector<int> emitted;
    // Connected after the slider is made, so signals sent during creation are not counted.
    Feature(*slider).GetHasModulationSignal().connect([&](int v) { emitted.push_back(v); });
    // The five steps give one signal each. Activating alone sends 0 because the amount is still
    // neutral. The amount 0.7 sends 1, switching off and on sends 0 and 1, and hiding sends the
    // last 0.
    generator.Move(*slider, kActivated, 1.0f);
    generator.Move(*slider, kAmount, 0.7f);
    generator.Move(*slider, kActivated, 0.0f);
    generator.Move(*slider, kActivated, 1.0f);
    CallSlot<void(int)>(*slider, "ShowHideModulation", 0);
    EXPECT_EQ(emitted, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(slider->mDisplayMode, 0);
}

TEST_F(Modulation, AssignAlwaysOnKeepsTheAmountShown)
{
    // MakeShown is avoided because it turns assign mode on itself, which would hide whether the
    // attribute alone shows the amount.
    const auto slider = MakeRecording("modulation", R"(mod-assign-always-on="1")", Multi(kAmount, "mod-amount"));
    EXPECT_TRUE(Feature(*slider).IsModulationShown());
    EXPECT_EQ(slider->mDisplayMode, 2);
    AsModulationManagerDest(slider.get())->SetAssignMode(false);
    EXPECT_TRUE(Feature(*slider).IsModulationShown());
}

TEST_F(Modulation, ReversedAmountRecordFlipsTheSignOfItsText)
{
    struct Case
    {
        const char* text;
        const char* shown;
    };
    // The sign is edited in the text itself: a leading minus is dropped, otherwise one is added,
    // and the unit stays. Zero must not become "-0".
    for (const Case& c : {Case{"-12 %", "12 %"}, Case{"30", "-30"}, Case{"0", "0"}})
    {
        generator.params[kAmount].valueText = c.text;
        generator.params[kAmount].name = "Depth";
        const auto slider = MakeShown(0.6f, R"(mod-reverse="1" mod-color="FF00FF00")");
        std::vector<ParamInfo> list;
        slider->AppendParamInfo(list);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].paramId, kAmount);
        EXPECT_EQ(list[1].name, "Depth");
        EXPECT_EQ(list[1].text, c.shown);
        EXPECT_EQ(list[1].colour, juce::Colour(0xFF00FF00u));
    }
    // Assign mode is not turned on here, so just the main parameter's record remains.
    const auto hidden = MakeRecording("modulation", "", Multi(kAmount, "mod-amount"));
    std::vector<ParamInfo> list;
    hidden->AppendParamInfo(list);
    EXPECT_EQ(list.size(), 1u) << "no record while the amount is hidden";
}

TEST_F(Modulation, DestinationIndexMovesTheFeedbackWindow)
{
    generator.SetBlock(kFeedback, std::vector<std::uint8_t>(64));
    const auto slider =
        MakeShown(0.5f, R"(use-dest-index-as-feedback-offset="1" feedback-data-offset="4" feedback-data-size="8")",
                  Multi(kFeedback, "feedback"));
    // The window moves by whole windows: 4 + 3 x 8 = 28. Its eight bytes end at 36, inside the
    // block of 64.
    AsModulationManagerDest(slider.get())->SetDestinationIndex(3);
    EXPECT_EQ(Feature(*slider).GetDataOffset(), 28u);
}

TEST_F(Modulation, ColourSlotsKeepTheColourOnABadText)
{
    const auto slider = MakeShown(0.7f);
    CallSlot<void(const std::string&)>(*slider, "SetModColor", std::string("FF0000FF"));
    EXPECT_EQ(Feature(*slider).GetModColour(), juce::Colour(0xFF0000FFu));
    // The exception leaves through the slot call. The text has to be parsed before the colour is
    // stored, or the check below would find the old colour lost.
    EXPECT_THROW(CallSlot<void(const std::string&)>(*slider, "SetModColor", std::string("zz")),
                 std::invalid_argument);
    EXPECT_EQ(Feature(*slider).GetModColour(), juce::Colour(0xFF0000FFu));
}

TEST_F(Modulation, BarPaintsTheSpanFromTheValueAndItsMirrorWhenBipolar)
{
    generator.params[kMain].value = 0.25f;
    generator.params[kAmount].value = 0.75f;
    // Made on the real bar view, since pixels are needed and not recorded calls. Assign mode must
    // therefore be set by hand.
    const auto bar = Make(R"(<slider view="softbar" type="modulation" param="1" horizontal="1">)" +
                              Multi(kAmount, "mod-amount") + "</slider>",
                          100, 20);
    AsModulationManagerDest(bar.get())->SetAssignMode(true);
    const juce::Colour mod(0xFFE88723u);
    juce::Image image = Paint(*bar);
    // On 100 pixels the value 0.25 lies at x = 25. So 50 is inside the span, 80 is past its far
    // end and 10 is on the side where the amount does not reach.
    EXPECT_EQ(image.getPixelAt(50, 10), mod);
    EXPECT_NE(image.getPixelAt(80, 10), mod);
    EXPECT_NE(image.getPixelAt(10, 10), mod);
    CallSlot<void()>(*bar, "SetAmountBipolar");
    image = Paint(*bar);
    // Alpha is forced to 1 on both sides of the comparison, so the mirrored side may be fainter
    // than the main one and is checked for its colour alone.
    EXPECT_EQ(image.getPixelAt(10, 10).withAlpha(1.0f), mod) << "the mirrored side";
    EXPECT_EQ(image.getPixelAt(50, 10), mod);
}

TEST_F(Modulation, MissingAmountTitleFails)
{
    // The whole message is compared, including its final space.
    EXPECT_EQ(ErrorOf(std::string("<slider view=\"") + kRecordingView + R"(" type="modulation" param="1"/>)"),
              "(X) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
