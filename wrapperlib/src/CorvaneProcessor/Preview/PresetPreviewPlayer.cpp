// The preset preview player: opening a URL on the message thread, the
// per-block mix on the audio thread and the release of finished sources.

#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"

#include "wrapperlib/src/CorvaneProcessor/Preview/ReadAheadAudioSource.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <thread>

namespace Corvane::WrapperLib
{

// Two source and thread pairs exist: Render plays the current one while OpenUrl fills the pending
// one. Neither thread runs until OpenUrl starts it.
PresetPreviewPlayer::PresetPreviewPlayer()
    : mCurrentThread(std::make_unique<juce::TimeSliceThread>("Streaming Thread")),
      mPendingThread(std::make_unique<juce::TimeSliceThread>("Streaming Temp Thread"))
{
    mGain.reset(kFadeRate, kFadeSeconds);
    mGain.setCurrentAndTargetValue(0.0f);
}

PresetPreviewPlayer::~PresetPreviewPlayer()
{
    // Each source was built on a reference to its thread, so the sources go while both threads
    // still exist.
    mCurrentSource.reset();
    mPendingSource.reset();
    mCurrentThread->stopThread(-1);
    mPendingThread->stopThread(-1);
}

// Resizes the mix buffer and prepares the sources without a lock, so Render must not run
// meanwhile. A negative block size becomes 0, and Render then mixes nothing.
void PresetPreviewPlayer::Prepare(int blockSize, double sampleRate)
{
    blockSize = std::max(blockSize, 0);
    if (blockSize != mBlockSize || mWork.getNumChannels() != ReadAheadAudioSource::kChannels)
        mWork.setSize(ReadAheadAudioSource::kChannels, blockSize);
    mBlockSize = blockSize;
    mSampleRate = sampleRate;
    // Back to the ramp's step count, the gain at its target.
    mGain.reset(kFadeRate, kFadeSeconds);
    if (mCurrentSource != nullptr)
        mCurrentSource->prepareToPlay(mBlockSize, mSampleRate);
    if (mPendingSource != nullptr)
        mPendingSource->prepareToPlay(mBlockSize, mSampleRate);
}

// Returns true when the address changed. Nothing is opened here; OpenUrl reads the stored address
// later.
bool PresetPreviewPlayer::SetUrl(const std::string& url)
{
    if (url == mUrl)
        return false;
    mUrl = url;
    return true;
}

int PresetPreviewPlayer::GetPendingReadAhead() const
{
    // After a swap mPendingSource holds the replaced source, so its frames count for nothing
    // unless a swap is still requested.
    if (mSwapState.load() != kSwapRequested || mPendingSource == nullptr)
        return 0;
    return mPendingSource->GetBufferedFrames();
}

// On return the state is idle and Render no longer touches the pending pair, whether the request
// was withdrawn or Render had already completed it.
void PresetPreviewPlayer::TakeBackPending()
{
    int expected = kSwapRequested;
    while (!mSwapState.compare_exchange_weak(expected, kSwapIdle))
    {
        if (expected == kSwapIdle)
            return;
        // Render is exchanging the sources: a few instructions.
        expected = kSwapRequested;
        std::this_thread::yield();
    }
}

// Connecting can block, so it comes before the pending pair is touched. When play is false or
// opening fails, the sound now playing is faded out.
void PresetPreviewPlayer::OpenUrl(bool play)
{
    if (play)
    {
        int status = -1;
        const juce::URL url(juce::String::fromUTF8(mUrl.c_str()));
        std::unique_ptr<juce::InputStream> stream =
            url.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                      .withConnectionTimeoutMs(kConnectionTimeoutMs)
                                      .withStatusCode(&status));
        if (stream != nullptr)
        {
            // The format deletes the stream when it cannot read it.
            std::unique_ptr<juce::AudioFormatReader> reader(mMp3Format.createReaderFor(stream.release(), true));
            if (reader != nullptr)
            {
                TakeBackPending();
                mPendingThread->startThread();
                mPendingSource.reset();
                mPendingSource =
                    std::make_unique<ReadAheadAudioSource>(std::move(reader), *mPendingThread, kReadAheadFrames);
                mPendingSource->prepareToPlay(mBlockSize, mSampleRate);
                // Stored last: from here Render may take the pending pair, so the source must be
                // complete and prepared.
                mSwapState.store(kSwapRequested);
                return;
            }
            CLOG("web", CLog::kError, "Cannot read audio stream from url ", mUrl, " | Error code: ", status);
        }
    }
    mStopRequested.store(true);
}

void PresetPreviewPlayer::Render(float* const* outputs, int channelCount, int frames)
{
    // A finished source is the timer's until it has released it.
    if (mFinished.load())
        return;

    int expected = kSwapRequested;
    if (mSwapState.compare_exchange_strong(expected, kSwapping))
    {
        // Source and thread move together, as the source keeps reading on its own thread. The
        // replaced pair waits in the pending slot for the timer or the next OpenUrl.
        std::swap(mCurrentSource, mPendingSource);
        std::swap(mCurrentThread, mPendingThread);
        mGain.setTargetValue(1.0f);
        mSwapState.store(kSwapIdle);
    }
    // Taken after the swap, so a stop seen in the same block overrides the fade-in.
    if (mStopRequested.exchange(false))
        mGain.setTargetValue(0.0f);

    if (mCurrentSource != nullptr)
    {
        mPlaying.store(true);
        // One gain step per call, not per sample: a ramp of 10 steps lasts 10 blocks. It advances
        // even without outputs, so a fade-out still ends.
        const float gain = mGain.getNextValue();
        frames = std::min(frames, mWork.getNumSamples());
        if (frames > 0 && outputs != nullptr && channelCount > 0)
        {
            mCurrentSource->getNextAudioBlock(juce::AudioSourceChannelInfo(&mWork, 0, frames));
            const float* left = mWork.getReadPointer(0);
            const float* right = mWork.getReadPointer(1);
            if (channelCount >= 2)
            {
                for (int c = 0; c < 2; ++c)
                {
                    float* out = outputs[c];
                    const float* in = c == 0 ? left : right;
                    if (out != nullptr)
                        for (int i = 0; i < frames; ++i)
                            out[i] += gain * in[i];
                }
            }
            else if (float* out = outputs[0]; out != nullptr)
            {
                // Mono gets the average: left 0.8, right 0.4 and gain 0.5 add 0.3.
                for (int i = 0; i < frames; ++i)
                    out[i] += gain * 0.5f * (left[i] + right[i]);
            }
        }
    }

    // The ramp lands exactly on its target, so comparing with zero is reliable. mPlaying keeps a
    // player that has not started, whose gain is also zero, from reporting a finish.
    if (mPlaying.load() && mGain.getCurrentValue() == 0.0f)
    {
        mPlaying.store(false);
        mFinished.store(true);
    }
}

// Returns whether the timer is still needed.
bool PresetPreviewPlayer::OnPreviewTimer()
{
    // Only the message thread requests swaps, so an idle state stays idle here.
    if (mSwapState.load() == kSwapIdle && mPendingSource != nullptr)
    {
        mPendingThread->stopThread(-1);
        mPendingSource.reset();
    }
    if (!mFinished.load())
        return mSwapState.load() != kSwapIdle || mCurrentSource != nullptr || mPendingSource != nullptr;
    mCurrentThread->stopThread(-1);
    mCurrentSource.reset();
    // Cleared last, since Render stays out while the flag is set and the current pair is being
    // released.
    mFinished.store(false);
    // A sound opened meanwhile still needs the timer.
    return mSwapState.load() != kSwapIdle;
}

} // namespace Corvane::WrapperLib
