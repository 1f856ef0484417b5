/*
 * Compares potentiometer curves with formulas written out here in double precision, then tests the
 * factories that build the curves and the holder that stores them. DefaultCurves supplies the
 * shared table of curves: the formula test and the clamping test both walk it, so an entry added
 * there gets both checks. The other tests build their own mappings, and no test leaves state
 * behind for another. Two families of result appear: the curves in that table answer in 0..1 and
 * leave scaling to the caller, while a TablePotardMapping answers plain values directly.
 */
#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "basictools/mapping/PotardMappingVariant.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace Corvane;
using namespace Corvane::MappingTools;
using Corvane::Test::MessageOf;

namespace
{
// Zero counts as positive. At the centre of a bipolar curve the factor is multiplied by 0, so the
// choice does not alter the result.
double Sign(double t)
{
    return t < 0.0 ? -1.0 : 1.0;
}

// Dividing by the value at x = 1 pins the ends to 0 and 1. With k = 3 and x = 0.5 this is 3.4817 /
// 19.0855 = 0.182426, the number the golden tests use. k must not be 0, which would give 0 / 0;
// GoldenValues covers that order separately.
double Exp(double k, double x)
{
    return (std::exp(k * x) - 1.0) / (std::exp(k) - 1.0);
}

// The engine's level curve as published, with its rounded constants.
double Decibels(double x)
{
    // The pieces meet at the breaks to within the rounding: about -80 at 0.05 and about -12 at
    // 0.5. The ends are -100 and 12, hence the + 100 and / 112 in the VuMeter entry.
    if (x < 0.05)
        return 400.0 * x - 100.0;
    if (x < 0.5)
        return 151.11111 * x - 87.55556;
    return 48.0 * x - 36.0;
}

// Pairs a mapping with the kind it must report and an independent formula for its forward
// direction.
struct CurveCase
{
    const char* name;
    PotardMappingVariant::Kind kind;
    PotardMappingVariant mapping;
    std::function<double(double)> formula;
    // False for a stepped curve, where many x share one y and the inverse cannot recover the x it
    // started from.
    bool roundTrips = true;
};

// Apart from Inverse, the mappings are built without arguments, so the formulas also pin the
// default parameters: exponent 2, order 3, 16 harmonics, 120 semitones. Changing a default in the
// library makes the matching entry fail.
std::vector<CurveCase> DefaultCurves()
{
    // The Inverse entry interpolates linearly in 1/value and then rescales to 0..1. It falls: x =
    // 0 gives 20000, which is 1 after scaling, and x = 1 gives 20, which is 0.
    return {
        {"Linear", PotardMappingVariant::kLinear, LinearPotardMapping(), [](double x) { return x; }},
        {"Reverse", PotardMappingVariant::kReverse, ReversePotardMapping(), [](double x) { return 1.0 - x; }},
        {"Polynomial", PotardMappingVariant::kPolynomial, PolynomialPotardMapping(),
         [](double x) { return x * x; }},
        {"InvPolynomial", PotardMappingVariant::kInvPolynomial, InvPolynomialPotardMapping(),
         [](double x) { return 1.0 - (1.0 - x) * (1.0 - x); }},
        {"Exponential", PotardMappingVariant::kExponential, ExponentialPotardMapping(),
         [](double x) { return Exp(3.0, x); }},
        {"BipolarExp", PotardMappingVariant::kBipolarExp, BipolarExpPotardMapping(),
         [](double x) {
             // Stretches 0..1 onto -1..1 so that both halves mirror around the centre. For x =
             // 0.25, t is -0.5 and the result is 0.5 - 0.5 * 0.182426 = 0.408787.
             const double t = 2.0 * x - 1.0;
             return 0.5 + 0.5 * Sign(t) * Exp(3.0, std::abs(t));
         }},
        {"BipolarPolynomial", PotardMappingVariant::kBipolarPolynomial, BipolarPolynomialPotardMapping(),
         [](double x) {
             // The square loses the sign of t, so Sign puts it back. x = 0.25 gives 0.5 - 0.5 *
             // 0.25 = 0.375.
             const double t = 2.0 * x - 1.0;
             return 0.5 + 0.5 * Sign(t) * t * t;
         }},
        {"BipolarVariableCenterInvPow", PotardMappingVariant::kBipolarVariableCenterInvPow,
         BipolarVariableCenterInvPowPotardMapping(),
         [](double x) {
             // Choosing the half first keeps the argument of the square root from going negative.
             // x = 0.25 gives 0.5 - 0.5 * 0.7071, about 0.1464.
             return x < 0.5 ? 0.5 - 0.5 * std::sqrt((0.5 - x) / 0.5) : 0.5 + 0.5 * std::sqrt((x - 0.5) / 0.5);
         }},
        {"EnveloppeTime", PotardMappingVariant::kEnveloppeTime, EnveloppeTimeMapping(),
         [](double x) { return (std::pow(14.0, 4.0 * x) - 1.0) / (std::pow(14.0, 4.0) - 1.0); }},
        {"MixerTime", PotardMappingVariant::kMixerTime, MixerTimeMapping(), [](double x) { return x * x * x; }},
        {"VuMeter", PotardMappingVariant::kVuMeter, VuMeterMapping(),
         [](double x) { return (Decibels(x) + 100.0) / 112.0; }},
        {"Harmonic", PotardMappingVariant::kHarmonic, HarmonicMapping(),
         [](double x) { return std::round(x * 15.0) / 15.0; }, false},
        {"PiecewiseLinear", PotardMappingVariant::kPiecewiseLinear, PiecewiseLinearPotardMapping(),
         [](double x) { return x; }},
        {"Inverse", PotardMappingVariant::kInverse, InversePotardMapping(20.0f, 20000.0f),
         [](double x) { return (1.0 / ((1.0 / 20 - 1.0 / 20000) * x + 1.0 / 20000) - 20) / (20000.0 - 20); }},
        {"SemiToneToFreq", PotardMappingVariant::kSemiToneToFreq, SemiToneToFreqMapping(),
         [](double x) { return (std::pow(2.0, 120.0 * x / 12.0) - 1.0) / (std::pow(2.0, 10.0) - 1.0); }},
    };
}

} // namespace

// Goes forward through the curve and feeds that result to the inverse. The sample points include
// both ends and the centre, where the two-sided curves change branch.
TEST(PotardMapping, EveryKindFollowsItsFormulaAndInvertsExactly)
{
    for (const auto& curve : DefaultCurves())
    {
        // Adds the curve's name to a failure in this pass; the loop would otherwise not show which
        // entry broke.
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(curve.mapping.GetKind(), curve.kind);
        EXPECT_FALSE(curve.mapping->GivesPlainValues());
        for (double x : {0.0, 0.25, 0.5, 0.75, 1.0})
        {
            const float y = curve.mapping->NormalizedToPlain(float(x));
            EXPECT_NEAR(y, curve.formula(x), 1e-6) << "x = " << x;
            const float back = curve.mapping->PlainToNormalized(y);
            // A stepped curve must give back its own step. Harmonic turns 0.25 into round(3.75) /
            // 15 = 0.2667, and the inverse of 0.2667 is expected to be 0.2667, not 0.25.
            EXPECT_NEAR(back, curve.roundTrips ? x : double(y), 1e-6) << "x = " << x;
        }
    }
}

TEST(PotardMapping, GoldenValues)
{
    EXPECT_FLOAT_EQ(LinearPotardMapping().NormalizedToPlain(0.3f), 0.3f);
    EXPECT_NEAR(ExponentialPotardMapping(3.0f).NormalizedToPlain(0.5f), 0.182426, 1e-6);
    // Order 0 makes the exponential formula 0 / 0, so the mapping has to become the identity, in
    // both directions.
    EXPECT_FLOAT_EQ(ExponentialPotardMapping(0.0f).NormalizedToPlain(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(ExponentialPotardMapping(0.0f).PlainToNormalized(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(ReversePotardMapping().NormalizedToPlain(0.2f), 0.8f);
    // The arguments are the break point, x = 0.25 at y = 0.75. The inverse of 0.875 lies halfway
    // up the second segment: 0.25 + 0.5 * 0.75 = 0.625.
    EXPECT_FLOAT_EQ(PiecewiseLinearPotardMapping(0.25f, 0.75f).NormalizedToPlain(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(PiecewiseLinearPotardMapping(0.25f, 0.75f).PlainToNormalized(0.875f), 0.625f);

    const InversePotardMapping inverse(20.0f, 20000.0f);
    EXPECT_FLOAT_EQ(inverse.NormalizedToPlain(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(inverse.NormalizedToPlain(1.0f), 0.0f);
    // Scales the 0..1 answer back to 20..20000. The middle of the travel is the middle in 1/value:
    // 1 / 0.025025 = 39.96, far below the arithmetic middle.
    EXPECT_NEAR(20.0 + inverse.NormalizedToPlain(0.5f) * 19980.0, 39.96, 1e-3);
    EXPECT_EQ(inverse.GetFirstParameter(), 20.0f);
    EXPECT_EQ(inverse.GetSecondParameter(), 20000.0f);

    const LinearPotardMapping linear;
    // A curve built without parameters still answers both getters, with 1 and 0.5.
    EXPECT_EQ(linear.GetFirstParameter(), 1.0f);
    EXPECT_EQ(linear.GetSecondParameter(), 0.5f);
}

TEST(PotardMapping, InputsOutsideTheDomainAreClamped)
{
    for (const auto& curve : DefaultCurves())
    {
        SCOPED_TRACE(curve.name);
        // Exact equality is intended: an input bounded before the formula runs through the same
        // arithmetic as the bound itself.
        EXPECT_EQ(curve.mapping->NormalizedToPlain(-0.5f), curve.mapping->NormalizedToPlain(0.0f));
        EXPECT_EQ(curve.mapping->NormalizedToPlain(1.5f), curve.mapping->NormalizedToPlain(1.0f));
        // NaN fails every ordered comparison, so a bound made of plain less-than and greater-than
        // tests can let it through. The test demands a number but does not fix which one.
        EXPECT_FALSE(std::isnan(curve.mapping->NormalizedToPlain(std::numeric_limits<float>::quiet_NaN())));
        // A value above the range must be bounded before inversion too. For InvPolynomial the
        // inverse is 1 - sqrt(1 - y), and y = 2 would take the root of -1.
        EXPECT_FALSE(std::isnan(curve.mapping->PlainToNormalized(2.0f)));
    }
}

// These constructors replace a bad parameter silently instead of throwing, unlike
// InversePotardMapping and TablePotardMapping. The getters report the value in use, not the one
// passed in.
TEST(PotardMapping, ParametersOutsideTheirDomainFallBackToTheDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A power of 0 would flatten the curve to a constant, which has no inverse.
    EXPECT_EQ(PolynomialPotardMapping(0.0f).GetFirstParameter(), 2.0f);
    EXPECT_EQ(InvPolynomialPotardMapping(-1.0f).GetFirstParameter(), 2.0f);
    EXPECT_EQ(BipolarPolynomialPotardMapping(nan).GetFirstParameter(), 2.0f);
    EXPECT_EQ(ExponentialPotardMapping(nan).GetFirstParameter(), 3.0f);
    EXPECT_EQ(ExponentialPotardMapping(-2.0f).GetFirstParameter(), -2.0f); // a falling order is valid
    // A centre at 1 leaves the upper half no width to divide by. Both arguments are bad here, and
    // both go back to their defaults, 0.5 and 2.
    EXPECT_EQ(BipolarVariableCenterInvPowPotardMapping(1.0f, 0.0f).GetFirstParameter(), 0.5f);
    EXPECT_EQ(BipolarVariableCenterInvPowPotardMapping(1.0f, 0.0f).GetSecondParameter(), 2.0f);
    EXPECT_EQ(HarmonicMapping(1.0f).GetFirstParameter(), 16.0f);
    // Four harmonics make three steps: 0.4 * 3 = 1.2 rounds to 1, giving 1/3. One harmonic would
    // leave zero steps, hence the fallback to 16 above.
    EXPECT_EQ(HarmonicMapping(4.0f).NormalizedToPlain(0.4f), 1.0f / 3.0f);
    // A break at x = 0 would give the first segment no width. Both coordinates return to 0.5,
    // which makes the curve a straight line.
    EXPECT_EQ(PiecewiseLinearPotardMapping(0.0f, 1.0f).GetFirstParameter(), 0.5f);
    EXPECT_EQ(PiecewiseLinearPotardMapping(0.0f, 1.0f).GetSecondParameter(), 0.5f);
    EXPECT_EQ(SemiToneToFreqMapping(-12.0f).GetFirstParameter(), 120.0f);
}

TEST(PotardMapping, ConstructionErrorsCarryTheirTexts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Messages are compared in full, so a change of wording in the library has to be repeated in
    // these tests.
    const std::string cross = "Inverse Mapping range should not cross 0 value";
    const std::string order = "Max value must be bigger than min value";

    EXPECT_EQ(MessageOf<CException>([] { InversePotardMapping(-1.0f, 1.0f); }), cross);
    EXPECT_EQ(MessageOf<CException>([&] { InversePotardMapping(nan, 1.0f); }), cross);
    // A bound of exactly 0 counts as crossing, because the curve needs the reciprocal of both
    // bounds.
    EXPECT_EQ(MessageOf<CException>([] { InversePotardMapping(0.0f, 1.0f); }), cross);
    EXPECT_EQ(MessageOf<CException>([] { InversePotardMapping(5.0f, 2.0f); }), order);
    // Equal bounds are refused as well, since normalizing divides by the width of the range.
    EXPECT_EQ(MessageOf<CException>([] { InversePotardMapping(-5.0f, -5.0f); }), order);
    // A wholly negative range is valid as long as it rises.
    EXPECT_NO_THROW(InversePotardMapping(-2000.0f, -20.0f));

    EXPECT_EQ(MessageOf<std::invalid_argument>([] { TablePotardMapping({}); }), "TablePotardMapping: empty table.");
    EXPECT_EQ(MessageOf<std::invalid_argument>([] { TablePotardMapping({0.0f, 0.5f, 0.5f}); }),
              "TablePotardMapping: table is not striclty increasing.");
    // NaN compares false with any neighbour. A check that demands next > previous refuses it,
    // while one that looks for next <= previous would let it in.
    EXPECT_EQ(MessageOf<std::invalid_argument>([&] { TablePotardMapping({0.0f, nan}); }),
              "TablePotardMapping: table is not striclty increasing.");
}

TEST(PotardMapping, KindNumberFactoryUsesTheProductNumbers)
{
    EXPECT_EQ(MessageOf<CException>([] { CreatePotardMapping(17, 0.0f, 0.0f); }), "Potard Mapping not found.");

    // The first number is the order. The midpoint equals the golden value for order 3, so the 9
    // has no influence on it.
    const auto exponential = CreatePotardMapping(4, 3.0f, 9.0f);
    ASSERT_EQ(exponential.GetKind(), PotardMappingVariant::kExponential);
    EXPECT_EQ(exponential->GetFirstParameter(), 3.0f);
    EXPECT_NEAR(exponential->NormalizedToPlain(0.5f), 0.182426, 1e-6);

    // These numbers are accepted and yield a linear curve, whereas 17 throws. A caller therefore
    // cannot take a missing exception as proof that it got a special curve.
    for (unsigned kind : {0u, 1u, 2u, 5u, 7u, 14u, 16u})
        EXPECT_EQ(CreatePotardMapping(kind, 2.0f, 0.5f).GetKind(), PotardMappingVariant::kLinear) << kind;
}

TEST(PotardMapping, TextFactoryNamesEveryKind)
{
    // The spelling is part of the contract: matching is case-sensitive, with linear and reverse in
    // lower case and the others capitalized. PotA is a second name for the polynomial curve, and
    // StToFreq differs from its kind's name.
    const std::pair<const char*, PotardMappingVariant::Kind> names[] = {
        {"linear", PotardMappingVariant::kLinear},
        {"reverse", PotardMappingVariant::kReverse},
        {"Polynomial", PotardMappingVariant::kPolynomial},
        {"PotA", PotardMappingVariant::kPolynomial},
        {"InvPolynomial", PotardMappingVariant::kInvPolynomial},
        {"Exponential", PotardMappingVariant::kExponential},
        {"BipolarExp", PotardMappingVariant::kBipolarExp},
        {"BipolarPolynomial", PotardMappingVariant::kBipolarPolynomial},
        {"BipolarVariableCenterInvPow", PotardMappingVariant::kBipolarVariableCenterInvPow},
        {"EnveloppeTime", PotardMappingVariant::kEnveloppeTime},
        {"MixerTime", PotardMappingVariant::kMixerTime},
        {"VuMeter", PotardMappingVariant::kVuMeter},
        {"Harmonic", PotardMappingVariant::kHarmonic},
        {"PiecewiseLinear", PotardMappingVariant::kPiecewiseLinear},
        {"Inverse", PotardMappingVariant::kInverse},
        {"StToFreq", PotardMappingVariant::kSemiToneToFreq},
    };
    for (const auto& [name, kind] : names)
        EXPECT_EQ(CreatePotardMappingFromString(name).GetKind(), kind) << name;
    EXPECT_EQ(CreatePotardMappingFromString("PotA")->GetFirstParameter(), 2.0f);

    EXPECT_EQ(MessageOf<CException>([] { CreatePotardMappingFromString("nope"); }), "Potard Mapping not found nope");
    EXPECT_EQ(MessageOf<CException>([] { CreatePotardMappingFromString("Linear"); }),
              "Potard Mapping not found Linear");
}

// The text factory takes no bounds, so the caller sets them on the holder afterwards.
TEST(PotardMapping, CallerSetsTheRangeOfAnInverseCurve)
{
    auto mapping = CreatePotardMappingFromString("Inverse");
    mapping.SetRange(20.0f, 20000.0f);
    EXPECT_EQ(mapping->GetFirstParameter(), 20.0f);
    EXPECT_EQ(mapping->GetSecondParameter(), 20000.0f);
    EXPECT_NEAR(20.0 + mapping->NormalizedToPlain(0.5f) * 19980.0, 39.96, 1e-3);

    // The refusal must happen before the stored curve is touched, so that a caller who catches the
    // exception still has a working mapping.
    EXPECT_EQ(MessageOf<CException>([&] { mapping.SetRange(-1.0f, 1.0f); }),
              "Inverse Mapping range should not cross 0 value");
    EXPECT_EQ(mapping->GetFirstParameter(), 20.0f) << "a refused range keeps the previous one";

    auto exponential = CreatePotardMappingFromString("Exponential");
    exponential.SetRange(-1.0f, 1.0f); // ignored by every other kind
    EXPECT_NEAR(exponential->NormalizedToPlain(0.5f), 0.182426, 1e-6);
}

TEST(TablePotardMapping, InterpolatesPlainValuesAndInvertsBySearch)
{
    // The values sit at equal distances along 0..1, here at 0, 1/3, 2/3 and 1.
    const TablePotardMapping table({0.0f, 0.5f, 1.0f, 4.0f});
    EXPECT_TRUE(table.GivesPlainValues());
    // The last value is stored twice. That gives position 3, reached at x = 1, a right-hand
    // neighbour to interpolate towards.
    EXPECT_EQ(table.GetValues(), (std::vector<float>{0.0f, 0.5f, 1.0f, 4.0f, 4.0f}));
    EXPECT_EQ(table.GetFirstParameter(), 0.0f);
    EXPECT_EQ(table.GetSecondParameter(), 4.0f);

    EXPECT_FLOAT_EQ(table.NormalizedToPlain(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(table.NormalizedToPlain(1.0f / 3.0f), 0.5f);
    // 0.5 * 3 = 1.5, halfway between entries 1 and 2, so the result is the mean of 0.5 and 1.
    EXPECT_FLOAT_EQ(table.NormalizedToPlain(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(table.NormalizedToPlain(1.0f), 4.0f);
    EXPECT_FLOAT_EQ(table.PlainToNormalized(0.75f), 0.5f);
    // 2.5 is halfway between entry 2 (1.0) and entry 3 (4.0), so the position is 2.5 of 3.
    EXPECT_FLOAT_EQ(table.PlainToNormalized(2.5f), 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(table.PlainToNormalized(1.0f), 2.0f / 3.0f);
    EXPECT_EQ(table.PlainToNormalized(-3.0f), 0.0f);
    EXPECT_EQ(table.PlainToNormalized(9.0f), 1.0f);

    // One value leaves no interval: the curve is constant, and the inverse settles on 0 instead of
    // dividing by a zero count.
    const TablePotardMapping single({7.0f});
    EXPECT_EQ(single.NormalizedToPlain(0.0f), 7.0f);
    EXPECT_EQ(single.NormalizedToPlain(1.0f), 7.0f);
    EXPECT_EQ(single.PlainToNormalized(7.0f), 0.0f);
}

TEST(PotardMappingVariant, CopyKeepsKindAndParameters)
{
    const PotardMappingVariant source = BipolarVariableCenterInvPowPotardMapping(0.3f, 4.0f);
    // Starts as a different kind so that the assignment has to replace the held type, not just its
    // two parameters.
    PotardMappingVariant copy = InversePotardMapping(1.0f, 5.0f);
    copy = source;
    EXPECT_EQ(copy.GetKind(), PotardMappingVariant::kBipolarVariableCenterInvPow);
    EXPECT_EQ(copy->GetFirstParameter(), 0.3f);
    EXPECT_EQ(copy->GetSecondParameter(), 4.0f);
    EXPECT_EQ(source.GetKind(), PotardMappingVariant::kBipolarVariableCenterInvPow);

    const PotardMappingVariant constructed(source);
    EXPECT_EQ(constructed->NormalizedToPlain(0.2f), source->NormalizedToPlain(0.2f));
}

// A moved-from holder has a defined state, a linear curve, so it can still be queried or assigned.
TEST(PotardMappingVariant, MovedFromHolderIsLinear)
{
    PotardMappingVariant source = ExponentialPotardMapping(5.0f);
    PotardMappingVariant target(std::move(source));
    EXPECT_EQ(target.GetKind(), PotardMappingVariant::kExponential);
    EXPECT_EQ(target->GetFirstParameter(), 5.0f);
    EXPECT_EQ(source.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)

    PotardMappingVariant assigned;
    // An assignment that takes the curve and then resets its source to linear would lose it here.
    target = std::move(target); // self-move keeps the curve
    EXPECT_EQ(target.GetKind(), PotardMappingVariant::kExponential);
    assigned = std::move(target);
    EXPECT_EQ(assigned.GetKind(), PotardMappingVariant::kExponential);
    EXPECT_EQ(target.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)
}

// The holder stores a reference to a table, so the table's owner must keep it alive as long as a
// holder or a copy uses it.
TEST(PotardMappingVariant, TableReferenceIsSharedNotOwned)
{
    auto table = std::make_unique<TablePotardMapping>(std::vector<float>{1.0f, 2.0f, 3.0f});
    {
        // Kept on the heap so the test can destroy it midway while the copy lives on.
        auto holder = std::make_unique<PotardMappingVariant>(LinearPotardMapping());
        *holder = PotardMappingVariant(*table);
        EXPECT_EQ(holder->GetKind(), PotardMappingVariant::kTable);
        // Comparing addresses proves that the table itself was not duplicated; equal values would
        // not show that.
        EXPECT_EQ(holder->GetIf<TablePotardMapping>(), table.get());
        EXPECT_TRUE((*holder)->GivesPlainValues());

        const PotardMappingVariant copy = *holder;
        EXPECT_EQ(copy.GetIf<TablePotardMapping>(), table.get());
        holder->SetRange(-1.0f, 1.0f); // ignored by a reference
        holder.reset();
        EXPECT_FLOAT_EQ(copy->NormalizedToPlain(0.5f), 2.0f);
    }
    // The table outlived every holder and is still intact.
    EXPECT_FLOAT_EQ(table->NormalizedToPlain(1.0f), 3.0f);
}
