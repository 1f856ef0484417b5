/*
 * Shows a four-band equaliser as a response curve with one draggable pin per band, driven by
 * normalised parameters. Create reads the XML attributes and parameter ids and builds the view.
 * After that the parameters are the source of truth: UpdateViewFromModel reads them into per-band
 * arrays, derives filter coefficients and rebuilds the curve that Draw paints. The mouse handlers
 * pick a pin, write parameters inside an edit gesture and refresh through that same route. Values,
 * frequencies and pixels are converted by paired functions that must stay inverse to each other,
 * or a pin would not follow the cursor.
 */
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedParamEQ.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Frequencies in Hz between which the frequency parameter is interpolated. The order must stay
// ascending, and the index limit 10 used in the conversions depends on the length of this table.
constexpr std::array<double, 11> kAnchors{20.0,     130.105,   319.81,    661.677,   1204.197,  2018.0,
                                          3242.0581, 5129.896, 8095.8008, 12761.026, 20000.0};
// Linear gain factors, not decibels. The middle entry is 1.0, so a parameter value of 0.5 means 0
// dB; the ends, 0.1 and 10, are −20 and +20 dB.
constexpr std::array<double, 19> kEqGains{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                        2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
constexpr std::array<double, 6> kEqQs{1.0, 2.0, 4.0, 8.0, 16.0, 20.0};

// Places in the id list, indexed by band. Together the four tables use each place from 0 to 13
// once; −1 marks the two shelves, which have no width parameter.
constexpr int kFreqPosition[4] = {0, 3, 7, 11};
constexpr int kGainPosition[4] = {1, 4, 8, 12};
constexpr int kWidthPosition[4] = {-1, 5, 9, -1};
constexpr int kOnPosition[4] = {2, 6, 10, 13};
constexpr float kDefaultFrequency[4] = {0.0f, 0.3f, 0.5f, 0.7f};

// Interpolates linearly over equally spaced entries. For kEqQs, v = 0.5 gives p = 2.5, halfway
// between 4 and 8, so 6.
template <std::size_t N>
double Lookup(const std::array<double, N>& table, double v)
{
    // Returning here for 1 and above also keeps table[i + 1] inside the array below.
    if (v >= 1.0)
        return table[N - 1];
    if (v < 0.0)
        return table[0];
    const double p = v * static_cast<double>(N - 1);
    const auto i = static_cast<std::size_t>(p);
    return table[i] + (p - static_cast<double>(i)) * (table[i + 1] - table[i]);
}

/** The last anchor index at or below f; −1 when none. */
int LastAnchorAtOrBelow(double f)
{
    int index = -1;
    for (std::size_t k = 0; k < kAnchors.size(); ++k)
        if (kAnchors[k] <= f)
            index = static_cast<int>(k);
    return index;
}

/** More grid lines than an editor is pixels wide would only draw over each
    other; the bound keeps the paint loops short. */
constexpr int kMaxEqGridLines = 4096;

int IntAttribute(const XmlAttribute* attribute, const XMLUtils::DoubleConstants& constants, int maximum = INT_MAX)
{
    return attribute != nullptr ? XMLUtils::ReadAttributeInRange<int>(*attribute, constants, INT_MIN, maximum) : 0;
}

/** A bilinear second-order section as b0, b1, b2, a0, a1, a2 for a boost of
    g dB (g ≥ 0) at K = tan(pi f / fs). */
std::array<double, 6> Boost(int kind, double g, double K, double Q)
{
    // At 0 dB V is 1 and numerator and denominator become equal in all three forms, so the section
    // passes the signal unchanged. Q matters to the peak only.
    const double V = std::pow(10.0, g / 20.0);
    const double K2 = K * K;
    const double r2 = std::sqrt(2.0);
    const double rV = std::sqrt(2.0 * V);
    switch (kind)
    {
    // At zero frequency the coefficient sums are 4·V·K2 over 4·K2, so the gain there is exactly V.
    case 0: // low shelf
        return {1.0 + rV * K + V * K2, 2.0 * (V * K2 - 1.0), 1.0 - rV * K + V * K2,
                1.0 + r2 * K + K2,     2.0 * (K2 - 1.0),     1.0 - r2 * K + K2};
    // The mirror case: at half the sample rate the ratio is 4·V over 4, again V.
    case 3: // high shelf
        return {V + rV * K + K2, 2.0 * (K2 - V), V - rV * K + K2, 1.0 + r2 * K + K2, 2.0 * (K2 - 1.0),
                1.0 - r2 * K + K2};
    default: // peak
        return {1.0 + V * K / Q + K2, 2.0 * (K2 - 1.0), 1.0 - V * K / Q + K2,
                1.0 + K / Q + K2,     2.0 * (K2 - 1.0), 1.0 - K / Q + K2};
    }
}
} // namespace

// Looks each optional attribute up with the node's style as a second source; an absent one leaves
// the field as Attributes initialises it. Throws on a combination that the drawing code could not
// use.
DeprecatedParamEQ::Attributes DeprecatedParamEQ::GetParamEQAttribute(const XmlNode& node,
                                                                     DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    const auto find = [&](const std::string& name) { return XMLUtils::FindAttribute(name, &node, style); };
    const auto& constants = context.GetDoubleConstants();
    const std::string title = std::string(XMLUtils::ValueOf(*XMLUtils::FindAttribute("title", &node, nullptr)));
    Attributes a;
    if (const XmlAttribute* colour = find("color"))
        a.colour = ZColour::GetColourFromAttribute(colour, context);
    if (const XmlAttribute* size = find("point-size"))
        a.pointSize = IntAttribute(size, constants);
    const XmlAttribute* minFreq = find("min-freq");
    const XmlAttribute* maxFreq = find("max-freq");
    // The frequency scale needs both ends, so giving just one is an error, while giving neither
    // keeps the defaults.
    if ((minFreq == nullptr) != (maxFreq == nullptr))
        CORVANE_THROW("One of the attributes (freq-min or freq-max) is not defined");
    if (minFreq != nullptr)
    {
        a.minFreq = IntAttribute(minFreq, constants);
        a.maxFreq = IntAttribute(maxFreq, constants);
    }
    if (const XmlAttribute* lines = find("dB-lines"))
        a.dBLines = IntAttribute(lines, constants, kMaxEqGridLines);
    if (const XmlAttribute* lines = find("freq-lines"))
        a.freqLines = IntAttribute(lines, constants, kMaxEqGridLines);
    // Both counts divide the axes: refused rather than drawn as infinities.
    if (a.dBLines < 1)
        CORVANE_THROW("param-eq " + title + ": dB-lines must be at least 1.");
    if (a.freqLines < 1)
        CORVANE_THROW("param-eq " + title + ": freq-lines must be at least 1.");
    // Only the value 1 switches the grid or the glow on; any other number switches it off.
    if (const XmlAttribute* grid = find("draw-grid"))
        a.drawGrid = IntAttribute(grid, constants) == 1;
    if (const XmlAttribute* glow = find("draw-glow"))
        a.drawGlow = IntAttribute(glow, constants) == 1;
    if (const XmlAttribute* image = find("pin-image"))
        a.pinImage = context.ExpandConstants(XMLUtils::ValueOf(*image));
    // The attributes count from 1 and the arrays from 0: "min1" and "max1" belong to band 0.
    // Whether a pair is usable is decided later, in BandFrequency.
    for (std::size_t k = 0; k < 4; ++k)
    {
        if (const XmlAttribute* low = find("min" + std::to_string(k + 1)))
            a.bandMin[k] = IntAttribute(low, constants);
        if (const XmlAttribute* high = find("max" + std::to_string(k + 1)))
            a.bandMax[k] = IntAttribute(high, constants);
    }
    return a;
}

std::unique_ptr<DeprecatedParamEQ> DeprecatedParamEQ::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const Attributes attributes = GetParamEQAttribute(node, context);
    // A single parameter index is accepted as a list of one, which then fails the size check below
    // with the same message as any short list.
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    if (ids.size() < static_cast<std::size_t>(kNbIds))
        CORVANE_THROW("param-eq " + name + ": 14 parameters are needed.");
    auto eq = std::make_unique<DeprecatedParamEQ>(name, attributes, &builder, ids);
    // An image that is named but cannot be found is an error, whereas no name at all selects the
    // drawn circles.
    if (!attributes.pinImage.empty() && !eq->SetImage("pin-image", attributes.pinImage, true))
        CORVANE_THROW("Can't find image " + attributes.pinImage + " for param-eq ");
    DeclarativeUI::ParametersAttributes::RegisterParamTooltip(eq.get(), *eq, context.paramTooltipManager,
                                                              params);
    return eq;
}

// Cuts down to one decimal instead of rounding and drops a zero decimal: 1290 becomes "1.2K", 2000
// becomes "2K" and 250 stays "250".
std::string DeprecatedParamEQ::Label(double v)
{
    double u = v >= 1000.0 ? v / 1000.0 : v;
    u = std::floor(u * 10.0) / 10.0;
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(u == std::floor(u) ? 0 : 1);
    text << u;
    return text.str() + (v >= 1000.0 ? "K" : "");
}

DeprecatedParamEQ::DeprecatedParamEQ(const std::string& name, const Attributes& attributes,
                                     DeclarativeUI::IParameterControllerGenerator* generator,
                                     const std::vector<int>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this), mAttributes(attributes), mIds(ids)
{
    // Checked here as well as in Create, because the constructor is public and RefreshBands below
    // indexes the list without a check.
    if (mIds.size() < static_cast<std::size_t>(kNbIds))
        CORVANE_THROW("param-eq " + name + ": 14 parameters are needed.");
    SetClickOnMouseDown(true);
    if (attributes.drawGrid)
    {
        // The left margin holds the decibel labels and the bottom one the frequency labels. The
        // top and right margins follow the point size, which leaves room for pins at the edge of
        // the plot.
        mLeft = 35;
        mBottom = 14;
        mRight = attributes.pointSize;
        mTop = attributes.pointSize / 2;
    }
    else
    {
        mLeft = 0;
        mBottom = 0;
        mRight = 1;
        mTop = 1;
    }
    mGridColour = attributes.colour.withAlpha(static_cast<juce::uint8>(128));
    RefreshBands();
    // The component has no size yet, so this only clears the paths; the first layout builds the
    // curve.
    RebuildCurve();
}

// An id of −1 marks a parameter that is not connected, and the caller's fallback is used in its
// place.
double DeprecatedParamEQ::ValueAt(int position, double fallback) const
{
    const int id = mIds[static_cast<std::size_t>(position)];
    return id == -1 ? fallback : GetParameterController(id).GetValue();
}

void DeprecatedParamEQ::Write(int position, double value)
{
    const int id = mIds[static_cast<std::size_t>(position)];
    if (id != -1)
        SetParamNormValue(id, value, true);
}

// Opens or closes the edit of all connected parameters of the band, whichever button is used,
// because the button decides only later what is written. Each call with true needs one with false:
// mouseDown and mouseUp form the pair.
void DeprecatedParamEQ::Gesture(int band, bool begin)
{
    for (const int position : {kFreqPosition[band], kGainPosition[band], kWidthPosition[band]})
    {
        const int id = position >= 0 ? mIds[static_cast<std::size_t>(position)] : -1;
        if (id == -1)
            continue;
        IParameterController& controller = GetParameterController(id);
        if (begin)
            controller.BeginEdit();
        else
            controller.EndEdit();
    }
}

void DeprecatedParamEQ::RefreshBands()
{
    for (int k = 0; k < 4; ++k)
    {
        const auto at = static_cast<std::size_t>(k);
        mFrequency[at] = static_cast<float>(ValueAt(kFreqPosition[k], kDefaultFrequency[k]));
        mGain[at] = static_cast<float>(ValueAt(kGainPosition[k], 0.6));
        // Only bands 1 and 2 have a width, stored at 0 and 1, hence the shift by one.
        if (kWidthPosition[k] >= 0)
            mWidth[at - 1] = static_cast<float>(ValueAt(kWidthPosition[k], 0.5));
        // Rounding up makes any value above 0 count as on: 0.3 becomes 1.
        mOn[at] = static_cast<int>(std::ceil(ValueAt(kOnPosition[k], 0.0)));
    }
    for (int k = 0; k < 4; ++k)
        Design(k);
}

// Turns the band's stored parameter values into one normalised filter section, so RefreshBands
// must have read them first.
void DeprecatedParamEQ::Design(int band)
{
    const auto at = static_cast<std::size_t>(band);
    const double f = BandFrequency(band, mFrequency[at]);
    const double K = std::tan(juce::MathConstants<double>::pi * f / kSampleRate);
    const double g = 20.0 * std::log10(Lookup(kEqGains, mGain[at]));
    double Q = 1.0 / std::sqrt(2.0);
    if (band == 1 || band == 2)
    {
        // The table's Q is adjusted to the visible range. r is the number of decades divided by 3:
        // 20 to 20000 Hz gives r = 1 and a factor of 1, while 200 to 20000 Hz gives r = 2/3 and a
        // factor of about 1.26.
        const double r = std::log10(static_cast<double>(mAttributes.maxFreq) / mAttributes.minFreq) / 3.0;
        Q = Lookup(kEqQs, mWidth[at - 1]) * std::pow(2.0, 1.0 - r);
    }
    std::array<double, 6> s = Boost(band, std::abs(g), K, Q);
    if (g < 0.0) // a cut is the exact inverse of the same boost
        s = {s[3], s[4], s[5], s[0], s[1], s[2]};
    // Dividing by a0 makes it 1, so it is not stored. The order is b0, b1, b2, a1, a2, as Level
    // expects.
    mCoefficients[at] = {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[4] / s[3], s[5] / s[3]};
}

// Splits the range 0 to 1 into equal steps between the first anchor above min-freq and the last
// one at or below max-freq, and interpolates within a step. With 20 to 20000 Hz, i is 0 and c is
// 10, so v = 4/9 gives p = 4 and lands on anchor 5, 2018 Hz.
double DeprecatedParamEQ::Frequency(double v) const
{
    // The top value gives max-freq itself, even when that lies between two anchors.
    if (v >= 1.0)
        return mAttributes.maxFreq;
    const int i = LastAnchorAtOrBelow(mAttributes.minFreq);
    const int c = LastAnchorAtOrBelow(mAttributes.maxFreq);
    if (v < 0.0)
        return kAnchors[static_cast<std::size_t>(std::clamp(i + 1, 0, 10))];
    const double p = static_cast<double>(c - i - 1) * v;
    const int j = i + static_cast<int>(p);
    // The clamps keep both indices inside the table when the range starts or ends beyond its
    // anchors.
    const auto lo = static_cast<std::size_t>(std::clamp(j + 1, 0, 10));
    const auto hi = static_cast<std::size_t>(std::clamp(j + 2, 0, 10));
    return kAnchors[lo] + (p - std::trunc(p)) * (kAnchors[hi] - kAnchors[lo]);
}

double DeprecatedParamEQ::BandFrequency(int band, double v) const
{
    const int low = mAttributes.bandMin[static_cast<std::size_t>(band)];
    const int high = mAttributes.bandMax[static_cast<std::size_t>(band)];
    const double f = Frequency(v);
    // Without a usable pair of limits the band covers the common frequency range.
    if (low < 0 || low >= high)
        return f;
    // Squeezes 20 to 20000 Hz linearly into the band's own limits: 10010 Hz is halfway, so limits
    // of 100 and 500 give 300 Hz.
    const double t = std::clamp((f - 20.0) / (20000.0 - 20.0), 0.0, 1.0);
    return (1.0 - t) * low + t * high;
}

// A logarithmic axis: min-freq falls on the left margin, and equal frequency ratios take equal
// widths. With 20 to 20000 Hz each decade takes a third of the plot.
int DeprecatedParamEQ::FrequencyToPixel(double f) const
{
    return static_cast<int>(std::floor(mLeft + PlotWidth() * std::log(f / mAttributes.minFreq) /
                                                   std::log(static_cast<double>(mAttributes.maxFreq) / mAttributes.minFreq)));
}

// The inverse of FrequencyToPixel apart from its rounding. A plot width of at least 1 avoids a
// division by zero in a very small view.
double DeprecatedParamEQ::PixelToFrequency(double x) const
{
    return mAttributes.minFreq *
           std::pow(10.0, std::log10(static_cast<double>(mAttributes.maxFreq) / mAttributes.minFreq) * (x - mLeft) /
                              std::max(PlotWidth(), 1));
}

// Undoes BandFrequency and then Frequency, in that order, to find the parameter value for a mouse
// position. A change to either of them has to be matched here.
double DeprecatedParamEQ::PixelToBandValue(int band, double x) const
{
    double f = PixelToFrequency(std::trunc(x));
    const int low = mAttributes.bandMin[static_cast<std::size_t>(band)];
    const int high = mAttributes.bandMax[static_cast<std::size_t>(band)];
    if (low >= 0 && low < high)
    {
        // Stretches the band's limits back to 20 to 20000 Hz; positions outside the limits stick
        // to the nearer end.
        const double t = std::clamp((f - low) / static_cast<double>(high - low), 0.0, 1.0);
        f = (1.0 - t) * 20.0 + t * 20000.0;
    }
    const int i = LastAnchorAtOrBelow(mAttributes.minFreq);
    const int c = LastAnchorAtOrBelow(mAttributes.maxFreq);
    // Below the first anchor in use there is no step to interpolate in, so the value is 0. The
    // index test comes first to protect the table access.
    if (i + 1 > 10 || f < kAnchors[static_cast<std::size_t>(i + 1)])
        return 0.0;
    int h = i + 1;
    for (int k = i + 1; k <= c; ++k)
        if (kAnchors[static_cast<std::size_t>(k)] <= f)
            h = k;
    // From the last anchor in use upwards the value is 1, which also keeps h + 1 within the range.
    if (h >= c)
        return 1.0;
    const double a = kAnchors[static_cast<std::size_t>(h)];
    const double b = kAnchors[static_cast<std::size_t>(h + 1)];
    // The share of the current step plus the whole steps before it. With 20 to 20000 Hz, 2018 Hz
    // gives h = 5 and (0 + 4) / 9, the value that Frequency turns back into 2018.
    return ((f - a) / (b - a) + (h - i - 1)) / static_cast<double>(c - i - 1);
}

// The combined level in dB at one frequency, found by evaluating each section on the unit circle.
// Magnitudes are multiplied and converted once, which equals adding the decibels of the bands.
double DeprecatedParamEQ::Level(double f) const
{
    const double w = 2.0 * juce::MathConstants<double>::pi * f / kSampleRate;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    double product = 1.0;
    for (std::size_t k = 0; k < 4; ++k)
    {
        // A band that is off counts as a factor of 1; with all four off the curve lies at 0 dB.
        if (mOn[k] == 0)
            continue;
        const auto& c = mCoefficients[k];
        product *= std::abs(c[0] + c[1] * z1 + c[2] * z2) / std::abs(1.0 + c[3] * z1 + c[4] * z2);
    }
    return 20.0 * std::log10(product);
}

float DeprecatedParamEQ::LevelToY(double level) const
{
    const double hp = PlotHeight();
    // Level 0 lies half a plot height above the bottom margin. Levels beyond the gain range, which
    // several bands can reach together, are held at the edge of the plot.
    const double y = (getHeight() - mBottom) - (kGainRange + level) * hp / (2.0 * kGainRange);
    return static_cast<float>(std::clamp(y, static_cast<double>(mTop), mTop + hp));
}

// The height follows the raw gain value, not the resulting level: with a plot height of 200, a
// gain of 0.75 puts the pin 50 pixels below the top margin.
juce::Point<int> DeprecatedParamEQ::PinCentre(int band) const
{
    const auto at = static_cast<std::size_t>(band);
    return {FrequencyToPixel(BandFrequency(band, mFrequency[at])),
            mTop - static_cast<int>((mGain[at] - 1.0f) * static_cast<float>(PlotHeight()))};
}

void DeprecatedParamEQ::RebuildCurve()
{
    mLinePath.clear();
    mFillPath.clear();
    // Without a size there is no pixel to sample, and both paths stay empty.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const float hp2 = static_cast<float>(PlotHeight()) / 2.0f;
    mLinePath.startNewSubPath(static_cast<float>(mLeft), LevelToY(Level(mAttributes.minFreq)));
    // The fill lies between the curve and a horizontal line at half the plot height, and extends
    // to both side edges of the component.
    mFillPath.startNewSubPath(0.0f, hp2);
    std::vector<float> xs, ys;
    const double end = FrequencyToPixel(mAttributes.maxFreq) - 0.5;
    // One sample per pixel column, beginning after the start point and ending before the column of
    // max-freq.
    for (int x = mLeft + 1; x < end; ++x)
    {
        xs.push_back(static_cast<float>(x));
        ys.push_back(LevelToY(Level(PixelToFrequency(x))));
    }
    if (ys.empty())
        return;
    const int n = static_cast<int>(ys.size());
    std::vector<float> smooth(ys.size());
    for (int i = 0; i < n; ++i)
    {
        // A moving average over five samples that narrows towards the ends: the first and last
        // samples stay as they are, their neighbours average three. The window is thus symmetric
        // and never leaves the array.
        const int half = std::min({i, n - 1 - i, 2});
        float sum = 0.0f;
        for (int k = i - half; k <= i + half; ++k)
            sum += ys[static_cast<std::size_t>(k)];
        smooth[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * half + 1);
    }
    mFillPath.lineTo(0.0f, smooth.front());
    for (std::size_t i = 0; i < smooth.size(); ++i)
    {
        mLinePath.lineTo(xs[i], smooth[i]);
        mFillPath.lineTo(xs[i], smooth[i]);
    }
    const float W = static_cast<float>(getWidth());
    mFillPath.lineTo(W, smooth.back());
    mFillPath.lineTo(W, hp2);
    mFillPath.closeSubPath();
}

void DeprecatedParamEQ::UpdateAfterChildrenLoading()
{
    // The height at load time is the reference for stroke widths, pin images and the grab radius.
    mLoadHeight = getHeight();
    const juce::Image pin = GetImage("pin-image");
    mPinImageHeight = pin.isValid() ? pin.getHeight() : 0;
}

void DeprecatedParamEQ::UpdateChildrenBounds()
{
    // The paths are in pixels, so they have to be rebuilt after each change of size.
    SmartComponent::UpdateChildrenBounds();
    UpdateViewFromModel(-1);
}

// The index is ignored and all bands are read again. RefreshBands has to come first, because the
// curve is computed from its coefficients.
void DeprecatedParamEQ::UpdateViewFromModel(int)
{
    RefreshBands();
    RebuildCurve();
    Repaint();
}

// Needs a selected band: mSelected counts from 1, so 0 or less would index before the tables.
void DeprecatedParamEQ::SetBandFromMouse(const juce::MouseEvent& e)
{
    const int band = mSelected - 1;
    const int hp = std::max(PlotHeight(), 1);
    const double frequency = std::clamp(PixelToBandValue(band, e.position.x), 0.0, 1.0);
    if (!e.mods.isRightButtonDown())
    {
        // The inverse of the pin's height: the top margin gives 1, one plot height further down
        // gives 0.
        const double gain = std::clamp(1.0 - (e.position.y - mTop) / hp, 0.0, 1.0);
        Write(kFreqPosition[band], frequency);
        Write(kGainPosition[band], gain);
    }
    else if (kWidthPosition[band] >= 0)
    {
        // The vertical distance since the press is taken off the width at the press: dragging up
        // 50 pixels on a plot height of 200 gives d = −0.25 and turns 0.5 into 0.75. Starting from
        // the stored width keeps repeated events from adding up.
        const double d = std::clamp(juce::roundToInt(e.position.y - e.mouseDownPosition.y) / static_cast<double>(hp),
                                    -1.0, 1.0);
        Write(kWidthPosition[band], std::clamp(mWidthAtPress - d, 0.0, 1.0));
    }
    UpdateViewFromModel(-1);
}

void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& e)
{
    if (IsAllowed())
    {
        const double scale = mLoadHeight > 0 ? static_cast<double>(getHeight()) / mLoadHeight : 1.0;
        // Compared with squared distances below, so no root is needed. A pin image 20 pixels high
        // at its load scale gives 100, a radius of 10 pixels; without an image, a point size of 12
        // gives 36, a radius of 6.
        const double limit = mPinImageHeight > 0
                                 ? static_cast<double>(static_cast<int>(std::pow(mPinImageHeight * 0.5 * scale, 2.0)))
                                 : mAttributes.pointSize * 3.0;
        int best = -1;
        double bestDistance = 0.0;
        for (int k = 0; k < 4; ++k)
        {
            // The same test as in Draw, so only a pin that is shown can be grabbed.
            if (!IsOn(k))
                continue;
            const double cx = FrequencyToPixel(BandFrequency(k, mFrequency[static_cast<std::size_t>(k)]));
            const double cy = mTop + (1.0 - mGain[static_cast<std::size_t>(k)]) * PlotHeight();
            const double distance = std::pow(e.position.x - cx, 2.0) + std::pow(e.position.y - cy, 2.0);
            // On equal distances the lower band wins.
            if (best < 0 || distance < bestDistance)
            {
                best = k;
                bestDistance = distance;
            }
        }
        if (best >= 0 && bestDistance <= limit)
        {
            mSelected = best + 1;
            // The gesture must open before SetBandFromMouse, which already writes parameters at
            // the press, and the width must be stored before it is used there.
            Gesture(best, true);
            if (kWidthPosition[best] >= 0)
                mWidthAtPress = mWidth[static_cast<std::size_t>(best) - 1];
            SetBandFromMouse(e);
        }
    }
    SmartComponent::mouseDown(e);
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& e)
{
    if (IsAllowed() && mSelected > 0)
        SetBandFromMouse(e);
    SmartComponent::mouseDrag(e);
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& e)
{
    // Permission is not asked again here: a gesture that was begun must be ended even if editing
    // has been disallowed meanwhile.
    if (mSelected > 0)
    {
        Gesture(mSelected - 1, false);
        mSelected = -1;
    }
    SmartComponent::mouseUp(e);
}

// Draws lines and labels inside the margins set by the constructor, which sets them wide enough
// for text only when the grid is on.
void DeprecatedParamEQ::DrawGrid(juce::Graphics& g)
{
    const int H = getHeight();
    const int a = mLeft - 2;
    const int c = a / 2;
    const double minF = mAttributes.minFreq;
    const double maxF = mAttributes.maxFreq;
    const int N = mAttributes.freqLines;
    g.setFont(8.0f);
    for (int i = 0; i <= N; ++i)
    {
        // Equal frequency ratios give evenly spaced lines: three divisions of 20 to 20000 Hz fall
        // at 20, 200, 2000 and 20000 Hz.
        const double f = minF * std::pow(maxF / minF, static_cast<double>(i) / N);
        const int t = FrequencyToPixel(f);
        g.setColour(mAttributes.colour);
        // The outermost frequencies get a label but no line, since the frame drawn at the end
        // marks them.
        if (i == 0)
            g.drawText(Label(f) + "Hz", t - c, H - 8, a, 8, juce::Justification::centred, false);
        else if (i < N)
        {
            g.setColour(mGridColour);
            g.drawLine(static_cast<float>(t), static_cast<float>(mTop), static_cast<float>(t),
                       static_cast<float>(H - mBottom));
            g.setColour(mAttributes.colour);
            g.drawText(Label(f), t - 3 - c, H - 8, a, 8, juce::Justification::centred, false);
        }
        else
            g.drawText(Label(maxF), t - c - 12, H - 8, mRight + a, 8, juce::Justification::centred, false);
    }
    const int D = mAttributes.dBLines;
    const double hp = PlotHeight();
    const float right = std::trunc(static_cast<float>(FrequencyToPixel(maxF)) - 0.5f);
    for (int i = -D; i <= D; ++i)
    {
        const double level = static_cast<double>(kGainRange) / D * i;
        const int y = static_cast<int>(std::floor((H - mBottom) - (i * (kGainRange / D) + kGainRange) * (hp / 80.0)));
        // The top and bottom levels likewise leave their line to the frame; the 0 dB line takes
        // the full colour to stand out.
        if (i > -D && i < D)
        {
            g.setColour(i == 0 ? mAttributes.colour : mGridColour);
            g.drawLine(static_cast<float>(mLeft), static_cast<float>(y), right, static_cast<float>(y));
        }
        g.setColour(mAttributes.colour);
        g.drawText(Label(std::abs(level)) + " db", 0, y - 4, mLeft - 4, 8, juce::Justification::centred, false);
    }
    g.setColour(mAttributes.colour);
    g.drawRoundedRectangle(static_cast<float>(mLeft), static_cast<float>(mTop),
                           static_cast<float>(FrequencyToPixel(maxF) - mLeft) - 1.5f, static_cast<float>(hp - 1), 4.0f,
                           2.0f);
}

// Paints from back to front: grid, curve, fill, then the pins, so that they stay visible on top.
void DeprecatedParamEQ::Draw(juce::Graphics& g)
{
    const int H = getHeight();
    if (mAttributes.drawGrid)
        DrawGrid(g);
    const float k = mLoadHeight > 0 ? static_cast<float>(H) / static_cast<float>(mLoadHeight) : 1.0f;
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    // The glow needs the project's own look and feel; with any other one the curve falls back to a
    // plain stroke.
    if (mAttributes.drawGlow && lookAndFeel != nullptr)
        lookAndFeel->DrawGlowingStroke(g, mLinePath, 3.0f * k, 30.0f * k, mAttributes.colour);
    else
    {
        g.setColour(mAttributes.colour);
        g.strokePath(mLinePath, juce::PathStrokeType(3.0f * k, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::butt));
    }
    if (!mFillPath.isEmpty() && !g.getClipBounds().isEmpty())
    {
        const juce::Colour fill = GetForeground().GetInheritedColour();
        const juce::Colour halfAlpha = fill.withAlpha(static_cast<juce::uint8>(fill.getAlpha() / 2));
        // The fill is strongest at a quarter and three quarters of the height and transparent in
        // the middle, so it fades out where boost and cut meet.
        juce::ColourGradient gradient(halfAlpha, 0.0f, 0.25f * static_cast<float>(H), halfAlpha, 0.0f,
                                      0.75f * static_cast<float>(H), false);
        gradient.addColour(0.5, fill.withAlpha(static_cast<juce::uint8>(0)));
        g.setGradientFill(gradient);
        g.fillPath(mFillPath);
    }
    const juce::Image pin = GetImage("pin-image");
    for (int band = 0; band < 4; ++band)
    {
        if (!IsOn(band))
            continue;
        const juce::Point<int> c = PinCentre(band);
        g.setColour(mAttributes.colour);
        // The load height is the divisor below, so the image is used only once it is known.
        if (pin.isValid() && mLoadHeight > 0)
        {
            // The image is drawn as a square that scales with the view: a height of 20 loaded at
            // 200 becomes 30 at 300.
            const int s = mPinImageHeight * H / mLoadHeight;
            g.drawImage(pin, c.x - s / 2, c.y - s / 2, s, s, 0, 0, pin.getWidth(), pin.getHeight());
            continue;
        }
        // The drawn circle keeps its size in pixels when the view is resized, and carries the band
        // number from 1 to 4 below it.
        const int size = mAttributes.pointSize;
        g.fillEllipse(static_cast<float>(c.x - size / 2), static_cast<float>(c.y - size / 2),
                      static_cast<float>(size), static_cast<float>(size));
        g.setFont(8.0f);
        g.drawText(std::to_string(band + 1), c.x - size / 2, c.y + size / 2 + 2, size, 10,
                   juce::Justification::centred, false);
    }
}

} // namespace Corvane::JuceCorvaneLib
