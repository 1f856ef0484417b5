#pragma once

// A stream seam for the oscilloscope's tests: streams by address whose
// samples the test pushes, and readers that record each read's size.

#include "jucecorvanelib/src/widgets/meters/IScopeStreams.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A stream whose samples the test pushes. */
struct TestStream
{
    std::deque<float> queued;
    float rate = 44100.0f;
    std::size_t capacity = 8820;
    std::vector<std::size_t> reads;
};

class TestReader : public IScopeStreamReader
{
public:
    explicit TestReader(TestStream& stream) : mStream(stream) {}
    std::size_t Read(float* destination, std::size_t maximum) override
    {
        mStream.reads.push_back(maximum);
        std::size_t n = 0;
        for (; n < maximum && !mStream.queued.empty(); ++n)
        {
            destination[n] = mStream.queued.front();
            mStream.queued.pop_front();
        }
        return n;
    }
    float GetSampleRate() const override { return mStream.rate; }
    std::size_t GetCapacity() const override { return mStream.capacity; }

private:
    TestStream& mStream;
};

class TestStreams : public IScopeStreams
{
public:
    bool IsLive(std::uint64_t address) const override { return streams.count(address) != 0; }
    std::unique_ptr<IScopeStreamReader> OpenReader(std::uint64_t address) override
    {
        const auto found = streams.find(address);
        return found == streams.end() ? nullptr : std::make_unique<TestReader>(found->second);
    }
    std::map<std::uint64_t, TestStream> streams;
};

/** A sine of the amplitude and frequency at 44.1 kHz, from sample start. */
inline void PushSine(TestStream& stream, std::size_t start, std::size_t count, float amplitude, float frequency)
{
    for (std::size_t i = start; i < start + count; ++i)
        stream.queued.push_back(amplitude * std::sin(6.2831853f * frequency * static_cast<float>(i) / 44100.0f));
}

} // namespace Corvane::JuceCorvaneLib::Test
