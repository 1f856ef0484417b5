// Engine instances are created on several threads at once: the tables every
// process shares (arctangent, band-limited steps) must come out whole once.

#include "engine/dsp/amplifiers/OutputAmp.h"
#include "engine/dsp/oscillators/Oscillator.h"
#include "engine/dsp/tables/BandLimitedStepTable.h"
#include "engine/dsp/tests/TestSources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace Corvane::Processor;
using namespace Corvane::Processor::Test;

TEST(DspConcurrentInit, ModulesInitialiseOnSeveralThreadsAtOnce)
{
    constexpr int kThreads = 6;
    std::atomic<bool> go{false};
    std::atomic<int> failures{0};
    std::vector<float> clipped(kThreads, 0.0f);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            // Threads wait for go so that their Init calls overlap; otherwise the first could
            // finish before the last had started.
            while (!go)
                std::this_thread::yield();
            ModuleConfig config; // no shared tables: each module builds its own
            config.voiceCount = 4;
            auto amp = std::make_unique<OutputAmp>();
            auto oscillator = std::make_unique<Oscillator>();
            if (amp->Init(config) != 0 || oscillator->Init(config, t + 1) != 0)
                ++failures;
            std::vector<float> block(kBlockLength, 100.0f);
            for (int k = 0; k < 4; ++k)
            {
                // Process works in place, so the block is refilled with the high level before
                // every pass.
                std::fill(block.begin(), block.end(), 100.0f);
                amp->Clipper().Process(block.data(), kBlockLength, 0);
            }
            // Each thread writes its own element and the main thread reads after join, so no lock
            // is needed.
            clipped[t] = block.back();
        });
    }
    go = true;
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Equal input through equal tables must give equal output; a thread that had met a half-built
    // table would stand out.
    for (float value : clipped)
        EXPECT_EQ(value, clipped[0]);
    // 30 kHz and 44.1 kHz share one table.
    EXPECT_EQ(BandLimitedStepTable::Select(44100.0f), BandLimitedStepTable::Select(30000.0f));
}
