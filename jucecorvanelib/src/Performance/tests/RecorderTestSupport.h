/*
 * Builds audio and render records whose values all follow from one number, and a recorder with a
 * fixed clock, so that tests can work out each reported figure by hand.
 */
#pragma once

#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include <ctime>
#include <memory>

namespace Corvane::JuceCorvaneLib::Performance::Test
{

inline AudioBlockStatistics AudioRecord(float total, std::uint16_t numSamples = 512, float sampleRate = 48000.0f)
{
    AudioBlockStatistics record;
    record.total = total;
    // A total of 3 gives slot times 6, 9 and 12, so parts of different records cannot pass for
    // one.
    record.slotTime[0] = total * 2.0f;
    record.slotTime[1] = total * 3.0f;
    record.slotTime[2] = total * 4.0f;
    record.numSamples = numSamples;
    record.sampleRate = sampleRate;
    return record;
}

inline RenderFrameStatistics RenderRecord(float base)
{
    RenderFrameStatistics record;
    // A base of 10 gives 10, 11, 12 and so on.
    for (int i = 0; i < RenderFrameStatistics::kFieldCount; ++i)
        record.values[i] = base + static_cast<float>(i);
    return record;
}

/** A recorder nobody samples: the test calls Tick. Fixed local time
    2026-12-19 11:58:07 and no memory counters unless the test sets them. */
inline std::unique_ptr<PerformanceManagerImpl> MakeHandTickedRecorder()
{
    auto recorder = std::make_unique<PerformanceManagerImpl>(nullptr);
    recorder->SetLocalTimeSource([] {
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so month 11 is December.
        local.tm_year = 2026 - 1900;
        local.tm_mon = 11;
        local.tm_mday = 19;
        local.tm_hour = 11;
        local.tm_min = 58;
        local.tm_sec = 7;
        return local;
    });
    recorder->SetMemorySource([](std::pair<std::uint64_t, std::uint64_t>&) { return false; });
    return recorder;
}

} // namespace Corvane::JuceCorvaneLib::Performance::Test
