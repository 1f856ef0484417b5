// Magnetic zones: reading them, the drag mapping, the wheel between zones,
// the zone tooltips and the reading errors.

#include "jucecorvanelib/src/widgets/sliders/features/WithMagnetism.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/FeatureTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Reads zones from markup and checks how the magnetic feature turns drags, wheel turns and tooltip
// requests into results. Two scales are in play: zones lie end to end along an axis of positions,
// from and to, and map their stretch onto values, valFrom and valTo, which are equal where a zone
// holds one value. A drag looks up the position of its starting value, adds the delta there and
// maps the sum back to a value. The tests mostly call the feature directly and set the model's
// value by hand.
struct Bounds
{
    float from;
    float to;
    float valFrom;
    float valTo;
};

class MagnetismTest : public FeatureTest
{
protected:
    std::unique_ptr<ISlider> Magnetic(const std::string& children, const std::string& attributes = {})
    {
        return Make(R"(<slider param="1" type="magnetic" )" + attributes + ">" + children + "</slider>");
    }
    static WithMagnetism& Magnet(ISlider& slider) { return FeatureOf<WithMagnetism>(slider); }
    static void ExpectZones(const WithMagnetism& magnet, const std::vector<Bounds>& expected)
    {
        ASSERT_EQ(magnet.zones.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NEAR(magnet.zones[i].from, expected[i].from, 1e-6f) << i;
            EXPECT_NEAR(magnet.zones[i].to, expected[i].to, 1e-6f) << i;
            EXPECT_NEAR(magnet.zones[i].valFrom, expected[i].valFrom, 1e-6f) << i;
            EXPECT_NEAR(magnet.zones[i].valTo, expected[i].valTo, 1e-6f) << i;
        }
    }
    std::vector<ParamInfo> TooltipAt(ISlider& slider, float value)
    {
        generator.params[1].value = value;
        // The list starts with one blank record, so an empty result proves that the record was
        // removed.
        std::vector<ParamInfo> list{ParamInfo()};
        slider.AppendParamInfo(list);
        return list;
    }

    // On positions this is a ramp from 0 to 0.5, a stretch from 0.5 to 0.6 held at 0.5, and a ramp
    // from 0.6 to 1.1 that ends at value 1.
    static constexpr const char* kThreeZones =
        R"(<zone val-to="0.5"/><zone val="0.5" size="0.1"/><zone val-to="1"/>)";
};

TEST_F(MagnetismTest, ZonesMapPositionsToValues)
{
    const auto single = Magnetic(R"(<zone val="0.5" size="0.2"/>)");
    auto& magnet = Magnet(*single);
    for (const float q : {0.0f, 0.1f, 0.199f})
        EXPECT_FLOAT_EQ(magnet.ValueAtPosition(q), 0.5f) << q;
    EXPECT_FLOAT_EQ(magnet.ValueAtPosition(0.25f), 0.25f) << "past the zones the position is the value";
    // A held value is gripped at the middle of its zone: 0.1 + 0.15 = 0.25, which is past the
    // zone's end at 0.2.
    EXPECT_FLOAT_EQ(magnet.ComputeDraggedValue(0.5f, 0.15f, 1).value, 0.25f) << "the base sits at position 0.1";

    // A zone with just a val-to starts at the value where the one before it ended and is as long
    // as the values it spans: 0.2 to 0.4 takes positions 0.1 to 0.3.
    ExpectZones(Magnet(*Magnetic(R"(<zone val="0.2" size="0.1"/><zone val-to="0.4"/>)")),
                {{0.0f, 0.1f, 0.2f, 0.2f}, {0.1f, 0.3f, 0.2f, 0.4f}});
    ExpectZones(Magnet(*Magnetic(R"(<magnet-values norm-values="0,0.5,1"/>)")),
                {{0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 0.6f, 0.5f, 0.5f}, {0.6f, 1.1f, 0.5f, 1.0f}});
    // The repeated 0.5 and the trailing comma change nothing, and the ramps reach 0 and 1 although
    // the list names neither.
    ExpectZones(Magnet(*Magnetic(R"(<magnet-values norm-values="0.5,0.5,"/>)")),
                {{0.0f, 0.5f, 0.0f, 0.5f}, {0.5f, 0.6f, 0.5f, 0.5f}, {0.6f, 1.1f, 0.5f, 1.0f}});
    // The lengths 0.5 and 0.8 add up to 1.3; normalize-drag divides by that sum, so the zones end
    // at position 1.
    ExpectZones(Magnet(*Magnetic(R"(<zone val="0.2" size="0.5"/><zone val-to="1"/>)", R"(normalize-drag="1")")),
                {{0.0f, 0.5f / 1.3f, 0.2f, 0.2f}, {0.5f / 1.3f, 1.0f, 0.2f, 1.0f}});
}

TEST_F(MagnetismTest, ZonesMayComeFromControlElements)
{
    const auto slider =
        Magnetic(R"(<for src="i" from="1" to="3"><zone val="${i}*0.2" size="0.1"/></for>)");
    // The loop includes its end: i = 1, 2, 3 gives zones at 0.2, 0.4 and 0.6.
    ASSERT_EQ(Magnet(*slider).zones.size(), 3u);
    EXPECT_NEAR(Magnet(*slider).zones[2].valFrom, 0.6f, 1e-6f);
}

TEST_F(MagnetismTest, ASkippingMagnetIsLeftAtTheStartOfADrag)
{
    generator.params[1].value = 0.5f;
    const auto slider = Magnetic(R"(<magnet-values norm-values="0.5"/>)");
    auto& magnet = Magnet(*slider);
    int id = 1;
    magnet.HandleMouseEvent(ISlider::kPress, At(*slider, 10, 100), id);
    // The press found the value on the magnet, so the 0.01 counts at once instead of being
    // swallowed by the zone. The rebase flag then comes up for a single drag event, the first one
    // after the model's value has changed.
    DraggedValue answer = magnet.ComputeDraggedValue(0.5f, 0.01f, 1);
    EXPECT_NEAR(answer.value, 0.51f, 1e-6f);
    EXPECT_FALSE(answer.rebase) << "not before the value moved";
    generator.params[1].value = 0.51f;
    magnet.HandleMouseEvent(ISlider::kDrag, At(*slider, 10, 98), id);
    answer = magnet.ComputeDraggedValue(0.5f, 0.01f, 1);
    EXPECT_TRUE(answer.rebase) << "at the first move";
    magnet.HandleMouseEvent(ISlider::kDrag, At(*slider, 10, 96), id);
    EXPECT_FALSE(magnet.ComputeDraggedValue(0.51f, 0.01f, 1).rebase) << "only then";

    const auto plain = Magnetic(kThreeZones);
    auto& still = Magnet(*plain);
    generator.params[1].value = 0.5f;
    still.HandleMouseEvent(ISlider::kPress, At(*plain, 10, 100), id);
    // 0.55 + 0.04 = 0.59 is still inside the zone that ends at 0.6, while 0.55 + 0.06 = 0.61 is
    // 0.01 into the next ramp.
    EXPECT_FLOAT_EQ(still.ComputeDraggedValue(0.5f, 0.04f, 1).value, 0.5f) << "from the middle, 0.55";
    EXPECT_NEAR(still.ComputeDraggedValue(0.5f, 0.06f, 1).value, 0.51f, 1e-6f);

    const auto wrapping = Magnetic(kThreeZones, R"(value-wrap="1")");
    // Value 0.9 sits at position 1.0. Adding 0.3 gives 1.3, and taking off the full length of 1.1
    // leaves 0.2.
    EXPECT_NEAR(Magnet(*wrapping).ComputeDraggedValue(0.9f, 0.3f, 1).value, 0.2f, 1e-5f) << "1.3 wraps to 0.2";
}

TEST_F(MagnetismTest, TheWheelStepsBetweenZones)
{
    const auto slider = Magnetic(R"(<zone val="0.2" size="0.1"/><zone val="0.5" size="0.1"/>)");
    auto& magnet = Magnet(*slider);
    int id = 1;
    const auto wheel = [&](float value, float delta) {
        generator.params[1].value = value;
        generator.values.clear();
        return magnet.HandleMouseWheel(At(*slider, 10, 10), Wheel(delta), id);
    };
    EXPECT_TRUE(wheel(0.2f, 1.0f));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
    EXPECT_TRUE(wheel(0.5f, -1.0f));
    EXPECT_FLOAT_EQ(generator.Value(1), 0.2f);
    EXPECT_TRUE(wheel(0.5f, 1.0f));
    EXPECT_TRUE(generator.values.empty()) << "no zone above";

    const auto magnets = Magnetic(R"(<magnet-values norm-values="0.5"/>)");
    generator.params[1].value = 0.5f;
    // Magnets made from magnet-values leave the wheel unhandled, whereas the zones above consume
    // it even when there is no further zone to go to.
    EXPECT_FALSE(Magnet(*magnets).HandleMouseWheel(At(*magnets, 10, 10), Wheel(1.0f), id));
}

TEST_F(MagnetismTest, ZoneTooltipsExpandTheirFields)
{
    const auto slider = Magnetic(R"(<zone val="0.2" size="0.1"/><zone val-to="0.4" tooltip="Octave {zval*2:0}"/>)"
                                 R"(<zone val-to="0.6" tooltip="{nval"/><zone val-to="0.8"/>)");
    EXPECT_FALSE(slider->mShowValueTooltip);
    // 0.3 falls in the zone from 0.2 to 0.4 and 0.5 in the one from 0.4 to 0.6, whose text has an
    // unclosed brace and is shown as it stands.
    std::vector<ParamInfo> list = TooltipAt(*slider, 0.3f);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].text, "Octave 1");
    EXPECT_EQ(list[0].paramId, 1);
    EXPECT_EQ(TooltipAt(*slider, 0.5f).at(0).text, "{nval");
    EXPECT_TRUE(TooltipAt(*slider, 0.7f).empty()) << "a zone without a tooltip";

    // The slider's own value tooltip stays on when no zone brings a text.
    EXPECT_TRUE(Magnetic(R"(<zone val="0.2" size="0.1"/>)")->mShowValueTooltip);
}

TEST_F(MagnetismTest, AFailingTooltipIsLoggedAndAddsNothing)
{
    for (const std::string tooltip : {"{q+1}", "{zval:1.5}"})
    {
        Corvane::Test::CapturingLogSink log;
        const auto slider = Magnetic(R"(<zone val-to="1" tooltip=")" + tooltip + "\"/>");
        EXPECT_TRUE(TooltipAt(*slider, 0.5f).empty()) << tooltip;
        EXPECT_TRUE(log.Contains("XFailed to evaluate expression " + tooltip)) << tooltip;
    }
}

TEST_F(MagnetismTest, ReadingErrors)
{
    // The punctual zone is the one whose from and to are equal: with no length it can't run from
    // one value to another.
    const struct
    {
        const char* children;
        const char* message;
    } cases[] = {
        {"", "(X) WithMagnetism: need at least one <zone>."},
        {R"(<zone val="0.5" size="0.1"/><magnet-values norm-values="0.5"/>)",
         "(X) WithMagnetism: <zone> and <magnet-values> are exclusive."},
        {R"(<zone val="0.5"/>)",
         "(X) WithMagnetism: zones with val or mapped-val must have a size or from/to attributes"},
        {R"(<zone val-from="0.1" val-to="0.4" from="0.2" to="0.2"/>)",
         "(X) WithMagnetism: punctual zone can't have a val-from and a val-to"},
        {R"(<zone val="0.5" from="0.3" to="0.2"/>)",
         "(X) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'."},
        {R"(<zone val-to="0.5" skip-at-drag-start="1"/>)",
         "(X) WithMagnetism: skip-at-drag-start is only for zones with a single 'val'."},
        {"<magnet-values/>", "(X) magnet-values: needs either norm-values or mapped-values attribute."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(std::string(R"(<slider param="1" type="magnetic">)") + c.children + "</slider>"), c.message)
            << c.children;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
