// The mapping arithmetic and the preset queries of the mapping reload.

#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <cmath>
#include <cstring>
#include <map>

namespace Corvane::WrapperLib::Test
{
namespace
{

/** A two-point identity curve over ids 10..14, amount id 2, source id 1. */
struct ArithmeticCase
{
    const char* name;
    float source;
    // Runs from 0 to 1 with its neutral point at 0.5. The factor is 2 * amount - 1, so 0 gives -1,
    // 0.5 gives 0 and 1 gives +1.
    float amount;
    // At 0 the curve is bypassed and the source is used directly.
    float steps;
    // A two-state destination takes the left point's y and doesn't interpolate.
    bool twoState;
    std::vector<float> xs;
    std::vector<float> ys;
    float expected;
};

TEST(MappingArithmetic, ContributionFollowsCurveAmountAndSteps)
{
    // In the two-state case, interpolating between 0.2 and 1 at 0.5 would give 0.6, while the
    // expected 0.2 is the left point. In the steps 0 case both y values are 1, so using the curve
    // would give -1, and -0.6 proves it was skipped.
    const std::vector<ArithmeticCase> cases{
        {"amount 0.5 contributes nothing", 0.8f, 0.5f, 0.5f, false, {0, 1}, {0, 1}, 0.0f},
        {"identity, full amount", 0.3f, 1.0f, 0.5f, false, {0, 1}, {0, 1}, 0.3f},
        {"source 1.0 takes the last point's y", 1.0f, 1.0f, 0.5f, false, {0, 1}, {0, 0.4f}, 0.4f},
        {"two-state takes the left y", 0.5f, 1.0f, 0.5f, true, {0, 1}, {0.2f, 1}, 0.2f},
        {"steps 0: source times amount", 0.6f, 0.0f, 0.0f, false, {0, 1}, {1, 1}, -0.6f},
        {"negative amount inverts", 0.3f, 0.0f, 0.5f, false, {0, 1}, {0, 1}, -0.3f},
    };
    for (const ArithmeticCase& c : cases)
    {
        // Parameter values are looked up by id, so the map plays the part of the controller. The x
        // points start at id 10 and the y points at 20.
        std::map<std::uint32_t, float> values{{1, c.source}, {2, c.amount}, {9, c.steps}};
        MappingEntry entry;
        entry.mSource = 1;
        entry.mAmountParam = 2;
        entry.mCurve.mStepsParam = 9;
        for (std::size_t k = 0; k < c.xs.size(); ++k)
        {
            entry.mCurve.mXParams.push_back(10 + static_cast<std::uint32_t>(k));
            entry.mCurve.mYParams.push_back(20 + static_cast<std::uint32_t>(k));
            values[10 + static_cast<std::uint32_t>(k)] = c.xs[k];
            values[20 + static_cast<std::uint32_t>(k)] = c.ys[k];
        }
        // at() throws for an id that wasn't set up, so a read of an unrelated parameter fails the
        // test.
        const float got = EvaluateContribution(entry, c.twoState, [&](std::uint32_t id) { return values.at(id); });
        EXPECT_NEAR(got, c.expected, 1e-6) << c.name;
    }
    EXPECT_EQ(ClampMappedTotal(0.2f + 0.3f), 0.5f);
    // The sum of 1.2 is cut to 1.
    EXPECT_EQ(ClampMappedTotal(0.9f + 0.3f), 1.0f);
    // NaN needs its own handling, because comparisons with it are false and a plain clamp could
    // hand it on to the parameter.
    EXPECT_EQ(ClampMappedTotal(std::nanf("")), 0.0f);
}

TEST(MappingPresetQueries, MacroDataNeedsAMacroAboveZeroOrAHolderNotMinusOne)
{
    // Packs the number into the four bytes in which a preset keeps a holder's value.
    const auto holder = [](std::int32_t value) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    JuceCorvaneLib::PresetData preset;
    // A macro at 0 and a holder at -1 are both present but carry no mapping, so the presence of
    // the keys must not be enough.
    preset.floatValues["__Macro2"] = 0.0f;
    preset.stringValues["Macro2_Mapped5"] = holder(-1);
    EXPECT_FALSE(ParamMappingMgr::PresetHasMacroMappings(preset, 0));
    preset.stringValues["Macro2_Mapped5"] = holder(7);
    EXPECT_TRUE(ParamMappingMgr::PresetHasMacroMappings(preset, 0));
    EXPECT_FALSE(ParamMappingMgr::PresetHasMacroMappings(preset, 1));
    // Keys of slot 1 carry a slot prefix and slot 0's have none. The same preset can therefore
    // answer differently for each slot, as the checks below show.
    preset.stringValues["_Slot1___HW_Mapped__3"] = holder(4);
    EXPECT_TRUE(ParamMappingMgr::PresetHasHardwareMappings(preset, 1));
    EXPECT_FALSE(ParamMappingMgr::PresetHasHardwareMappings(preset, 0));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
