#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

class ReadAheadAudioSource;

/** Plays a preset's MP3 demo, named by URL (a file or an http(s) address),
    into the plug-in's output with a short gain ramp at start and stop.

    Threads: OpenUrl, Prepare, SetUrl and OnPreviewTimer run on the message
    thread, Render on the audio thread, decoding on two streaming threads.
    The message thread builds a pending source and requests a swap; only
    Render exchanges pending and current; only the message thread destroys a
    source, and only one the audio thread has let go of: a pending one while
    no swap is requested, the current one once Render has reported it
    finished (from then on Render leaves it alone until it is gone). */
class PresetPreviewPlayer
{
public:
    static constexpr double kFadeSeconds = 0.0005;
    /** The ramp's step count is counted at this rate: 24 steps, one per block. */
    static constexpr double kFadeRate = 48000.0;
    static constexpr int kReadAheadFrames = 100000;
    static constexpr int kConnectionTimeoutMs = 5000;

    PresetPreviewPlayer();
    ~PresetPreviewPlayer();

    PresetPreviewPlayer(const PresetPreviewPlayer&) = delete;
    PresetPreviewPlayer& operator=(const PresetPreviewPlayer&) = delete;

    /** With the host's maximum block size and sample rate, while the host
        does not process. The preview is resampled to that rate. */
    void Prepare(int blockSize, double sampleRate);

    /** Opens the URL and swaps it in at the next block (play), or fades the
        sound out (no play, or a URL that cannot be opened or decoded). */
    void OpenUrl(bool play);

    /** Adds the preview into the outputs: channels 0 and 1 of a stereo (or
        wider) output, their mean into a mono one. Allocates nothing, never
        waits. */
    void Render(float* const* outputs, int channelCount, int frames);

    /** The preview timer's tick: releases what the audio thread no longer
        uses. False once nothing is left to play or release. */
    bool OnPreviewTimer();

    /** True when the URL differs from the stored one (it is stored then). */
    bool SetUrl(const std::string& url);
    const std::string& GetUrl() const { return mUrl; }
    bool IsPlaying() const { return mPlaying.load(); }

    /** The gain of the last rendered block (audio-thread state). */
    float GetGain() const { return mGain.getCurrentValue(); }
    /** Frames the source waiting to be swapped in has read ahead (message
        thread, before Render takes it; 0 without one). */
    int GetPendingReadAhead() const;
    /** Whether a source is held (message thread, while no swap is requested). */
    bool HasSource() const { return mCurrentSource != nullptr || mPendingSource != nullptr; }

private:
    enum SwapState : int
    {
        kSwapIdle = 0,
        kSwapRequested = 1,
        kSwapping = 2
    };
    /** Makes the pending source the message thread's again: withdraws a
        requested swap or waits for a running one to end. */
    void TakeBackPending();

    std::unique_ptr<juce::TimeSliceThread> mCurrentThread;
    std::unique_ptr<juce::TimeSliceThread> mPendingThread;
    std::unique_ptr<ReadAheadAudioSource> mCurrentSource;
    std::unique_ptr<ReadAheadAudioSource> mPendingSource;
    std::atomic<int> mSwapState{kSwapIdle};
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mFinished{false};
    juce::AudioBuffer<float> mWork;
    juce::MP3AudioFormat mMp3Format;
    std::string mUrl;
    juce::LinearSmoothedValue<float> mGain;
    int mBlockSize = 0;
    double mSampleRate = 0.0;
};

} // namespace Corvane::WrapperLib
