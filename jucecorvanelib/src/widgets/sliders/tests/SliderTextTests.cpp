// Value texts, tooltip records, the value signal, the slots, controller
// rebinding and moving inside the parent.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The fixed value text lets the tooltip tests check the template alone, without depending on a
// mapping or a unit.
class FixedTextSlider : public ISlider
{
public:
    using ISlider::ISlider;
    std::string GetValueText(int) const override { return "440 Hz"; }
};

// The plain value is min + normalized * (max - min), which the numbers in the tests below rely on.
WrapperLib::ParamValueMapping Linear(float min, float max)
{
    return WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), min, max);
}

using SliderTexts = SliderTest;

// Only the first "@" gives way to the value text; the second stays as it is.
TEST_F(SliderTexts, TooltipTemplateReplacesTheFirstAt)
{
    ISliderAttribute settings;
    settings.mTooltipText = "Cutoff: @ @";
    FixedTextSlider slider("s", settings, &generator, {1});
    std::vector<ParamInfo> list;
    slider.AppendParamInfo(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "Cutoff: 440 Hz @");

    settings.mShowValueTooltip = false;
    FixedTextSlider silent("s", settings, &generator, {1});
    // The list still holds the record of the first slider. That it ends up empty shows that the
    // call clears the list before filling it, despite its name.
    silent.AppendParamInfo(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(SliderTexts, ValueTexts)
{
    // Five items have the indices 0 to 4, and 0.7 selects index 3. The offset of 1 turns that into
    // "4". Reversed, the index counts from the other end, 4 - 3 = 1, and the offset gives "2".
    generator.params[1].items.assign(5, "v");
    generator.params[1].value = 0.7f;
    ISliderAttribute settings;
    settings.mDiscreteValueOffset = 1;
    EXPECT_EQ(Make(settings)->GetValueText(1), "4");
    settings.mReverse = true;
    EXPECT_EQ(Make(settings)->GetValueText(1), "2");

    // 0.44 on a range of 0 to 1000 is 440, shown with no decimals and the unit. For parameter 3,
    // 0.9 selects the second of the two items.
    generator.extras[2].mapping = Linear(0.0f, 1000.0f);
    generator.extras[2].unit = "Hz";
    generator.params[2].value = 0.44f;
    generator.params[3].items = {"sine", "saw"};
    generator.params[3].value = 0.9f;
    // Parameter 4 has neither items nor extras, so its value is printed as a number with the two
    // decimals asked for.
    generator.params[4].value = 0.5f;
    auto slider = Make({}, {2, 3, 4});
    EXPECT_EQ(slider->GetValueTextFor(2, true, true, 0), "440 Hz");
    EXPECT_EQ(slider->GetValueTextFor(3, true, true, 0), "saw");
    EXPECT_EQ(slider->GetValueTextFor(4, false, false, 2), "0.50");
}

TEST_F(SliderTexts, WritesEmitThePlainValue)
{
    generator.extras[1].mapping = Linear(-12.0f, 12.0f);
    auto slider = Make();
    std::vector<std::pair<double, double>> emitted;
    // The connection has to exist before the write, or the emission is lost. The signal carries
    // the parameter id as a double and the plain value, here -12 + 0.75 * 24 = 6, and fires once
    // for one write.
    slider->GetValueScaledChangedSignal().connect([&](double id, double plain) { emitted.emplace_back(id, plain); });
    slider->SetMainValue(0.75f);
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].first, 1.0);
    EXPECT_NEAR(emitted[0].second, 6.0, 1e-5);
}

TEST_F(SliderTexts, ReverseSlotFlipsTheNextDrag)
{
    generator.params[1].value = 0.5f;
    auto slider = Make(Bounded());
    // Dragging up by 10 px moves the value by 10 * 0.004 = 0.04. After the slot call this is
    // subtracted, 0.5 - 0.04 = 0.46, although the slider was built without reverse.
    CallSlot<void(int)>(*slider, "Reverse", 1);
    EXPECT_NEAR(DragUp(*slider, 10.0f), 0.46f, 1e-6f);
    CallSlot<void(const std::string&)>(*slider, "SetSliderTooltip", std::string("T @"));
    EXPECT_EQ(slider->mTooltipText, "T @");
}

TEST_F(SliderTexts, RebindingThePaintedEntryCopiesItsMapping)
{
    // Entry 0 is the one painted. A change at index 1 leaves the maximum at 10, while a change at
    // index 0 takes over the mapping of parameter 2 with its maximum of 50, even though
    // mUseOwnMapping is set.
    generator.extras[2].mapping = Linear(0.0f, 50.0f);
    ISliderAttribute settings;
    settings.mMapping = Linear(0.0f, 10.0f);
    settings.mUseOwnMapping = true;
    auto slider = Make(settings, {1, 2});
    slider->OnControllerChanged(1, 2);
    EXPECT_EQ(slider->mMapping.GetMax(), 10.0f) << "another entry leaves the mapping";
    slider->OnControllerChanged(0, 2);
    EXPECT_EQ(slider->mMapping.GetMax(), 50.0f) << "even over an own mapping";
}

TEST_F(SliderTexts, MoveInParentFollowsTheValue)
{
    juce::Component parent;
    parent.setBounds(0, 0, 100, 100);
    ISliderAttribute settings;
    settings.mMoveInParent = true;
    auto slider = Make(settings);
    // The 100 x 100 size from Make would fill the parent and leave no room to move. At a height of
    // 20 the travel is 100 - 20 = 80, and as high values lie at the top, 0.25 gives y = (1 - 0.25)
    // * 80 = 60.
    slider->setBounds(0, 0, 100, 20);
    parent.addAndMakeVisible(*slider);
    generator.params[1].value = 0.25f;
    // Setting the value in the generator does not tell the slider anything; this call makes it
    // read the value and move.
    slider->UpdateViewFromModel(1);
    EXPECT_EQ(slider->getY(), 60);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
