/*
 * A thread started by the constructor renders blocks in a loop until the destructor stops it. Test
 * threads only queue MIDI and parameter values under a mutex, and read progress and loudness
 * through atomics. The host is held by reference, so it must outlive the device.
 */
#include "plugin/tests/RawVst2AudioDevice.h"

#include "testsupport/WaitUntil.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Corvane::Test
{
namespace
{
float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}
} // namespace

RawVst2AudioDevice::RawVst2AudioDevice(RawVst2Host& host) : mHost(host), mThread([this] { Run(); }) {}

RawVst2AudioDevice::~RawVst2AudioDevice()
{
    // The loop sees the flag between blocks, so the join lets a block under way finish before the
    // members go.
    mStop.store(true);
    mThread.join();
}

void RawVst2AudioDevice::Play(std::vector<unsigned char> midi)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mPending.push_back(std::move(midi));
}

void RawVst2AudioDevice::Automate(int index, float value)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mAutomation.emplace_back(index, value);
}

bool RawVst2AudioDevice::Await(int blocks)
{
    const std::int64_t target = mBlocks.load() + blocks;
    return WaitUntil([&] { return mBlocks.load() >= target; }, std::chrono::seconds(60));
}

float RawVst2AudioDevice::NoteLevel()
{
    Await(1);
    TakePeak();
    Play({0x90, 60, 110});
    // 48000 / 256 gives 187 blocks a second, so the note is held for 37 blocks and given 93 to
    // fade.
    Await(kBlocksPerSecond / 5);
    const float level = TakePeak();
    Play({0x80, 60, 0});
    Await(kBlocksPerSecond / 2);
    return level;
}

void RawVst2AudioDevice::Run()
{
    std::vector<float> left;
    std::vector<float> right;
    auto due = std::chrono::steady_clock::now();
    while (!mStop.load())
    {
        std::vector<std::vector<unsigned char>> midi;
        std::vector<std::pair<int, float>> automation;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            // Swapping keeps the lock short: callers can queue more while the block renders, and
            // that goes into the next one.
            midi.swap(mPending);
            automation.swap(mAutomation);
        }
        for (const auto& [index, value] : automation)
            mHost.Effect()->setParameter(mHost.Effect(), index, value);
        mHost.Render(midi, left, right, kBlock);
        const float peak = std::max(Peak(left), Peak(right));
        if (peak > mPeak.load())
            mPeak.store(peak);
        ++mBlocks;
        // 256 frames last 5333 whole microseconds. Adding to the previous deadline, not to the
        // current time, lets a late block be caught up.
        due += std::chrono::microseconds(1000000 * kBlock / 48000);
        std::this_thread::sleep_until(due);
    }
}

} // namespace Corvane::Test
