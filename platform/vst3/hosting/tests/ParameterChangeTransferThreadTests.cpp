// One producer thread and one consumer thread on the transfer ring: every
// change arrives once, in order, none torn.

#include "platform/vst3/hosting/ParameterChangeTransfer.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The ring holds 64 changes for 200000 pushes, so its positions wrap many times and the producer
// must retry whenever it is full.
TEST(ParameterChangeTransferThreads, EveryChangeArrivesOnceInOrder)
{
    constexpr ParamID kChanges = 200000;
    ParameterChangeTransfer transfer(64);
    std::thread producer([&transfer] {
        // Value and offset both follow from the id, so a mix of two changes can be recognised: id
        // 65 must carry 32.5 and offset 1.
        for (ParamID i = 0; i < kChanges; ++i)
            while (!transfer.addChange(i, static_cast<double>(i) * 0.5, static_cast<int32>(i % 64)))
                std::this_thread::yield();
    });
    ParamID expected = 0;
    bool torn = false;
    while (expected < kChanges)
    {
        ParamID id = 0;
        ParamValue value = 0.0;
        int32 offset = 0;
        if (!transfer.getNextChange(id, value, offset))
        {
            std::this_thread::yield();
            continue;
        }
        // Comparing the id with a running count catches a lost, repeated or reordered change as
        // well as a mixed one.
        torn = torn || id != expected || value != static_cast<double>(id) * 0.5 || offset != static_cast<int32>(id % 64);
        ++expected;
    }
    producer.join();
    EXPECT_FALSE(torn);
    ParamID id = 0;
    ParamValue value = 0.0;
    int32 offset = 0;
    // With the producer joined, nothing more can arrive, so an empty ring means there was no
    // surplus change.
    EXPECT_FALSE(transfer.getNextChange(id, value, offset));
}

} // namespace
