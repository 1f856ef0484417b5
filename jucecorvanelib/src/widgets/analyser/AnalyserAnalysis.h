#pragma once

#include "jucecorvanelib/src/widgets/analyser/AnalyserFFT.h"

#include "basictools/streams/FeedbackStreamReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The spectrum display's analysis, apart from its drawing: channels that
    follow feedback streams, overlapping Hann-windowed frames, an unscaled
    real FFT, band peaks per display point on a log or linear frequency
    axis with tilt, smoothing over time, and the axis' grid lines and labels.

    Threading: the message thread (the display's timer and bounds). */
class SpectrumAnalysis
{
public:
    /** What the display's attributes set; see the display for the defaults. */
    struct Settings
    {
        std::uint64_t mWindowSize = 16384;
        bool mWindowFollowsSampleRate = false;
        float mOverlapFactor = -1.0f; // unset below 0
        float mHopSizeMs = -1.0f;     // unset below 0
        bool mLogAxis = true;
        float mMinFrequency = 1.0f;
        float mMaxFrequency = 22050.0f;
        float mTimeAverageMs = 70.0f;
        float mTiltAmount = 0.0f; // dB per octave
        float mTiltCenterFrequency = 1000.0f;
    };

    static constexpr float kSilentDb = -300.0f;

    struct Channel
    {
        explicit Channel(WrapperLib::FeedbackStreamRegistry& registry) : mReader(registry) {}

        WrapperLib::FeedbackStreamReader mReader;
        std::uint64_t mFill = 0;
        std::vector<float> mFrame;   // 2N, the upper half zero
        std::vector<float> mOverlap; // N - hop, unwindowed
        std::vector<float> mSmoothed;
        std::vector<float> mDb;
        bool mDisplay = true;
        bool mHasData = false;
    };

    explicit SpectrumAnalysis(WrapperLib::FeedbackStreamRegistry& registry =
                                  WrapperLib::FeedbackStreamRegistry::GetInstance());

    Settings& GetSettings() { return mSettings; }
    const Settings& GetSettings() const { return mSettings; }

    void SetChannelCount(std::size_t count);
    std::size_t GetChannelCount() const { return mChannels.size(); }
    Channel& GetChannel(std::size_t c) { return mChannels[c]; }
    const Channel& GetChannel(std::size_t c) const { return mChannels[c]; }
    /** Follows a stream; the address is used only while the registry knows it. */
    void SetStream(std::size_t c, const WrapperLib::FeedbackStream* stream);
    /** Shows or hides a channel; showing a hidden one forgets its smoothing. */
    void DisplayChannel(std::size_t c, bool show);

    /** Sizes the frame, window, hop and FFT for the rate (nothing at 0 or
        less), then the axis. */
    void SetupAnalysis(float sampleRate);
    void ConfigureFrequencyAxis();
    /** M display points; every point buffer reset. */
    void ResizeDisplayPoints(std::size_t points);
    /** Reads what the streams hold and analyses every frame it completes;
        true when a frame was completed. */
    bool PullStreams();
    /** The FFT of the FFT input into channel c's smoothed values. */
    void ComputeSpectrum(std::size_t c);

    /** A frequency's position in display points: 0 at the left end, M - 1
        at the right end. */
    float FrequencyToX(float frequency) const;
    /** The frequency the axis ends on: the maximum frequency, below the
        rate's last usable bin. */
    float GetTopFrequency() const;

    float GetSampleRate() const { return mSampleRate; }
    std::uint64_t GetFFTSize() const { return mSize; }
    std::uint64_t GetHopSize() const { return mHop; }
    float GetAlpha() const { return mAlpha; }
    std::size_t GetPointCount() const { return mPoints; }
    /** The axis has points and ends above where it begins. */
    bool HasAxis() const { return mAxisValid; }
    const std::vector<float>& GetPointFrequencies() const { return mPointFrequencies; }
    const std::vector<float>& GetBandEdges() const { return mBandEdges; }
    const std::vector<float>& GetLineXs() const { return mLineXs; }
    const std::vector<float>& GetLineLabelGaps() const { return mLineLabelGaps; }
    const std::vector<float>& GetLabelXs() const { return mLabelXs; }
    const std::vector<std::string>& GetLabelTexts() const { return mLabelTexts; }

    /** log10 by a third-order polynomial of the mantissa: the axis' and the
        positions' fast form. */
    static float FastLog10(float x);
    /** n values from a to b, each derived from the previous one in single
        precision: a constant step, or a constant ratio (geometric). */
    static void FillSpacedValues(float a, float b, bool geometric, float* out, std::size_t n);

private:
    void AnalyseFrame(Channel& channel);
    void BuildGrid(float bottom, float top);

    WrapperLib::FeedbackStreamRegistry& mRegistry;
    Settings mSettings;
    std::vector<Channel> mChannels;

    float mSampleRate = 0.0f;
    std::uint64_t mSize = 16384;
    std::uint64_t mHop = 16384;
    std::vector<float> mWindow;
    float mNormaliser = 1.0f;
    SpectrumFFT mFFT;
    std::vector<float> mMagnitudes;
    float mBinWidth = 0.0f;
    float mAlpha = 0.0f;

    std::size_t mPoints = 0;
    bool mAxisValid = false;
    std::vector<float> mPointFrequencies;
    std::vector<float> mBandEdges;
    std::vector<float> mBandPeaks;
    std::vector<float> mTiltGains;
    std::vector<float> mLineXs;
    std::vector<float> mLineLabelGaps;
    std::vector<float> mLabelXs;
    std::vector<std::string> mLabelTexts;
};

} // namespace Corvane::JuceCorvaneLib
