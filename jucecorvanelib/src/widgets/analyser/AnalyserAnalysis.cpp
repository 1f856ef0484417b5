/*
 * Turns sample streams into smoothed dB values, one per display point. SetupAnalysis derives the
 * frame size, window and hop from the settings and the sample rate, then has
 * ConfigureFrequencyAxis lay out the points, their bands and the grid. PullStreams gathers samples
 * per channel, and AnalyseFrame passes full frames of displayed channels on to ComputeSpectrum
 * unless they are silent. The channels share the FFT, the window and the scratch buffers and are
 * therefore handled one after another, while each keeps its own frame, overlap and smoothing
 * state.
 */
#include "jucecorvanelib/src/widgets/analyser/AnalyserAnalysis.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kReferenceRate = 44100.0f;

// The floor also holds for tiny magnitudes, so a channel decayed below it
// reads as silent.
float ToDb(float magnitude)
{
    return magnitude > 0.0f ? std::max(SpectrumAnalysis::kSilentDb, 20.0f * std::log10(magnitude))
                            : SpectrumAnalysis::kSilentDb;
}

std::string KiloHertzText(int hertz)
{
    return std::to_string(hertz / 1000) + "kHz";
}
} // namespace

SpectrumAnalysis::SpectrumAnalysis(WrapperLib::FeedbackStreamRegistry& registry) : mRegistry(registry)
{
}

// Approximates the logarithm for positive x from its binary exponent and a cubic in the fraction.
// For 8, frexp gives 0.5 and 4, so m is 0 and the result 3 × 0.30103 = 0.90309. The cubic reaches
// 0.30103 at m = 1, so the pieces join at powers of two.
float SpectrumAnalysis::FastLog10(float x)
{
    int exponent = 0;
    const float fraction = std::frexp(x, &exponent); // x = fraction × 2^exponent, fraction in [0.5, 1)
    const float m = 2.0f * fraction - 1.0f;
    return 0.30103f * static_cast<float>(exponent - 1) + ((0.049381733f * m - 0.18264623f) * m + 0.4342945f) * m;
}

// Writes n values from a to b: 0 to 10 in five linear steps gives 0, 2.5, 5, 7.5, 10, and 10 to
// 1000 in three geometric ones about 10, 100, 1000. Each value builds on the one before, so the
// last meets b only up to rounding. Geometric spacing needs a and b above zero.
void SpectrumAnalysis::FillSpacedValues(float a, float b, bool geometric, float* out, std::size_t n)
{
    if (n == 0)
        return;
    out[0] = a;
    if (n < 2)
        return;
    const float count = static_cast<float>(n - 1);
    if (geometric)
    {
        const float ratio = std::pow(10.0f, (FastLog10(b) - FastLog10(a)) / count);
        for (std::size_t i = 1; i < n; ++i)
            out[i] = out[i - 1] * ratio;
    }
    else
    {
        const float step = (b - a) / count;
        for (std::size_t i = 1; i < n; ++i)
            out[i] = out[i - 1] + step;
    }
}

// Channels that stay keep their gathered samples and smoothing; new ones start silent, with
// buffers sized for the current set-up.
void SpectrumAnalysis::SetChannelCount(std::size_t count)
{
    while (mChannels.size() > count)
        mChannels.pop_back();
    while (mChannels.size() < count)
    {
        mChannels.emplace_back(mRegistry);
        Channel& channel = mChannels.back();
        channel.mFrame.assign(2 * mSize, 0.0f);
        channel.mOverlap.assign(mSize - std::min(mHop, mSize), 0.0f);
        channel.mSmoothed.assign(mPoints, 0.0f);
        channel.mDb.assign(mPoints, kSilentDb);
    }
}

void SpectrumAnalysis::SetStream(std::size_t c, const WrapperLib::FeedbackStream* stream)
{
    if (c < mChannels.size())
        mChannels[c].mReader.SetStream(stream);
}

void SpectrumAnalysis::DisplayChannel(std::size_t c, bool show)
{
    if (c >= mChannels.size())
        return;
    Channel& channel = mChannels[c];
    // A channel shown again starts its smoothing from zero rather than from the values it had when
    // hidden. Showing one that is already shown changes nothing.
    if (show && !channel.mDisplay)
        std::fill(channel.mSmoothed.begin(), channel.mSmoothed.end(), 0.0f);
    channel.mDisplay = show;
}

void SpectrumAnalysis::ResizeDisplayPoints(std::size_t points)
{
    mPoints = points;
    for (Channel& channel : mChannels)
    {
        channel.mDb.assign(points, kSilentDb);
        channel.mSmoothed.assign(points, 0.0f);
    }
}

void SpectrumAnalysis::SetupAnalysis(float sampleRate)
{
    // Written as a negation so that NaN is refused too; the previous set-up then stays in force.
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate))
        return;
    mSampleRate = sampleRate;
    std::uint64_t size = mSettings.mWindowSize;
    if (mSettings.mWindowFollowsSampleRate)
    {
        // The window doubles with each rounded octave above the reference rate, keeping its
        // duration roughly steady: 48000 Hz gives 0 and no change, 96000 Hz gives 1 and twice the
        // size. Lower rates never shrink it.
        const long r = std::lround(std::log2(sampleRate / kReferenceRate));
        if (r > 0)
            size <<= r;
    }
    mSize = size;
    mFFT.ComputeFFTSpec(static_cast<std::size_t>(size));
    for (Channel& channel : mChannels)
        channel.mFrame.resize(2 * size, 0.0f);

    mWindow.resize(size);
    double sum = 0.0;
    const double pi = std::acos(-1.0);
    for (std::uint64_t i = 0; i < size; ++i)
    {
        // A Hann window that is zero at both ends; five samples give 0, 0.5, 1, 0.5, 0. The
        // divisor falls back to 1 so that a size of 1 does not divide by zero.
        mWindow[i] = static_cast<float>(0.5 - 0.5 * std::cos(static_cast<double>(i) * 2.0 * pi /
                                                             static_cast<double>(size > 1 ? size - 1 : 1)));
        sum += mWindow[i];
    }
    // Makes up for the level the window takes away: the five-sample window sums to 2, which gives
    // 2.5.
    mNormaliser = sum > 0.0 ? static_cast<float>(static_cast<double>(size) / sum) : 1.0f;

    // Half a frame unless a setting is zero or more, with the overlap factor going before the hop
    // time. For 4096 samples a factor of 4 gives a hop of 1024 and a factor of 0 a whole frame; 10
    // ms at 48000 Hz gives 480.
    double hop = static_cast<double>(size) / 2.0;
    if (mSettings.mOverlapFactor >= 0.0f)
        hop = mSettings.mOverlapFactor > 0.0f ? static_cast<double>(size) / mSettings.mOverlapFactor
                                              : static_cast<double>(size);
    else if (mSettings.mHopSizeMs >= 0.0f)
        hop = std::min(static_cast<double>(size), mSettings.mHopSizeMs * 0.001 * sampleRate);
    // At least one sample, or the frames never drain; at most a frame.
    mHop = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(hop), 1, std::max<std::uint64_t>(size, 1));
    for (Channel& channel : mChannels)
        channel.mOverlap.resize(size - std::min(mHop, size), 0.0f);
    // Comes last because the axis depends on the frame size, and the smoothing on the hop.
    ConfigureFrequencyAxis();
}

float SpectrumAnalysis::GetTopFrequency() const
{
    // Stays at least one bin below half the sample rate, so the top band edge does not pass the
    // last magnitude. At 32000 Hz and 4096 samples a bin is 7.8125 Hz wide and the limit 15992 Hz.
    const float upper = mSampleRate * 0.5f - std::ceil(mBinWidth);
    return std::min(mSettings.mMaxFrequency, upper);
}

void SpectrumAnalysis::ConfigureFrequencyAxis()
{
    if (!(mSampleRate > 0.0f) || mSize < 2)
        return;
    // The real frame interval when no hop time is given.
    const float interval = mSettings.mHopSizeMs >= 0.0f ? mSettings.mHopSizeMs
                                                        : static_cast<float>(mHop) * 1000.0f / mSampleRate;
    // The share of each new frame in the smoothed value. An average of 100 ms with frames every 10
    // ms gives 1 - exp(-0.22), about 0.2; a time of zero gives 1, which turns smoothing off.
    mAlpha = mSettings.mTimeAverageMs > 0.0f && interval > 0.0f
                 ? 1.0f - std::exp(-2.2f / (mSettings.mTimeAverageMs / interval))
                 : 1.0f;

    const std::size_t m = mPoints;
    mBandPeaks.assign(m, 0.0f);
    mPointFrequencies.assign(m, 0.0f);
    mTiltGains.assign(m, 1.0f);
    mMagnitudes.assign(static_cast<std::size_t>(mSize / 2), 0.0f);
    mBandEdges.assign(m + 1, 0.0f);

    mBinWidth = (mSampleRate * 0.5f) / static_cast<float>(mSize / 2);
    const float upper = mSampleRate * 0.5f - std::ceil(mBinWidth);
    const float top = std::min(mSettings.mMaxFrequency, upper);
    const float bottom = mSettings.mMinFrequency;
    const bool log = mSettings.mLogAxis;
    mLineXs.clear();
    mLineLabelGaps.clear();
    mLabelXs.clear();
    mLabelTexts.clear();
    // An axis that ends where it begins shows nothing.
    mAxisValid = top > bottom && m != 0;
    if (!mAxisValid)
    {
        // Clears the curves of the previous axis, which would otherwise remain in the channels.
        for (Channel& channel : mChannels)
            std::fill(channel.mDb.begin(), channel.mDb.end(), kSilentDb);
        return;
    }
    const float ratio = top / bottom;
    FillSpacedValues(bottom, top, log, mPointFrequencies.data(), m);

    float lo = 0.0f;
    float hi = 0.0f;
    float h = 0.0f;
    float t = 0.0f;
    if (log)
    {
        t = FastLog10(ratio) / static_cast<float>(m) / 2.0f;
        lo = bottom / std::pow(10.0f, t);
        hi = top * std::pow(10.0f, t);
    }
    else
    {
        // Half a step between points, so that each point lies inside its own band: points at 100,
        // 300, 500, 700 and 900 Hz get the edges 0, 200, 400, 600, 800 and 1000.
        h = m > 1 ? (top - bottom) / static_cast<float>(m - 1) / 2.0f : 0.0f;
        lo = bottom - h;
        hi = top + h;
    }
    std::size_t start = 0;
    std::size_t count = m + 1;
    if (lo < 0.0f)
    {
        // A first edge below zero is pinned to 0 and the even spacing begins at the second: with
        // bottom 50 and h 100, lo would be -50, so the edges start 0, 150.
        mBandEdges[0] = 0.0f;
        lo = bottom + h;
        start = 1;
        --count;
    }
    if (hi > upper)
    {
        // The same at the upper end: the last edge is pinned to the limit and the spacing ends
        // half a step below the top point.
        hi = log ? top / std::pow(10.0f, t) : top - h;
        mBandEdges[m] = upper;
        --count;
    }
    FillSpacedValues(lo, hi, log, mBandEdges.data() + start, count);

    if (mSettings.mTiltAmount != 0.0f)
        for (std::size_t j = 0; j < m; ++j)
            mTiltGains[j] = std::pow(10.0f, mSettings.mTiltAmount * 0.05f *
                                                std::log2(mPointFrequencies[j] / mSettings.mTiltCenterFrequency));
    BuildGrid(bottom, top);
}

void SpectrumAnalysis::BuildGrid(float bottom, float top)
{
    const float m = static_cast<float>(mPoints);
    if (!mSettings.mLogAxis)
    {
        // Counts the whole kilohertz on the axis and gives every fifth to the labels: from 20 to
        // 20000 Hz that is 20, split into 4 labels and 16 plain lines.
        const int d = static_cast<int>(std::floor(top / 1000.0f) - std::floor(bottom / 1000.0f));
        const int labels = static_cast<int>(std::floor(static_cast<float>(d) * 0.2f));
        const int lines = d - labels;
        const float scale = m / (top - bottom);
        float f = 1000.0f;
        for (int i = 0; i < lines; ++i)
        {
            mLineXs.push_back((f - bottom) * scale);
            mLineLabelGaps.push_back(0.0f);
            float next = f + 1000.0f;
            // Steps over multiples of 5 kHz, which the label loop places: 4000 is followed by
            // 6000.
            if (std::fmod(next / 1000.0f, 5.0f) < 0.5f)
                next = f + 2000.0f;
            f = next;
        }
        for (int k = 0; k < labels; ++k)
        {
            const int hertz = 5000 * (k + 1);
            mLabelXs.push_back((static_cast<float>(hertz) - bottom) * scale);
            mLabelTexts.push_back(KiloHertzText(hertz));
        }
        return;
    }
    const int lines = static_cast<int>(std::floor((top - 10000.0f) * 0.0001f) -
                                       std::ceil((bottom - 10.0f) * 0.1f)) + 27;
    const float scale = (m - 1.0f) / FastLog10(top / bottom);
    // The small addend puts the first line strictly above the bottom: 20 Hz starts at 30.
    long v = 10 * static_cast<long>(std::ceil(bottom * 0.1f + 0.000001f));
    long decade = 100;
    long step = 10;
    for (int i = 0; i < lines; ++i)
    {
        // Full decades are left to the labels, so the walk goes from 90 to 200 and from 900 to
        // 2000, with the step growing tenfold each time.
        if (v >= decade)
        {
            v = 2 * decade;
            decade *= 10;
            step *= 10;
        }
        mLineXs.push_back(FastLog10(static_cast<float>(v) / bottom) * scale);
        // The leading digit marks the two lines just before a decade label, such as 80 and 90 or
        // 800 and 900.
        const long digit = v / step;
        mLineLabelGaps.push_back(digit == 8 || digit == 9 ? 1.0f : 0.0f);
        v += step;
    }
    for (const int hertz : {100, 1000, 10000})
    {
        mLabelXs.push_back(FastLog10(static_cast<float>(hertz) / bottom) * scale);
        mLabelTexts.push_back(hertz < 1000 ? std::to_string(hertz) + "Hz" : KiloHertzText(hertz));
    }
}

// Maps the bottom to 0 and the top to the last point index. Frequencies outside the axis are
// extrapolated, not clamped, and an empty axis gives 0. On a logarithmic axis from 20 to 20000 Hz,
// 200 Hz lies about a third of the way along.
float SpectrumAnalysis::FrequencyToX(float frequency) const
{
    const float top = GetTopFrequency();
    const float bottom = mSettings.mMinFrequency;
    const float last = static_cast<float>(mPoints) - 1.0f;
    if (!(top > bottom))
        return 0.0f;
    if (mSettings.mLogAxis)
        return FastLog10(frequency / bottom) / FastLog10(top / bottom) * last;
    return (frequency - bottom) / (top - bottom) * last;
}

// Drains each reader, hidden channels included, and reports whether any channel completed a frame.
// With 4096 samples and a hop of 1024 a frame leaves 3072 behind, so every further 1024 samples
// complete another.
bool SpectrumAnalysis::PullStreams()
{
    bool completed = false;
    const std::uint64_t n = mSize;
    // Before a set-up has built a window of the current size there is nothing to analyse with.
    if (n < 2 || mWindow.size() != n)
        return false;
    for (Channel& channel : mChannels)
    {
        std::size_t available = channel.mReader.GetReadable();
        while (available > 0)
        {
            // A frame shrunk by a set-up may already be full.
            const std::uint64_t room = channel.mFill < n ? n - channel.mFill : 0;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(available, room));
            channel.mFill += channel.mReader.Read(channel.mFrame.data() + channel.mFill, take);
            if (channel.mFill >= n)
            {
                AnalyseFrame(channel);
                completed = true;
            }
            // Normally without effect, as the hop has already brought the fill below n; after a
            // shrink it brings a larger fill back inside the frame.
            channel.mFill %= n;
            available = channel.mReader.GetReadable();
        }
    }
    return completed;
}

void SpectrumAnalysis::AnalyseFrame(Channel& channel)
{
    const std::size_t n = static_cast<std::size_t>(mSize);
    const std::size_t keep = n - static_cast<std::size_t>(mHop);
    float* frame = channel.mFrame.data();
    // The tail is saved before the window is applied in place, because the next frame must start
    // from unwindowed samples.
    std::copy(frame + mHop, frame + n, channel.mOverlap.begin());
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
    {
        frame[i] *= mWindow[i];
        sum += frame[i];
    }
    if (channel.mDisplay && channel.mDb.size() == mPoints && channel.mSmoothed.size() == mPoints)
    {
        if (sum != 0.0f)
        {
            std::copy(frame, frame + n, mFFT.GetInput());
            // The index comes from the address, so channel must be an element of mChannels and not
            // a copy.
            ComputeSpectrum(static_cast<std::size_t>(&channel - mChannels.data()));
            channel.mHasData = true;
        }
        else
        {
            bool any = false;
            for (std::size_t j = 0; j < mPoints; ++j)
            {
                // Silence needs no transform: the smoothed values just decay, by a factor of 0.8 a
                // frame when mAlpha is 0.2. Once all points are at the floor, the channel counts
                // as having no data.
                channel.mSmoothed[j] *= 1.0f - mAlpha;
                channel.mDb[j] = ToDb(channel.mSmoothed[j]);
                any = any || channel.mDb[j] > kSilentDb;
            }
            channel.mHasData = any;
        }
    }
    // Puts the raw tail at the front and lowers the fill by the hop, so that new samples continue
    // right after it.
    std::copy(channel.mOverlap.begin(), channel.mOverlap.begin() + static_cast<std::ptrdiff_t>(keep), frame);
    channel.mFill -= mHop;
    std::fill(frame + n, frame + 2 * n, 0.0f);
}

void SpectrumAnalysis::ComputeSpectrum(std::size_t c)
{
    if (c >= mChannels.size() || !mFFT.IsReady() || !mAxisValid || mBandEdges.size() != mPoints + 1)
        return;
    Channel& channel = mChannels[c];
    mFFT.Transform();
    const float* out = mFFT.GetOutput();
    const std::size_t bins = mMagnitudes.size();
    // The output holds real and imaginary parts in turn, so bin k sits at 2k and 2k + 1.
    for (std::size_t k = 0; k < bins; ++k)
        mMagnitudes[k] = std::sqrt(out[2 * k] * out[2 * k] + out[2 * k + 1] * out[2 * k + 1]);
    if (bins < 2)
        return;
    // Interpolates linearly between neighbouring bins. The cap at bins - 2 keeps i + 1 in range,
    // which is why fewer than two bins return above.
    const auto at = [this, bins](float position) {
        const std::size_t i = std::min(static_cast<std::size_t>(position), bins - 2);
        return mMagnitudes[i] + (mMagnitudes[i + 1] - mMagnitudes[i]) * (position - static_cast<float>(i));
    };
    const bool tilt = mSettings.mTiltAmount != 0.0f;
    for (std::size_t j = 0; j < mPoints; ++j)
    {
        const float a = std::max(0.0f, mBandEdges[j] / mBinWidth);
        const float b = std::max(a, mBandEdges[j + 1] / mBinWidth);
        // Takes the highest of both interpolated edges and the whole bins between them. A band
        // from 10.3 to 13.8 also checks bins 11, 12 and 13, so a narrow peak is not missed; one
        // from 1.2 to 1.6 has only its edges.
        float peak = std::max(at(a), at(b));
        const std::size_t last = std::min(static_cast<std::size_t>(b), bins - 1);
        for (std::size_t k = static_cast<std::size_t>(a) + 1; k <= last; ++k)
            peak = std::max(peak, mMagnitudes[k]);
        mBandPeaks[j] = tilt ? peak * mTiltGains[j] : peak;
    }
    // Together with the window's normaliser this scales by 2 divided by the window sum, so with an
    // unscaled transform a sine centred on a bin reads as its amplitude.
    const float gain = mNormaliser / static_cast<float>(mSize / 2);
    for (std::size_t j = 0; j < mPoints; ++j)
    {
        float& smoothed = channel.mSmoothed[j];
        // Smooths the magnitude, not the dB value: with mAlpha 0.2 a jump from 0 to 1 reads 0.2,
        // then 0.36.
        smoothed += mAlpha * (gain * mBandPeaks[j] - smoothed);
        channel.mDb[j] = ToDb(smoothed);
    }
}

} // namespace Corvane::JuceCorvaneLib
