// Spectrum: the "spectrum" element's attributes and their checks.
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"
#include "jucecorvanelib/src/widgets/analyser/AnalyserAttributeReader.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Reader = SpectrumAttributeReader;

// n & (n - 1) clears the lowest set bit, so only a single-bit number leaves 0: 16384 & 16383 is 0,
// while 12 & 11 is 8.
bool IsPowerOfTwo(std::uint64_t n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}
} // namespace

// Resolves the stream parameters and the mapping order first because the constructor needs both,
// then hands the remaining attributes to SetSpectrumAttributes. If that throws, the unique_ptr
// destroys the partly configured object.
std::unique_ptr<Spectrum> Spectrum::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // The list of indices wins; the single index is used only when the list is empty and the index
    // is not negative.
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    // One -1 among several ids is enough to reject the whole element.
    if (ids.empty() || std::find(ids.begin(), ids.end(), -1) != ids.end())
        CORVANE_THROW(name + ": Stream parameter ID is mandatory.");

    const Reader read{node, context.GetStyledNode(&node), context};
    const float order = read.Float("alpha-mapping-order", 4.0f);
    if (order == 0.0f)
        CORVANE_THROW(name + ": Exponential mapping can't have 0 order (not defined)");

    auto spectrum = std::make_unique<Spectrum>(name, &builder, ids, order);
    spectrum->SetSpectrumAttributes(node, name, builder, ids.size());
    return spectrum;
}

// Assigns and checks the attributes in turn, throwing at the first bad one, so fields handled
// before a throw keep their new values. Count is the number of streams whose colours are read.
void Spectrum::SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                                     std::size_t count)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const Reader read{node, context.GetStyledNode(&node), context};
    SpectrumAnalysis::Settings& settings = mAnalysis.GetSettings();

    // The larger of the two counts sizes the colour arrays, so the loop below can index them up to
    // count. The resize value fills new entries only: existing colours stay, and added channels
    // start with the first channel's colour.
    const std::size_t channels = std::max(count, mStreamIds.size());
    mColours.resize(channels, mColours.empty() ? juce::Colour(0xFFFFE4C4u) : mColours.front());
    mOutlineColours.resize(channels, mOutlineColours.empty() ? juce::Colour(0xFFFFE4C4u) : mOutlineColours.front());
    if (mAnalysis.GetChannelCount() < channels)
        mAnalysis.SetChannelCount(channels);

    const bool display = read.Flag("display-spectrum", true);
    for (std::size_t c = 0; c < mAnalysis.GetChannelCount(); ++c)
        mAnalysis.GetChannel(c).mDisplay = display;
    for (std::size_t c = 0; c < count; ++c)
    {
        // A single stream reads "spectrum-color"; with two, the names are "spectrum-color-1" and
        // "spectrum-color-2", numbered from 1.
        const std::string suffix = count < 2 ? std::string() : "-" + std::to_string(c + 1);
        read.Colour("spectrum-color" + suffix, mColours[c]);
        read.Colour("spectrum-outline-color" + suffix, mOutlineColours[c]);
    }
    read.Colour("grid-color", mGridColour);
    read.Colour("grid-highlight-color", mGridHighlightColour);
    // Bold lines and amplitude labels take the highlight colour before their own attributes are
    // read, so they follow it unless set themselves. These copies must stay after the highlight
    // colour's look-up.
    mBoldLinesColour = mGridHighlightColour;
    mAmplitudeLabelsColour = mGridHighlightColour;
    read.Colour("bold-lines-highlight-color", mBoldLinesColour);
    read.Colour("amplitude-labels-color", mAmplitudeLabelsColour);

    // The range is tested before the cast because converting a negative or too large double to an
    // unsigned integer is undefined. The upper literal rounds to 2^64 as a double, hence the
    // strict comparison. Out-of-range values and NaN become 0, which the power-of-two check
    // rejects; 1024.7 truncates to 1024 and passes.
    const double window = read.Number("window-size-samples", 16384.0);
    const std::uint64_t windowSize = window >= 0.0 && window < 18446744073709551615.0
                                         ? static_cast<std::uint64_t>(window)
                                         : 0u;
    // 0 and 1 are powers of two but no FFT size.
    if (!IsPowerOfTwo(windowSize))
        CORVANE_THROW(name + ": Parameter window-size-samples must be a power of two.");
    settings.mWindowSize = windowSize;

    mDbAutoScale = read.Flag("db-auto-scale", false);
    if (mDbAutoScale)
    {
        // The automatic range starts inverted, so the first value replaces both ends: after -60
        // alone, minimum and maximum are both -60. GetGridRange also recognises these exact values
        // as "nothing measured yet".
        mMinDb = std::numeric_limits<float>::max();
        mMaxDb = -std::numeric_limits<float>::max();
    }
    else
    {
        mMinDb = read.Float("min-db", -160.0f);
        mMaxDb = read.Float("max-db", 0.0f);
    }
    mExpAlphaMapping = read.Flag("want-exp-alpha-mapping", false);

    const std::string axis = read.Text("frequency-axis", "log");
    if (axis != "log" && axis != "lin")
        CORVANE_THROW(name + ": Parameter frequency-axis has unknown value: " + axis + ". Can only be log or lin");
    settings.mLogAxis = axis == "log";

    // Both default to -1, meaning unset, and only two positive values conflict.
    settings.mOverlapFactor = read.Float("overlap-factor", -1.0f);
    settings.mHopSizeMs = read.Float("hop-size-ms", -1.0f);
    if (settings.mOverlapFactor > 0.0f && settings.mHopSizeMs > 0.0f)
        CORVANE_THROW(name + ": hop-size and overlap-factor are exclusive.");
    // Below 1 the hop would exceed the frame and the overlap turn negative.
    if (settings.mOverlapFactor >= 0.0f && settings.mOverlapFactor < 1.0f)
        CORVANE_THROW(name + ": overlap-factor must be at least 1.");

    mPaddingRatio = read.Float("padding-ratio", 0.0f);

    // The position found here is cast straight to DisplayMode, so the names must stay in the order
    // of the enum's values.
    static const char* const kModes[] = {"curve", "gradient", "plain-curve", "curve-gradient",
                                         "plain-curve-outlined"};
    const std::string mode = read.Text("display-mode", "curve");
    const auto* modeFound = std::find(std::begin(kModes), std::end(kModes), mode);
    if (modeFound == std::end(kModes))
        CORVANE_THROW(name + ": Parameter display-mode has unknown value: " + mode + ".");
    mDisplayMode = static_cast<DisplayMode>(modeFound - std::begin(kModes));

    mFillPrettyAlpha = read.Flag("fill-pretty-alpha", false);
    mFrequencyLabels = read.Flag("display-frequency-labels", true);
    mVerticalLines = read.Flag("display-vertical-lines", true);
    mAmplitudeLabels = read.Flag("display-amplitude-labels", true);
    mFrequencyLabelsOnTop = read.Flag("frequency-labels-on-top", true);
    mFlipCurve = read.Flag("flip-curve", false);
    // At least 1 Hz, which keeps the logarithmic axis away from 0.
    settings.mMinFrequency = std::max(1.0f, read.Float("min-frequency", 1.0f));
    const double interval = read.Number("db-lines-interval", 12.0);
    mClipCurveInBounds = read.Flag("clip-curve-in-bounds", true);
    // Written as a negated comparison so that NaN is refused too. The grid and label loops step by
    // this value and take a remainder with it, so it must not truncate to 0; 2.9 becomes 2.
    if (!(interval >= 1.0))
        CORVANE_THROW(name + ": Parameter db-lines-interval must be at least 1, not "
                      + read.Text("db-lines-interval", "") + ".");
    mDbLinesInterval = XMLUtils::TruncateToInt(interval);
    settings.mMaxFrequency = std::min(22050.0f, read.Float("max-frequency", 22050.0f));
    // Tested after both limits are applied: a minimum of 30000 always fails, since the maximum is
    // at most 22050.
    if (!(settings.mMinFrequency < settings.mMaxFrequency))
        CORVANE_THROW(name + ": min-frequency must be below max-frequency.");
    settings.mTimeAverageMs = read.Float("time-avg-ms", 70.0f);
    // Truncation comes before the lower limit, so 0.5 becomes 0 and then 1 ms.
    mPullPeriodMs = std::max(1, XMLUtils::TruncateToInt(read.Number("pull-period-ms", 10.0)));
    mCurveThickness = read.Float("spectrum-curve-thickness", 4.0f);
    settings.mWindowFollowsSampleRate = read.Flag("window-size-follows-sample-rate", false);
    settings.mTiltAmount = read.Float("tilt-amount", 0.0f);
    settings.mTiltCenterFrequency = read.Float("tilt-center-frequency", 1000.0f);
    // Comes last so that the snapshot carries the colours, range and mode assigned above.
    PublishDrawState();
}

} // namespace Corvane::JuceCorvaneLib
