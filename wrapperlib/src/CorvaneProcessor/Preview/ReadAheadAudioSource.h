#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib
{

/** Plays a decoded stream at the host's rate without ever waiting for it.
    A time-slice thread decodes ahead, resamples to the prepared output rate
    and fills a single-producer single-consumer ring; getNextAudioBlock (the
    audio thread) copies what is there and zeros the rest, so a slow disk or
    network only starves the output and never blocks it. Two channels out; a
    mono stream feeds both. */
class ReadAheadAudioSource : public juce::AudioSource, private juce::TimeSliceClient
{
public:
    /** Takes the reader; the thread must outlive the source. */
    ReadAheadAudioSource(std::unique_ptr<juce::AudioFormatReader> reader, juce::TimeSliceThread& thread,
                         int ringFrames);
    ~ReadAheadAudioSource() override;

    ReadAheadAudioSource(const ReadAheadAudioSource&) = delete;
    ReadAheadAudioSource& operator=(const ReadAheadAudioSource&) = delete;

    /** Message thread. Sets the output rate the stream is resampled to and
        starts reading ahead. */
    void prepareToPlay(int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override {}
    /** Audio thread: no allocation, no lock. */
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;

    /** Frames decoded and waiting in the ring. */
    int GetBufferedFrames() const { return mFifo.getNumReady(); }
    /** Whether the whole stream has gone into the ring. */
    bool IsStreamExhausted() const { return mExhausted.load(); }

    static constexpr int kChannels = 2;

private:
    int useTimeSlice() override;
    /** Reads the next input frames behind the unconsumed ones; false at the
        end of the stream. */
    bool ReadInput(int frames);

    std::unique_ptr<juce::AudioFormatReader> mReader;
    juce::TimeSliceThread& mThread;
    juce::AbstractFifo mFifo;
    // Plain storage: both threads touch it, and an AudioBuffer would share
    // its "is clear" flag between them.
    std::array<std::vector<float>, kChannels> mRing;
    // Streaming thread only: decoded input not yet resampled, and the output
    // of one slice before it enters the ring.
    juce::AudioBuffer<float> mInput;
    juce::AudioBuffer<float> mResampled;
    int mInputFrames = 0;
    juce::int64 mReadPosition = 0;
    juce::LagrangeInterpolator mInterpolators[kChannels];
    std::atomic<double> mOutputRate{0.0};
    double mRateInUse = 0.0;
    std::atomic<bool> mExhausted{false};
    bool mRegistered = false;
};

} // namespace Corvane::WrapperLib
