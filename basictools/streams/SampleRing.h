#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace Corvane::WrapperLib
{

/** A ring of float samples from an engine's feedback stream to the GUI
    widget that shows it. At most capacity − 1 samples are stored.

    Threading: one writer (the audio thread's tear-down) and one reader (a
    GUI widget on the message thread). */
class SampleRing
{
public:
    explicit SampleRing(std::size_t capacity);
    /** Reads the ring empty, then frees the samples. */
    ~SampleRing();

    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    /** Writer: appends up to `count` samples, as many as there is room for;
        returns how many. */
    std::size_t Write(const float* samples, std::size_t count) noexcept;
    /** Reader: copies up to `maximum` of the oldest samples; returns how many. */
    std::size_t Read(float* destination, std::size_t maximum) noexcept;
    /** Writer: room for this many samples. */
    std::size_t FreeRoom() const noexcept;
    std::size_t GetCapacity() const noexcept { return mCapacity; }

private:
    alignas(64) std::atomic<std::size_t> mWriteIndex{0};
    alignas(64) std::atomic<std::size_t> mReadIndex{0};
    alignas(64) std::size_t mCapacity;
    std::unique_ptr<float[]> mSamples;
};

} // namespace Corvane::WrapperLib
