// Voice buffers to rows of voices side by side and back, on every vector
// target, for voice ranges and sample counts that do and do not fill whole
// vectors.

#include "engine/dsp/simd/VectorTarget.h"
#include "engine/dsp/simd/VoiceRows.h"
#include "engine/dsp/tests/VectorTargets.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Corvane::Processor;

namespace
{
// Sends known samples from voice buffers into rows with VoicesToRows, then back with RowsToVoices
// and AddRowsToVoices, for each range on each target. The rows written by the first call feed the
// other two, so its errors can show in both counts. Both lane bounds are inclusive, and each
// buffer starts with its own fill value to reveal cells that were not written.
struct Range
{
    int first;
    int last;
    int count;
};

// Gives each voice and sample its own value: voice 3, sample 12 is 3012.25. These values and their
// doubles are exact in float, so the tests can compare with ==.
float Sample(int voice, int i)
{
    return static_cast<float>(voice * 1000 + i) + 0.25f;
}

TEST(VoiceRows, MoveExactlyTheLanesAndSamplesAskedForOnEveryTarget)
{
    // {3, 12, 44} starts and ends inside a group of four lanes, {5, 5, 7} is a single lane, and 41
    // samples leave one over after groups of four.
    const Range ranges[] = {{0, 31, 44}, {0, 31, 1}, {0, 7, 44}, {3, 12, 44}, {8, 23, 41}, {5, 5, 7}, {28, 31, 44},
                            {1, 30, 40}, {0, 3, 4}, {9, 19, 13}};
    ForEachVectorTarget([&] {
        for (const Range& r : ranges)
        {
            SCOPED_TRACE(::testing::Message() << VectorTargetName(ActiveVectorTarget()) << " lanes " << r.first
                                              << ".." << r.last << ", " << r.count << " samples");
            std::vector<std::vector<float>> voices(kVoiceSlots, std::vector<float>(kBlockLength, -1.0f));
            std::array<float*, kVoiceSlots> pointers{};
            for (int v = 0; v < kVoiceSlots; ++v)
            {
                for (int i = 0; i < r.count; ++i)
                    voices[v][i] = Sample(v, i);
                pointers[v] = voices[v].data();
            }
            std::vector<float> rows(kBlockLength * kVoiceSlots, -7.0f);
            VoicesToRows(pointers.data(), r.first, r.last, r.count, rows.data());
            int wrong = 0;
            for (int i = 0; i < kBlockLength; ++i)
                for (int v = 0; v < kVoiceSlots; ++v)
                {
                    const bool moved = v >= r.first && v <= r.last && i < r.count;
                    // Lanes outside the range may be written only within their vector of four.
                    if (moved && rows[i * kVoiceSlots + v] != Sample(v, i))
                        ++wrong;
                    // Past the sample count no lane may change, inside the range or out.
                    if (i >= r.count && rows[i * kVoiceSlots + v] != -7.0f)
                        ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "to rows";

            std::vector<std::vector<float>> back(kVoiceSlots, std::vector<float>(kBlockLength, 2.0f));
            std::array<float*, kVoiceSlots> targets{};
            for (int v = 0; v < kVoiceSlots; ++v)
                targets[v] = back[v].data();
            RowsToVoices(rows.data(), targets.data(), r.first, r.last, r.count);
            // Storing first and adding second tests both: the store must replace the fill of 2,
            // and the add then doubles it, so 3012.25 becomes 6024.5.
            AddRowsToVoices(rows.data(), targets.data(), r.first, r.last, r.count);
            wrong = 0;
            for (int v = r.first; v <= r.last; ++v)
                for (int i = 0; i < kBlockLength; ++i)
                    wrong += back[v][i] != (i < r.count ? 2.0f * Sample(v, i) : 2.0f) ? 1 : 0;
            EXPECT_EQ(wrong, 0) << "back to voices";
        }
    });
}
} // namespace
