/*
 * Checks the three forms a ParamValue can take, a float, a short block stored inline and a larger
 * block on the heap, and the changes from one to another. Data pointers and the heap capacity tell
 * whether a block was reused, copied or taken over, and a counting scope shows which operations
 * stay free of allocations. The last case fills the storage directly, without going through
 * SetData.
 */
#include "wrapperlib/src/Params/ParamValue.h"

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

namespace
{
// Copies the bytes out, so the result stays valid when the value changes afterwards.
std::vector<std::uint8_t> BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t length = 0;
    value.GetData(bytes, length);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(first, first + length);
}

// The address identifies the block. It may be compared later, but must not be read through once
// the value has been given other data.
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
    // Twelve bytes fit inline, so the heap block of 20 is given up, which the capacity of 0 shows.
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
    // 64 is not more than 2 * 40 = 80, so the block stays and just the size shrinks. In the step
    // before, 2 * 30 = 60 was below 64.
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
    // The source points into the block that this call gives up, so the eight bytes must be copied
    // before it is freed. Bytes 4 to 11 are expected.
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
    // The source falls back to the float zero and no longer refers to the block, which now has a
    // single owner.
    EXPECT_EQ(source.GetKind(), ParamValue::kFloat); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.GetSize(), 4u);
    EXPECT_EQ(source.GetFloat(), 0.0f);

    ParamValue assigned(0.25f);
    assigned = std::move(moved);
    EXPECT_EQ(BytesOf(assigned), bytes);
    // Moving onto itself must not release the block before it is taken over.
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
    // Two rules meet here: a plain float comparison would call NaN unequal to itself, and a
    // comparison of bytes would tell 0.0 from -0.0.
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
    // Counting starts here, after the setup, and covers the rest of the case. Sixteen bytes are a
    // size that still has to fit inline.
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
    // One case per kind of storage: 3 bytes stored inline offer the whole inline capacity, and 40
    // bytes on the heap offer exactly 40.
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
            // A null must not reach memset, so that the assertion below reports it instead of a
            // crash.
            if (storage != nullptr)
                std::memset(storage, 9, capacity);
            // Only the length changes; the two bytes that remain are the ones just written into
            // the storage.
            value.SetDataLength(2);
            // The count is read before the checks, because BytesOf and the expected vectors
            // allocate themselves.
            allocations = counting.Allocations();
        }
        EXPECT_EQ(allocations, 0);
        ASSERT_EQ(storage, before);
        EXPECT_EQ(capacity, c.capacity);
        EXPECT_EQ(BytesOf(value), std::vector<std::uint8_t>(2, 9));
        // A length beyond the storage is cut to its capacity, so a later read stays inside the
        // block.
        value.SetDataLength(capacity + 100);
        EXPECT_EQ(value.GetSize(), capacity) << "never past the storage";
    }

    ParamValue floatValue(0.5f);
    // Starts at 7 so that the reset to 0 can be seen.
    std::size_t capacity = 7;
    EXPECT_EQ(floatValue.GetDataStorage(capacity), nullptr);
    EXPECT_EQ(capacity, 0u);
    // A float has no data length, so the call leaves both kind and size alone.
    floatValue.SetDataLength(2);
    EXPECT_TRUE(floatValue.IsFloat());
    EXPECT_EQ(floatValue.GetSize(), sizeof(float));
}
