/*
 * Runs eight threads that create and look up entries of the one shared InstrumentParamDescArray at
 * the same time, then checks that each id led to a single object. Each thread notes the addresses
 * it was given, and after the join the main thread compares them with the registry's final ones.
 */
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace Corvane;
using namespace Corvane::WrapperLib;

// Plug-in instances initialise on their own threads: one creates the set of
// an instrument while others look instruments up without a lock.
TEST(RegistryThreads, CreatingAndReadingAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // Holds the threads back until all are started, so that their first creations collide.
    std::atomic<bool> start{false};
    // Sized before the threads start and never resized; each thread appends only to its own inner
    // vector, so no lock is needed.
    std::vector<std::vector<const InstrumentParamDesc*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            while (!start.load())
                std::this_thread::yield();
            auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
            for (int round = 0; round < kRounds; ++round)
            {
                // Ids start at 1, and neighbouring threads overlap: round 1 of thread 0 asks for
                // the same id as round 0 of thread 1.
                const std::int32_t id = 1 + (round + t) % InstrumentParamDescArray::kMaxInstrumentId;
                registry.CreateInstrumentDesc(id);
                seen[static_cast<std::size_t>(t)].push_back(&registry.GetInstrumentDesc(id));
                // Reads of other entries while they are being published.
                const std::int32_t other = 1 + (round * 7 + t * 13) % InstrumentParamDescArray::kMaxInstrumentId;
                if (const InstrumentParamDesc* desc = FindInstrumentParamDesc(other))
                {
                    EXPECT_EQ(desc->mVstParamDescriptors.size(), 0u);
                }
                EXPECT_EQ(GetVstParamCount(other), 0u);
            }
        });
    }
    start = true;
    for (auto& thread : threads)
        thread.join();

    // Every thread saw the one set of each id.
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    for (int t = 0; t < kThreads; ++t)
        for (int round = 0; round < kRounds; ++round)
        {
            // Must stay the same formula as in the threads, or addresses of different ids would be
            // compared.
            const std::int32_t id = 1 + (round + t) % InstrumentParamDescArray::kMaxInstrumentId;
            EXPECT_EQ(seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(round)],
                      &registry.GetInstrumentDesc(id));
        }
    // Comes last, because the noted addresses point to entries of this instance.
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
}
