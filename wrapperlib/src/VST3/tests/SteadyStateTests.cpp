// After warm-up, process neither allocates, locks nor logs on the audio
// thread: the product instrument with trellionEngine, a held note and host
// automation.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Corvane::WrapperLib::Test
{
namespace
{

TEST(ProcessSteadyState, TwoThousandBlocksNeitherAllocateLockNorLog)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    for (int block = 0; block < 100; ++block)
        ASSERT_TRUE(rig.Block());

    Corvane::Test::CapturingLogSink sink;
    const long linesBefore = sink.Count();
    long allocations = -1;
    long locks = -1;
    bool allOk = true;
    float peak = 0.0f;
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int block = 0; block < 2000; ++block)
        {
            allOk = rig.Block() && allOk;
            for (const float sample : rig.Left())
                peak = std::max(peak, std::fabs(sample));
        }
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_TRUE(allOk);
    EXPECT_GT(peak, 0.0f) << "the held note sounds";
    EXPECT_EQ(allocations, 0);
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    EXPECT_EQ(sink.Count() - linesBefore, 0);
    EXPECT_EQ(rig.Controller().getLatencySamples(), 44u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
