// A parameter's value mapping (curve, range, flip, precisions) and the text
// of its plain values.

#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/mapping/ValueFormatting.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::MappingTools;

// Precision -1 picks the decimals by size: 0.5 gets three, 5.25 two, 42.25 one and 123.456 none,
// while the tiny 0.0001 gets two. Exact halves round up, as 2.5 to "3" and 42.25 to "42.3", and a
// negative value that rounds to zero loses its sign.
TEST(ValueFormatting, FormatFloatWithPrecision)
{
    struct Case
    {
        float x;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {-0.0004f, -1, "0.00"}, {123.456f, -1, "123"}, {0.5f, -1, "0.500"},  {5.25f, -1, "5.25"},
        {42.25f, -1, "42.3"},   {-0.004f, 2, "0.00"},  {2.5f, 0, "3"},       {3.14159f, 4, "3.1416"},
        {-7.5f, 1, "-7.5"},     {0.0001f, -1, "0.00"}, {999.9f, -1, "1000"}, {1.0f, -1, "1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloatWithPrecision(c.x, c.precision), c.text) << c.x << " at " << c.precision;
}

// The second argument is a mode: 0 uses the display precision, 1 the fine-tune precision, and 2
// the fine-tune precision with surplus zeros cut.
TEST(ValueFormatting, FormatPlainValueModes)
{
    ParamValueMapping mapping;
    mapping.SetPrecisions(1, 3);
    // With precisions 1 and 3 the gap is two digits. 2.5 becomes "2.500" and loses its last two
    // zeros, whereas 2.51 becomes "2.510", has only one zero at the end and stays whole.
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 2), "2.5");
    EXPECT_EQ(mapping.FormatPlainValue(2.513f, 2), "2.513");
    EXPECT_EQ(mapping.FormatPlainValue(2.51f, 2), "2.510") << "only a run of zeros as long as the gap is cut";
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 0), "2.5");
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 1), "2.500");

    mapping.SetPrecisions(0, 2);
    // "7.00" loses both zeros, which leaves "7.", and then the point.
    EXPECT_EQ(mapping.FormatPlainValue(7.0f, 2), "7") << "a dangling point is cut";
    mapping.SetPrecisions(3, 1);
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 2), "2.500") << "display precision not below fine-tune";
    mapping.SetPrecisions(-1, -1);
    // Both precisions are automatic here, so a value below 1 gets three decimals.
    EXPECT_EQ(mapping.FormatPlainValue(0.5f, 2), "0.500");
}

// The remainder is the value minus what its display text says: 12.34 shows as "12" and leaves
// 0.34, while 12.6 shows as "13" and leaves -0.4. With equal precisions nothing is dropped and the
// result is exactly 0.
TEST(ValueFormatting, FineRemainderKeepsWhatTheDisplayPrecisionDrops)
{
    ParamValueMapping mapping;
    mapping.SetPrecisions(0, 2);
    EXPECT_NEAR(mapping.GetFineRemainder(12.34f), 0.34f, 1e-5f);
    EXPECT_NEAR(mapping.GetFineRemainder(12.6f), -0.4f, 1e-5f) << "the display text rounds up";
    EXPECT_NEAR(mapping.GetFineRemainder(-3.25f), -0.25f, 1e-5f);
    mapping.SetPrecisions(2, 2);
    EXPECT_EQ(mapping.GetFineRemainder(12.34f), 0.0f);
}

// Arguments are the start point, the end point, the position and the bend. A positive bend holds
// the curve near the start value for longer, and a negative one pulls it early towards the end
// value.
TEST(ValueFormatting, InterpolateCurvedSegment)
{
    // Both ends lie at x = 1, so there is no slope to follow. The result is the middle of 2 and 6,
    // whatever the position and bend.
    EXPECT_EQ(InterpolateCurvedSegment(1.0f, 2.0f, 1.0f, 6.0f, 17.0f, 5.0f), 4.0f) << "vertical segment";
    EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 0.5f, 0.0f), 4.0f) << "linear";
    for (float x : {0.0f, 0.3f, 1.0f})
    {
        // An extreme bend gives one end value over the whole segment, even at the opposite end,
        // and must not overflow into infinity or NaN.
        EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, x, 1000.0f), 2.0f);
        EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, x, -1000.0f), 6.0f);
    }
    for (float k : {-4.0f, 4.0f})
    {
        EXPECT_NEAR(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 0.0f, k), 2.0f, 1e-5f);
        EXPECT_NEAR(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 1.0f, k), 6.0f, 1e-5f);
        // A moderate bend still meets both end points, but its middle must differ from the linear
        // value of 4.
        const float mid = InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 0.5f, k);
        EXPECT_GT(mid, 2.0f);
        EXPECT_LT(mid, 6.0f);
        EXPECT_NE(mid, 4.0f);
        EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 3.0f, k), 6.0f) << "clamped to the segment";
    }
    // The two bends mirror each other.
    EXPECT_NEAR(InterpolateCurvedSegment(0.0f, 0.0f, 1.0f, 1.0f, 0.25f, -4.0f),
                1.0f - InterpolateCurvedSegment(0.0f, 0.0f, 1.0f, 1.0f, 0.75f, 4.0f), 1e-5f);
}

// Compared exactly: with the linear curve over 0 to 1, neither direction may add a rounding error.
TEST(ParamValueMapping, DefaultIsLinearOverTheUnitRange)
{
    const ParamValueMapping mapping;
    EXPECT_EQ(mapping.GetKind(), PotardMappingVariant::kLinear);
    EXPECT_EQ(mapping.GetDisplayPrecision(), -1);
    EXPECT_EQ(mapping.GetFineTunePrecision(), -1);
    EXPECT_EQ(mapping.NormalizedToPlain(0.3f), 0.3f);
    EXPECT_EQ(mapping.PlainToNormalized(0.3f), 0.3f);
}

TEST(ParamValueMapping, NormalizedToPlain)
{
    ParamValueMapping mapping(PolynomialPotardMapping(), 10.0f, 20.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN counts as position 0 and gives the minimum; clamping with plain comparisons could let it
    // through.
    EXPECT_EQ(mapping.NormalizedToPlain(nan), 10.0f);
    EXPECT_EQ(mapping.NormalizedToPlain(-3.0f), 10.0f);
    EXPECT_EQ(mapping.NormalizedToPlain(7.0f), 20.0f);
    // The curve squares the position: 0.5 becomes 0.25, and 10 + 10 * 0.25 = 12.5.
    EXPECT_NEAR(mapping.NormalizedToPlain(0.5f), 12.5f, 1e-5f);

    mapping.SetInverted(true);
    // Inversion flips the position before the curve is applied: 0.2 becomes 0.8, its square is
    // 0.64, and the plain value is 16.4. PlainToNormalized must undo both steps in the opposite
    // order.
    EXPECT_NEAR(mapping.NormalizedToPlain(0.2f), 10.0f + 10.0f * 0.8f * 0.8f, 1e-4f);
    EXPECT_NEAR(mapping.PlainToNormalized(mapping.NormalizedToPlain(0.2f)), 0.2f, 1e-5f);
}

TEST(ParamValueMapping, PlainToNormalizedRangeRules)
{
    // Equal bounds: every plain value maps to the curve's inverse at 0.
    const ParamValueMapping flat(ReversePotardMapping(), 5.0f, 5.0f);
    // A zero-width range cannot be divided by, so the position is taken as 0, which the reverse
    // curve maps back to 1.
    for (float v : {-100.0f, 5.0f, 100.0f})
        EXPECT_EQ(flat.PlainToNormalized(v), 1.0f);

    // A reversed range clamps to 0..10 and scales by (v − 10) / (−10).
    const ParamValueMapping reversed(LinearPotardMapping(), 10.0f, 0.0f);
    // (2.5 - 10) / (-10) = 0.75. Below, -5 is clamped to 0 and gives 1, and 20 is clamped to 10
    // and gives 0.
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(2.5f), 0.75f);
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(-5.0f), 1.0f);
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(20.0f), 0.0f);
    EXPECT_FLOAT_EQ(reversed.NormalizedToPlain(0.75f), 2.5f);
}

// The table's entries are plain values themselves, so the range of 0 to 1 does not scale them.
// Because the mapping and its copies refer to the caller's table, that table must outlive them.
TEST(ParamValueMapping, TableCurveGivesPlainValuesWithoutTheRange)
{
    const TablePotardMapping table({100.0f, 200.0f, 400.0f});
    ParamValueMapping mapping(table, 0.0f, 1.0f);
    EXPECT_EQ(mapping.GetKind(), PotardMappingVariant::kTable);
    EXPECT_TRUE(mapping.CurveGivesPlainValues());
    // Three entries span two steps: 0.75 * 2 = 1.5, halfway between 200 and 400.
    EXPECT_FLOAT_EQ(mapping.NormalizedToPlain(0.75f), 300.0f);
    EXPECT_FLOAT_EQ(mapping.PlainToNormalized(300.0f), 0.75f);

    const ParamValueMapping copy(mapping);
    EXPECT_EQ(&copy.GetCurve(), &table) << "a table is referenced, not copied";
    EXPECT_TRUE(copy.CurveGivesPlainValues());
}

// Except for a table, the curve lives inside the mapping's own holder and GetCurve refers to it. A
// plain memberwise copy would keep referring to the source's holder, so each copy and move must
// bind again.
TEST(ParamValueMapping, CopiesAndMovesRebindTheCurve)
{
    ParamValueMapping original(ExponentialPotardMapping(5.0f), -2.0f, 8.0f, true);
    original.SetPrecisions(1, 3);

    auto expectSame = [&](const ParamValueMapping& mapping) {
        EXPECT_EQ(mapping.GetKind(), PotardMappingVariant::kExponential);
        EXPECT_EQ(mapping.GetMin(), -2.0f);
        EXPECT_EQ(mapping.GetMax(), 8.0f);
        EXPECT_EQ(mapping.GetDisplayPrecision(), 1);
        EXPECT_EQ(mapping.GetFineTunePrecision(), 3);
        EXPECT_TRUE(mapping.IsInverted());
        // Compares addresses, since a mapping still bound to another's equal curve would pass the
        // value checks.
        EXPECT_EQ(&mapping.GetCurve(), &mapping.GetCurveHolder().Get()) << "bound to its own curve";
        EXPECT_FLOAT_EQ(mapping.NormalizedToPlain(0.3f), original.NormalizedToPlain(0.3f));
    };

    ParamValueMapping copy(original);
    expectSame(copy);
    ParamValueMapping assigned;
    assigned = original;
    expectSame(assigned);

    ParamValueMapping source(original);
    ParamValueMapping moved(std::move(source));
    expectSame(moved);
    // A moved-from mapping falls back to the linear curve in its own holder, so it can still be
    // queried.
    EXPECT_EQ(source.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(&source.GetCurve(), &source.GetCurveHolder().Get());

    ParamValueMapping target;
    target = std::move(moved);
    expectSame(target);
    EXPECT_EQ(moved.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)

    // Kept in a growing vector, every element stays bound to its own curve.
    std::vector<ParamValueMapping> many;
    // Growth moves or copies the elements to new storage, where a binding to the old place would
    // dangle.
    for (int i = 0; i < 20; ++i)
        many.push_back(original);
    for (const auto& mapping : many)
        expectSame(mapping);
}

// This curve needs the bounds themselves, so SetRange has to pass them on. It runs downwards:
// position 0 gives the maximum and 1 the minimum.
TEST(ParamValueMapping, RangeReachesCurvesThatDependOnIt)
{
    ParamValueMapping mapping(CreatePotardMappingFromString("Inverse"));
    mapping.SetRange(20.0f, 20000.0f);
    EXPECT_NEAR(mapping.NormalizedToPlain(0.0f), 20000.0f, 1.0f);
    EXPECT_NEAR(mapping.NormalizedToPlain(1.0f), 20.0f, 1e-2f);
    // The curve refuses this range, and the exception must come before any bound is changed.
    EXPECT_THROW(mapping.SetRange(-1.0f, 1.0f), CException);
    EXPECT_EQ(mapping.GetMin(), 20.0f) << "a refused range leaves the mapping as it was";
}
