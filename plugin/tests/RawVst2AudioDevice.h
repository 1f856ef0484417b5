#pragma once

#include "plugin/tests/RawVst2Host.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** A host's audio thread: renders 256-sample blocks of a raw VST2 host's
    effect at the pace of a 48 kHz device, the events asked for at the
    start of the next block, and keeps the loudest sample since it was last
    taken. */
class RawVst2AudioDevice
{
public:
    static constexpr int kBlock = 256;
    static constexpr int kBlocksPerSecond = 48000 / kBlock;

    explicit RawVst2AudioDevice(RawVst2Host& host);
    ~RawVst2AudioDevice();
    RawVst2AudioDevice(const RawVst2AudioDevice&) = delete;
    RawVst2AudioDevice& operator=(const RawVst2AudioDevice&) = delete;

    void Play(std::vector<unsigned char> midi);
    /** A value of the host's automation, set on this thread before the next block. */
    void Automate(int index, float value);
    /** Waits until that many more blocks were rendered; false past a generous bound. */
    bool Await(int blocks);
    float TakePeak() { return mPeak.exchange(0.0f); }
    /** The loudest sample while a note is held for a fifth of a second, then released. */
    float NoteLevel();

private:
    void Run();

    RawVst2Host& mHost;
    std::mutex mMutex;
    std::vector<std::vector<unsigned char>> mPending;
    std::vector<std::pair<int, float>> mAutomation;
    std::atomic<std::int64_t> mBlocks{0};
    std::atomic<float> mPeak{0.0f};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

} // namespace Corvane::Test
