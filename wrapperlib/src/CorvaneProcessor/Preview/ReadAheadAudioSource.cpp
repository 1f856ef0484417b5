// The read-ahead source: decoding and resampling on the streaming thread,
// a lock-free hand-over to the audio thread.

#include "wrapperlib/src/CorvaneProcessor/Preview/ReadAheadAudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::WrapperLib
{

namespace
{
/** Output frames one time slice makes at most. */
constexpr int kSliceFrames = 2048;
/** Decoded input frames kept between slices; enough for a slice at any
    ratio up to 7 (48 kHz down to below 8 kHz). */
constexpr int kInputFrames = 16384;
/** Milliseconds the thread waits while the ring is full or the stream has ended. */
constexpr int kFullWaitMs = 10;
constexpr int kIdleWaitMs = 100;
} // namespace

ReadAheadAudioSource::ReadAheadAudioSource(std::unique_ptr<juce::AudioFormatReader> reader,
                                           juce::TimeSliceThread& thread, int ringFrames)
    : mReader(std::move(reader)),
      mThread(thread),
      // The fifo keeps one slot free to tell full from empty.
      mFifo(ringFrames + 1),
      mInput(kChannels, kInputFrames),
      mResampled(kChannels, kSliceFrames)
{
    for (std::vector<float>& channel : mRing)
        channel.assign(static_cast<std::size_t>(ringFrames + 1), 0.0f);
}

ReadAheadAudioSource::~ReadAheadAudioSource()
{
    // Waits for a running slice to end.
    if (mRegistered)
        mThread.removeTimeSliceClient(this);
}

void ReadAheadAudioSource::prepareToPlay(int /*samplesPerBlockExpected*/, double sampleRate)
{
    mOutputRate.store(sampleRate);
    if (!mRegistered)
    {
        mRegistered = true;
        mThread.addTimeSliceClient(this);
    }
}

void ReadAheadAudioSource::getNextAudioBlock(const juce::AudioSourceChannelInfo& info)
{
    juce::AudioBuffer<float>& out = *info.buffer;
    const int frames = std::min(info.numSamples, mFifo.getNumReady());
    const int copied = std::min(out.getNumChannels(), kChannels);
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    mFifo.prepareToRead(frames, start1, size1, start2, size2);
    for (int c = 0; c < copied; ++c)
    {
        float* dest = out.getWritePointer(c, info.startSample);
        const float* ring = mRing[static_cast<std::size_t>(c)].data();
        if (size1 > 0)
            juce::FloatVectorOperations::copy(dest, ring + start1, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy(dest + size1, ring + start2, size2);
    }
    mFifo.finishedRead(size1 + size2);

    const int filled = size1 + size2;
    for (int c = 0; c < out.getNumChannels(); ++c)
    {
        if (c >= copied)
            out.clear(c, info.startSample, info.numSamples);
        else if (filled < info.numSamples)
            out.clear(c, info.startSample + filled, info.numSamples - filled);
    }
}

bool ReadAheadAudioSource::ReadInput(int frames)
{
    const juce::int64 left = mReader->lengthInSamples - mReadPosition;
    const int count = static_cast<int>(std::min<juce::int64>(frames, std::max<juce::int64>(left, 0)));
    if (count <= 0)
        return false;
    if (!mReader->read(&mInput, mInputFrames, count, mReadPosition, true, true))
        return false;
    if (mReader->numChannels == 1)
        mInput.copyFrom(1, mInputFrames, mInput, 0, mInputFrames, count);
    mReadPosition += count;
    mInputFrames += count;
    return true;
}

int ReadAheadAudioSource::useTimeSlice()
{
    const double rate = mOutputRate.load();
    if (rate <= 0.0 || mReader->sampleRate <= 0.0 || mExhausted.load())
        return kIdleWaitMs;
    if (rate != mRateInUse)
    {
        mRateInUse = rate;
        for (juce::LagrangeInterpolator& interpolator : mInterpolators)
            interpolator.reset();
    }

    const double ratio = mReader->sampleRate / rate;
    int frames = std::min(kSliceFrames, mFifo.getFreeSpace());
    frames = std::min(frames, static_cast<int>(std::floor((kInputFrames - 2) / ratio)));
    if (frames <= 0)
        return kFullWaitMs;

    // The interpolator consumes at most ceil(frames × ratio) + 1 input frames.
    const int needed = static_cast<int>(std::ceil(frames * ratio)) + 1;
    bool ended = false;
    if (mInputFrames < needed && !ReadInput(needed - mInputFrames))
        ended = true;
    if (mInputFrames < needed)
    {
        // The stream's end: the last frames come out against silence.
        if (mInputFrames == 0)
        {
            mExhausted.store(true);
            return kIdleWaitMs;
        }
        for (int c = 0; c < kChannels; ++c)
            mInput.clear(c, mInputFrames, needed - mInputFrames);
        mInputFrames = needed;
        ended = true;
    }

    int used = 0;
    for (int c = 0; c < kChannels; ++c)
        used = mInterpolators[c].process(ratio, mInput.getReadPointer(c), mResampled.getWritePointer(c), frames);
    used = std::min(used, mInputFrames);
    const int kept = mInputFrames - used;
    for (int c = 0; c < kChannels; ++c)
    {
        float* channel = mInput.getWritePointer(c);
        std::memmove(channel, channel + used, static_cast<std::size_t>(kept) * sizeof(float));
    }
    mInputFrames = kept;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    mFifo.prepareToWrite(frames, start1, size1, start2, size2);
    for (int c = 0; c < kChannels; ++c)
    {
        float* ring = mRing[static_cast<std::size_t>(c)].data();
        const float* resampled = mResampled.getReadPointer(c);
        if (size1 > 0)
            juce::FloatVectorOperations::copy(ring + start1, resampled, size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy(ring + start2, resampled + size1, size2);
    }
    mFifo.finishedWrite(size1 + size2);

    // At the end, or after a read error, the stream is done.
    if (ended)
    {
        mInputFrames = 0;
        mExhausted.store(true);
    }
    return mFifo.getFreeSpace() > 0 ? 0 : kFullWaitMs;
}

} // namespace Corvane::WrapperLib
