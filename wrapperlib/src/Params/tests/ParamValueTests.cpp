#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParamValueMapping.h"
#include "wrapperlib/src/Params/ValueFormatting.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::MappingTools;

namespace
{
std::vector<std::uint8_t> BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(first, first + length);
}

const void* DataPointer(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    return bytes;
}
} // namespace

TEST(ParamValue, DefaultIsTheFloatZero)
{
    const ParamValue value;
    EXPECT_EQ(value.GetKind(), ParamValue::kFloat);
    EXPECT_EQ(value.GetSize(), 4u);
    EXPECT_EQ(value.GetFloat(), 0.0f);
}

TEST(ParamValue, NullDataIsZeroFilledOnTheHeapAndSmallDataMovesInline)
{
    ParamValue value;
    value.SetData(nullptr, 20);
    EXPECT_EQ(value.GetKind(), ParamValue::kHeapData);
    EXPECT_EQ(value.GetHeapCapacity(), 20u);
    EXPECT_EQ(BytesOf(value), std::vector<std::uint8_t>(20, 0));

    const std::uint8_t twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    value.SetData(twelve, sizeof(twelve));
    EXPECT_EQ(value.GetKind(), ParamValue::kInlineData);
    EXPECT_EQ(value.GetHeapCapacity(), 0u);
    EXPECT_EQ(BytesOf(value), std::vector<std::uint8_t>(twelve, twelve + 12));
}

TEST(ParamValue, HeapBlockIsReusedUpToTwiceTheNeededSize)
{
    ParamValue value;
    value.SetData(nullptr, 64);
    const std::vector<std::uint8_t> thirty(30, 7);
    value.SetData(thirty.data(), thirty.size());
    EXPECT_EQ(value.GetHeapCapacity(), 30u) << "64 is more than twice 30: a new block";
    EXPECT_EQ(BytesOf(value), thirty);

    value.SetData(nullptr, 64);
    const void* block = DataPointer(value);
    const std::vector<std::uint8_t> forty(40, 9);
    value.SetData(forty.data(), forty.size());
    EXPECT_EQ(value.GetHeapCapacity(), 64u);
    EXPECT_EQ(DataPointer(value), block);
    EXPECT_EQ(BytesOf(value), forty);
    EXPECT_EQ(value.GetSize(), 40u);
}

TEST(ParamValue, DataFromItsOwnBytesSurvives)
{
    std::vector<std::uint8_t> bytes(40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    value.SetData(static_cast<const std::uint8_t*>(DataPointer(value)) + 4, 8); // to inline, freeing the source
    EXPECT_EQ(BytesOf(value), std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 12));
}

TEST(ParamValue, CopiesDuplicateAndMovesSteal)
{
    const std::vector<std::uint8_t> bytes(100, 3);
    ParamValue source;
    source.SetData(bytes.data(), bytes.size());

    ParamValue copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_NE(DataPointer(copy), DataPointer(source));

    const void* block = DataPointer(source);
    ParamValue moved(std::move(source));
    EXPECT_EQ(DataPointer(moved), block);
    EXPECT_EQ(source.GetKind(), ParamValue::kFloat); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.GetSize(), 4u);
    EXPECT_EQ(source.GetFloat(), 0.0f);

    ParamValue assigned(0.25f);
    assigned = std::move(moved);
    EXPECT_EQ(BytesOf(assigned), bytes);
    assigned = std::move(assigned);
    EXPECT_EQ(BytesOf(assigned), bytes);
    assigned = ParamValue(0.5f);
    EXPECT_EQ(assigned.GetFloat(), 0.5f);
}

TEST(ParamValue, Equality)
{
    const float zero = 0.0f;
    ParamValue data;
    data.SetData(&zero, sizeof(zero));
    EXPECT_NE(ParamValue(0.0f), data) << "a float never equals data";

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ParamValue(nan), ParamValue(nan));
    EXPECT_EQ(ParamValue(0.0f), ParamValue(-0.0f));
    EXPECT_NE(ParamValue(0.5f), ParamValue(0.25f));

    ParamValue same = data;
    EXPECT_EQ(same, data);
    const float one = 1.0f;
    same.SetData(&one, sizeof(one));
    EXPECT_NE(same, data);
    same.SetData(nullptr, 5);
    EXPECT_NE(same, data) << "sizes differ";
}

TEST(ParamValue, GetFloatOnDataLogsAndGivesZero)
{
    Corvane::Test::CapturingLogSink sink;
    ParamValue data;
    data.SetData(nullptr, 8);
    EXPECT_EQ(data.GetFloat(), 0.0f);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_TRUE(sink.Contains("| internal | error | GetFloat called on a ParamValue containing data."))
        << sink.Lines()[0];
    EXPECT_EQ(data.GetSize(), 8u);
}

TEST(ParamValue, FloatsAndSmallBlocksNeverAllocate)
{
    ParamValue value;
    const std::uint8_t bytes[16] = {};
    Corvane::Test::ScopedCountingThread counting;
    value.SetFloat(0.75f);
    ParamValue copy(value);
    value.SetData(bytes, sizeof(bytes));
    copy = value;
    copy.SetFloat(0.5f);
    EXPECT_EQ(counting.Allocations(), 0);
}

TEST(ParamValue, RefillInPlaceKeepsTheStorageAndCutsToItsCapacity)
{
    struct Case
    {
        std::size_t size;     // the value's data size
        std::size_t capacity; // what the storage offers
    };
    for (const Case c : {Case{3, ParamValue::kInlineCapacity}, Case{40, 40}})
    {
        SCOPED_TRACE(c.size);
        ParamValue value;
        const std::vector<std::uint8_t> initial(c.size, 1);
        value.SetData(initial.data(), initial.size());
        const void* before = DataPointer(value);

        std::size_t capacity = 0;
        std::uint8_t* storage = nullptr;
        long allocations = 0;
        {
            Corvane::Test::ScopedCountingThread counting;
            storage = value.GetDataStorage(capacity);
            if (storage != nullptr)
                std::memset(storage, 9, capacity);
            value.SetDataLength(2);
            allocations = counting.Allocations();
        }
        EXPECT_EQ(allocations, 0);
        ASSERT_EQ(storage, before);
        EXPECT_EQ(capacity, c.capacity);
        EXPECT_EQ(BytesOf(value), std::vector<std::uint8_t>(2, 9));
        value.SetDataLength(capacity + 100);
        EXPECT_EQ(value.GetSize(), capacity) << "never past the storage";
    }

    ParamValue floatValue(0.5f);
    std::size_t capacity = 7;
    EXPECT_EQ(floatValue.GetDataStorage(capacity), nullptr);
    EXPECT_EQ(capacity, 0u);
    floatValue.SetDataLength(2);
    EXPECT_TRUE(floatValue.IsFloat());
    EXPECT_EQ(floatValue.GetSize(), sizeof(float));
}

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

TEST(ValueFormatting, FormatPlainValueModes)
{
    ParamValueMapping mapping;
    mapping.SetPrecisions(1, 3);
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 2), "2.5");
    EXPECT_EQ(mapping.FormatPlainValue(2.513f, 2), "2.513");
    EXPECT_EQ(mapping.FormatPlainValue(2.51f, 2), "2.510") << "only a run of zeros as long as the gap is cut";
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 0), "2.5");
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 1), "2.500");

    mapping.SetPrecisions(0, 2);
    EXPECT_EQ(mapping.FormatPlainValue(7.0f, 2), "7") << "a dangling point is cut";
    mapping.SetPrecisions(3, 1);
    EXPECT_EQ(mapping.FormatPlainValue(2.5f, 2), "2.500") << "display precision not below fine-tune";
    mapping.SetPrecisions(-1, -1);
    EXPECT_EQ(mapping.FormatPlainValue(0.5f, 2), "0.500");
}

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

TEST(ValueFormatting, InterpolateCurvedSegment)
{
    EXPECT_EQ(InterpolateCurvedSegment(1.0f, 2.0f, 1.0f, 6.0f, 17.0f, 5.0f), 4.0f) << "vertical segment";
    EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 0.5f, 0.0f), 4.0f) << "linear";
    for (float x : {0.0f, 0.3f, 1.0f})
    {
        EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, x, 1000.0f), 2.0f);
        EXPECT_EQ(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, x, -1000.0f), 6.0f);
    }
    for (float k : {-4.0f, 4.0f})
    {
        EXPECT_NEAR(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 0.0f, k), 2.0f, 1e-5f);
        EXPECT_NEAR(InterpolateCurvedSegment(0.0f, 2.0f, 1.0f, 6.0f, 1.0f, k), 6.0f, 1e-5f);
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
    EXPECT_EQ(mapping.NormalizedToPlain(nan), 10.0f);
    EXPECT_EQ(mapping.NormalizedToPlain(-3.0f), 10.0f);
    EXPECT_EQ(mapping.NormalizedToPlain(7.0f), 20.0f);
    EXPECT_NEAR(mapping.NormalizedToPlain(0.5f), 12.5f, 1e-5f);

    mapping.SetInverted(true);
    EXPECT_NEAR(mapping.NormalizedToPlain(0.2f), 10.0f + 10.0f * 0.8f * 0.8f, 1e-4f);
    EXPECT_NEAR(mapping.PlainToNormalized(mapping.NormalizedToPlain(0.2f)), 0.2f, 1e-5f);
}

TEST(ParamValueMapping, PlainToNormalizedRangeRules)
{
    // Equal bounds: every plain value maps to the curve's inverse at 0.
    const ParamValueMapping flat(ReversePotardMapping(), 5.0f, 5.0f);
    for (float v : {-100.0f, 5.0f, 100.0f})
        EXPECT_EQ(flat.PlainToNormalized(v), 1.0f);

    // A reversed range clamps to 0..10 and scales by (v − 10) / (−10).
    const ParamValueMapping reversed(LinearPotardMapping(), 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(2.5f), 0.75f);
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(-5.0f), 1.0f);
    EXPECT_FLOAT_EQ(reversed.PlainToNormalized(20.0f), 0.0f);
    EXPECT_FLOAT_EQ(reversed.NormalizedToPlain(0.75f), 2.5f);
}

TEST(ParamValueMapping, TableCurveGivesPlainValuesWithoutTheRange)
{
    const TablePotardMapping table({100.0f, 200.0f, 400.0f});
    ParamValueMapping mapping(table, 0.0f, 1.0f);
    EXPECT_EQ(mapping.GetKind(), PotardMappingVariant::kTable);
    EXPECT_TRUE(mapping.CurveGivesPlainValues());
    EXPECT_FLOAT_EQ(mapping.NormalizedToPlain(0.75f), 300.0f);
    EXPECT_FLOAT_EQ(mapping.PlainToNormalized(300.0f), 0.75f);

    const ParamValueMapping copy(mapping);
    EXPECT_EQ(&copy.GetCurve(), &table) << "a table is referenced, not copied";
    EXPECT_TRUE(copy.CurveGivesPlainValues());
}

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
    EXPECT_EQ(source.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(&source.GetCurve(), &source.GetCurveHolder().Get());

    ParamValueMapping target;
    target = std::move(moved);
    expectSame(target);
    EXPECT_EQ(moved.GetKind(), PotardMappingVariant::kLinear); // NOLINT(bugprone-use-after-move)

    // Kept in a growing vector, every element stays bound to its own curve.
    std::vector<ParamValueMapping> many;
    for (int i = 0; i < 20; ++i)
        many.push_back(original);
    for (const auto& mapping : many)
        expectSame(mapping);
}

TEST(ParamValueMapping, RangeReachesCurvesThatDependOnIt)
{
    ParamValueMapping mapping(CreatePotardMappingFromString("Inverse"));
    mapping.SetRange(20.0f, 20000.0f);
    EXPECT_NEAR(mapping.NormalizedToPlain(0.0f), 20000.0f, 1.0f);
    EXPECT_NEAR(mapping.NormalizedToPlain(1.0f), 20.0f, 1e-2f);
    EXPECT_THROW(mapping.SetRange(-1.0f, 1.0f), CException);
    EXPECT_EQ(mapping.GetMin(), 20.0f) << "a refused range leaves the mapping as it was";
}
