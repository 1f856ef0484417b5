/*
 * Turns a positional list of up to nineteen parameter ids into the drawn response of five filters,
 * and drags on five points back into parameter writes. A model change runs UpdatePoints, which
 * reads the values, places the points, designs the filters and rebuilds two paths, in that order;
 * Draw then strokes and fills these cached paths over the grid. A drag writes its values and
 * refreshes from the model, so the points show what the parameters hold. Positions without a
 * parameter fall back to fixed defaults.
 */
#include "jucecorvanelib/src/widgets/curves/ParamEQ.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr double kRange = 30.0;
constexpr double kMinFrequency = 12.0;
constexpr double kMaxFrequency = 20000.0;
constexpr double kRatio = 1666.0;  // ⌊20000 / 12⌋
constexpr double kTableMin = 20.0;
constexpr double kTableSpan = 19980.0;
// Both factors tie the drawn response to a 44100 Hz sampling rate. They have to use the same rate,
// or the curve's peaks would move away from their points.
constexpr double kBilinear = 7.123792734561627e-5;  // π / 44100
constexpr double kOmega = 1.4247585730565955e-4;    // 2π / 44100

// Knots of the frequency control, 0.1 apart, so 0.5 reads 2018 Hz. NormalisedForPixel searches
// them and needs them ascending.
constexpr std::array<double, 11> kFrequencies{20.0,     130.105,  319.81,   661.677,  1204.197, 2018.0,
                                              3242.058, 5129.896, 8095.801, 12761.026, 20000.0};
// Linear gain factors, 1/18 apart in the gain value. Entry 9 is 1.0, so 0.5 is exactly 0 dB, which
// mFlat and the double-click reset rely on; the ends give -20 and +20 dB.
constexpr std::array<double, 19> kGains{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                                        2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0};
constexpr std::array<double, 6> kQs{1.0, 2.0, 4.0, 8.0, 16.0, 20.0};

// Positions in the id list, indexed by point. Point 1 has its frequency at 3, gain at 4, Q at 5
// and on switch at 6; the shelves, points 0 and 4, have no Q, marked -1.
constexpr std::array<int, 5> kFrequencyPositions{0, 3, 7, 11, 15};
constexpr std::array<int, 5> kGainPositions{1, 4, 8, 12, 16};
constexpr std::array<int, 5> kOnPositions{2, 6, 10, 14, 17};
constexpr std::array<int, 5> kQPositions{-1, 5, 9, 13, -1};
constexpr std::array<double, 5> kFrequencyDefaults{0.0, 0.5, 0.5, 0.5, 0.7};
constexpr std::array<double, 5> kGainDefaults{0.6, 0.5, 0.5, 0.5, 0.6};

// Reads the table at a fractional index: in kGains, 4.5 gives 0.55. The end tests come before the
// cast, which keeps k + 1 inside the array.
template <std::size_t N>
double Interpolate(const std::array<double, N>& table, double position)
{
    if (position >= static_cast<double>(N - 1))
        return table[N - 1];
    if (position < 0.0)
        return table[0];
    const auto k = static_cast<std::size_t>(position);
    const double t = position - static_cast<double>(k);
    return (1.0 - t) * table[k] + t * table[k + 1];
}

bool IsBand(int p)
{
    return p >= 1 && p <= 3;
}

/** More grid lines than an editor is pixels wide would only draw over each
    other; the bound keeps the paint loops short. */
constexpr int kMaxGridLines = 4096;

int CInt(const XmlNode& node, const XmlNode* style, const char* name, int fallback,
         const XMLUtils::DoubleConstants& constants, int maximum = INT_MAX)
{
    return XMLUtils::GetAttribute<int>(name, &node, style, fallback, constants, maximum);
}
} // namespace

ParamEQAttributes ParamEQ::GetParamEQAttribute(const XmlNode& node, DeclarativeUI::SShared& context)
{
    const XmlNode* style = context.GetStyledNode(&node);
    ParamEQAttributes a;
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("color", &node, style))
        a.colour = ZColour::GetColourFromAttribute(colour, context);
    const auto& constants = context.GetDoubleConstants();
    a.pointSize = CInt(node, style, "point-size", a.pointSize, constants);
    a.dbLines = CInt(node, style, "dB-lines", a.dbLines, constants, kMaxGridLines);
    a.freqLines = CInt(node, style, "freq-lines", a.freqLines, constants, kMaxGridLines);
    a.drawGrid = CInt(node, style, "draw-grid", 1, constants) == 1;
    a.drawGlow = CInt(node, style, "draw-glow", 0, constants) == 1;
    a.invertedQ = CInt(node, style, "inverted-q", 0, constants) == 1;
    a.pinImage = context.ExpandConstants(XMLUtils::GetAttributeOr("pin-image", &node, style, ""));
    return a;
}

ParamEQ::ParamEQ(const std::string& name, const ParamEQAttributes& attributes,
                 DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<int>& ids)
    : SmartComponent(name), IViewControlled(generator, ids, this), mAttributes(attributes), mIds(ids)
{
    // DrawGrids divides by this count, so zero has to be stopped here.
    if (mAttributes.freqLines < 1)
        throw std::runtime_error("mNumGridLines must be greater than 0. ParamEQ.cpp");
    SetClickOnMouseDown(true);
    mSelectionId = IdAt(kSelectionPosition);
    // A mapping of exactly 0 to 1 is not taken as a range in Hz, and such a point keeps the
    // table's own scale. Point 0 then gets 20 to 20000, which maps the table onto itself.
    for (int p = 0; p < kNbPoints; ++p)
    {
        const int id = IdAt(kFrequencyPositions[static_cast<std::size_t>(p)]);
        if (id != -1)
        {
            const auto& mapping = GetParameterController(id).GetMapping();
            if (mapping.GetMin() != 0.0f || mapping.GetMax() != 1.0f)
            {
                mRanges[static_cast<std::size_t>(p)] = std::make_pair(static_cast<double>(mapping.GetMin()),
                                                                      static_cast<double>(mapping.GetMax()));
                continue;
            }
        }
        if (p == 0)
            mRanges[0] = std::make_pair(kTableMin, kMaxFrequency);
    }
    // The points start hidden at a provisional place. They must exist before the
    // UpdateViewFromModel call below, which positions them and sets their visibility.
    for (int p = 0; p < kNbPoints; ++p)
    {
        auto point = std::make_unique<DraggablePoint>("Point " + std::to_string(p), this, p, 100, 100);
        point->setSize(mAttributes.pointSize, mAttributes.pointSize);
        point->SetCenterPosition(100.0f, 100.0f);
        point->look.pointColour = mAttributes.colour;
        addChildComponent(*point);
        mPoints.push_back(std::move(point));
    }
    mGridColour = mAttributes.colour.withAlpha(static_cast<juce::uint8>(51));
    UpdateViewFromModel(-1);
}

ParamEQ::~ParamEQ()
{
    for (const auto& point : mPoints)
        removeChildComponent(point.get());
}

std::unique_ptr<ParamEQ> ParamEQ::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const ParamEQAttributes attributes = GetParamEQAttribute(node, context);
    // The list may stay empty; the widget then shows a 0 dB line with its points hidden, as the on
    // switches default to 0.
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex != -1)
        ids.push_back(params.paramIndex);
    auto eq = std::make_unique<ParamEQ>(name, attributes, &builder, ids);
    if (!attributes.pinImage.empty() && !eq->SetImage("pin-image", attributes.pinImage, true))
        CORVANE_THROW("Can't find image " + attributes.pinImage + " for param-eq ");
    return eq;
}

// Returns -1 past the end of a short list. The position must not be negative, since -1 would pass
// the comparison and index outside the vector; callers filter out the -1 entries of kQPositions
// first.
int ParamEQ::IdAt(int position) const
{
    return position < static_cast<int>(mIds.size()) ? mIds[static_cast<std::size_t>(position)] : -1;
}

double ParamEQ::ValueAt(int position, double fallback) const
{
    const int id = IdAt(position);
    return id == -1 ? fallback : GetParameterController(id).GetValue();
}

void ParamEQ::Write(int position, double value)
{
    const int id = IdAt(position);
    if (id != -1)
        SetParamNormValue(id, value, true);
}

double ParamEQ::TableFrequency(double v)
{
    return Interpolate(kFrequencies, 10.0 * v);
}

double ParamEQ::GainDb(double g)
{
    return 20.0 * std::log10(Interpolate(kGains, 18.0 * g));
}

// With q = 0.2 the table index is 1 and the result 2 * 0.9500717, about 1.9; inverted, the index
// is 4 and the result about 15.2.
double ParamEQ::BandQ(double q) const
{
    return Interpolate(kQs, 5.0 * (mAttributes.invertedQ ? 1.0 - q : q)) * kQScale;
}

// Stretches the table frequency linearly onto the point's range. With 100 to 1100 Hz, the value
// 0.5 reads 2018 Hz, which is 0.1 of the table span, and becomes 200 Hz.
double ParamEQ::PlainFrequency(int p, double v) const
{
    const double f = TableFrequency(v);
    const auto& range = mRanges[static_cast<std::size_t>(p)];
    if (range && range->first >= 0.0 && range->first < range->second)
        return range->first + (range->second - range->first) * std::clamp((f - kTableMin) / kTableSpan, 0.0, 1.0);
    return f;
}

// Logarithmic axis from 12 Hz, floored to a whole column: in a width of 401, 490 Hz lands on
// column 200. The result is not limited to the widget.
double ParamEQ::FrequencyToPixel(double f) const
{
    return std::floor(static_cast<double>(getWidth() - 1) * std::log(f / kMinFrequency) / std::log(kRatio));
}

// Inverse of FrequencyToPixel apart from its floor. The last column gives 12 * 1666 = 19992 Hz.
double ParamEQ::PixelToFrequency(double x) const
{
    const double w = std::max(getWidth() - 1, 1);
    return kMinFrequency * std::pow(10.0, std::log10(kRatio) * x / w);
}

// Undoes PlainFrequency, then the table. With a range of 100 to 1100 Hz, a column at 200 Hz goes
// back to g = 2018, knot 5, hence 0.5. Below the first knot the value is 0.
double ParamEQ::NormalisedForPixel(int p, double x) const
{
    const double f = PixelToFrequency(x);
    const auto& range = mRanges[static_cast<std::size_t>(p)];
    const double g = range && range->first < range->second
                         ? kTableMin + kTableSpan * std::clamp((f - range->first) / (range->second - range->first), 0.0, 1.0)
                         : f;
    int k = -1;
    for (int i = 0; i < 11; ++i)
        if (g >= kFrequencies[static_cast<std::size_t>(i)])
            k = i;
    if (k < 0)
        return 0.0;
    if (k == 10)
        return 1.0;
    const double lo = kFrequencies[static_cast<std::size_t>(k)];
    const double hi = kFrequencies[static_cast<std::size_t>(k + 1)];
    return (k + (g - lo) / (hi - lo)) / 10.0;
}

void ParamEQ::ReadValues()
{
    for (std::size_t p = 0; p < kNbPoints; ++p)
    {
        mFrequency[p] = ValueAt(kFrequencyPositions[p], kFrequencyDefaults[p]);
        mGain[p] = ValueAt(kGainPositions[p], kGainDefaults[p]);
        mOn[p] = ValueAt(kOnPositions[p], 0.0) > 0.0;
        mQ[p] = kQPositions[p] == -1 ? 0.5 : ValueAt(kQPositions[p], 0.5);
    }
}

// Computes second-order coefficients from the values ReadValues has stored, with K prewarped for
// the bilinear transform. They are not divided by a[0], because ResponseDb uses just the ratio of
// the two polynomials.
void ParamEQ::DesignFilters()
{
    const double root2 = std::sqrt(2.0);
    for (std::size_t p = 0; p < kNbPoints; ++p)
    {
        const double K = std::tan(kBilinear * PlainFrequency(static_cast<int>(p), mFrequency[p]));
        const double G = GainDb(mGain[p]);
        const double K2 = K * K;
        Filter& filter = mFilters[p];
        std::array<double, 3> boost;
        std::array<double, 3> plain;
        bool cut = false;
        if (p == 0)
        {
            cut = G <= 0.0;
            const double V = std::pow(10.0, std::abs(G) / 20.0);
            boost = {1 + std::sqrt(2 * V) * K + V * K2, 2 * (V * K2 - 1), 1 - std::sqrt(2 * V) * K + V * K2};
            plain = {1 + root2 * K + K2, 2 * (K2 - 1), 1 - root2 * K + K2};
        }
        else if (p == 4)
        {
            cut = G < 0.0;
            const double V = std::pow(10.0, std::abs(G) / 20.0);
            boost = {V + std::sqrt(2 * V) * K + K2, 2 * (K2 - V), V - std::sqrt(2 * V) * K + K2};
            plain = {1 + root2 * K + K2, 2 * (K2 - 1), 1 - root2 * K + K2};
        }
        else
        {
            cut = G <= 0.0;
            const double V = std::pow(10.0, std::abs(G) / 20.0);
            const double Q = BandQ(mQ[p]);
            boost = {1 + V * K / Q + K2, 2 * (K2 - 1), 1 - V * K / Q + K2};
            plain = {1 + K / Q + K2, 2 * (K2 - 1), 1 - K / Q + K2};
        }
        // V comes from the absolute gain, so boost describes a rise, and a cut swaps numerator and
        // denominator. At -20 dB V is 10 and the low shelf settles at 1/10, the mirror of +20 dB.
        // At 0 dB both arrays are equal and the swap has no effect.
        filter.b = cut ? plain : boost;
        filter.a = cut ? boost : plain;
    }
    // Flat lets RebuildPaths draw 0 dB without evaluating the filters. A shelf that is off still
    // counts here, but ResponseDb leaves it out, so the curve is the same.
    mFlat = true;
    for (std::size_t p = 0; p < kNbPoints; ++p)
        if ((p == 0 || p == 4 || mOn[p]) && mGain[p] != 0.5)
            mFlat = false;
}

// Evaluates the filters on the unit circle at the angle of f. Adding levels in dB equals
// multiplying the gains; with no filter on, the sum is 0.
double ParamEQ::ResponseDb(double f) const
{
    const double w = kOmega * f;
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    double sum = 0.0;
    for (std::size_t p = 0; p < kNbPoints; ++p)
    {
        if (!mOn[p])
            continue;
        const Filter& filter = mFilters[p];
        const std::complex<double> num = filter.b[0] + filter.b[1] * z1 + filter.b[2] * z2;
        const std::complex<double> den = filter.a[0] + filter.a[1] * z1 + filter.a[2] * z2;
        sum += 20.0 * std::log10(std::abs(num) / std::abs(den));
    }
    return sum;
}

// Maps +30 dB to y = 1 and -30 dB to y = height: in a height of 301, 0 dB gives 301 - 30 * 300 /
// 60 = 151. The clamp is needed because several filters of up to +20 dB can add up beyond the
// axis.
double ParamEQ::YOfDb(double d) const
{
    const double u = getHeight() - 1;
    return std::clamp(static_cast<double>(getHeight()) - (kRange + d) * u / (2.0 * kRange), 1.0, 1.0 + u);
}

// Samples the response once per column. mColumns[i] belongs to column i + 1, since column 0 is
// started separately at 12 Hz; in a width of 401 the last sampled column is int(400 - 0.5) = 399.
void ParamEQ::RebuildPaths()
{
    const int last = static_cast<int>(FrequencyToPixel(kMaxFrequency) - 0.5);
    mColumns.clear();
    for (int j = 1; j <= last; ++j)
        mColumns.push_back(static_cast<float>(YOfDb(mFlat ? 0.0 : ResponseDb(PixelToFrequency(j)))));
    const std::size_t n = mColumns.size();
    std::vector<float> smoothed(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        // The averaging window shrinks towards the ends to stay inside the data: the outermost
        // samples stay as they are, their neighbours average up to three, the others up to five.
        const std::size_t r = std::min<std::size_t>({i, n - 1 - i, 2});
        float sum = 0.0f;
        for (std::size_t k = i - r; k <= i + r; ++k)
            sum += mColumns[k];
        smoothed[i] = sum / static_cast<float>(2 * r + 1);
    }
    mCurve.clear();
    mCurve.startNewSubPath(0.0f, static_cast<float>(YOfDb(mFlat ? 0.0 : ResponseDb(kMinFrequency))));
    for (std::size_t i = 0; i < n; ++i)
        mCurve.lineTo(static_cast<float>(i + 1), smoothed[i]);

    const float w = static_cast<float>(getWidth());
    const float half = static_cast<float>(getHeight() - 1) / 2.0f;
    mArea.clear();
    mArea.startNewSubPath(0.0f, half);
    if (n > 0)
    {
        mArea.lineTo(0.0f, smoothed.front());
        for (std::size_t i = 0; i < n; ++i)
            mArea.lineTo(static_cast<float>(i + 1), smoothed[i]);
        mArea.lineTo(w, smoothed.back());
    }
    mArea.lineTo(w, half);
    mArea.closeSubPath();
}

// The order counts: placing and designing use the values just read, and RebuildPaths uses the new
// filters and mFlat.
void ParamEQ::UpdatePoints()
{
    ReadValues();
    const double u = getHeight() - 1;
    for (std::size_t p = 0; p < kNbPoints; ++p)
    {
        const double x = std::trunc(FrequencyToPixel(PlainFrequency(static_cast<int>(p), mFrequency[p])));
        // The row follows the raw gain value, not its dB. In a height of 301, 0.5 gives 151, level
        // with a 0 dB curve, while 1.0 gives 1 although +20 dB lies at 51.
        const double y = 1.0 + std::trunc((1.0 - mGain[p]) * u);
        mPoints[p]->SetCenterPosition(static_cast<float>(x), static_cast<float>(y));
        mPoints[p]->setVisible(mOn[p]);
    }
    DesignFilters();
    RebuildPaths();
}

// Moves the ring to the new point and publishes index * 0.25, so point 4 writes 1.0. Without a
// selection parameter nothing is marked. State is set before the write, so an update it triggers
// meets the new selection.
void ParamEQ::SelectPoint(int index)
{
    if (mSelectionId == -1 || index < 0 || index >= kNbPoints)
        return;
    if (mSelected >= 0 && mSelected != index && GetPoint(mSelected).look.circled)
    {
        GetPoint(mSelected).look.circled = false;
        GetPoint(mSelected).repaint();
    }
    GetPoint(index).look.circled = true;
    GetPoint(index).repaint();
    mSelected = index;
    SetParamNormValue(mSelectionId, index * 0.25, false);
}

void ParamEQ::UpdateViewFromModel(int paramId)
{
    // The selection does not change the curve and skips the rebuild. Testing -1 first keeps a full
    // refresh from matching an absent selection parameter, whose id is also -1.
    if (paramId != -1 && paramId == mSelectionId)
    {
        SelectPoint(GetParameterController(mSelectionId).GetDiscreteIndex());
        return;
    }
    UpdatePoints();
    Repaint();
}

void ParamEQ::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mDesignHeight = getHeight();
}

void ParamEQ::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int side = static_cast<int>(static_cast<float>(mAttributes.pointSize) * GetScale());
    // setSize keeps the top left corner and so shifts the centre; the refresh below centres the
    // points again.
    for (const auto& point : mPoints)
        point->setSize(side, side);
    UpdateViewFromModel(-1);
}

void ParamEQ::OnPointMouseDown(DraggablePoint&, int index, juce::Point<int>, const juce::MouseEvent&)
{
    SelectPoint(index);
    // A right drag measures its whole travel from the press, so it needs the Q held at that
    // moment.
    if (IsBand(index))
        mPressedQ = mQ[static_cast<std::size_t>(index)];
}

void ParamEQ::OnPointDragged(DraggablePoint&, int index, juce::Point<int> position, const juce::MouseEvent& event)
{
    if (index < 0 || index >= kNbPoints)
        return;
    const std::size_t p = static_cast<std::size_t>(index);
    const double u = std::max(getHeight() - 1, 1);
    if (event.mods.isLeftButtonDown())
    {
        Write(kFrequencyPositions[p], std::clamp(NormalisedForPixel(index, position.x), 0.0, 1.0));
        Write(kGainPositions[p], std::clamp(1.0 - (position.y - 1) / u, 0.0, 1.0));
    }
    else if (event.mods.isRightButtonDown() && IsBand(index))
    {
        // Dragging up raises Q: 30 pixels up in a height of 301 is dy = -30 and adds 0.1.
        const int dy = juce::roundToInt(event.position.y - event.mouseDownPosition.y);
        Write(kQPositions[p], std::clamp(mPressedQ - dy / u, 0.0, 1.0));
    }
    UpdateViewFromModel(-1);
}

void ParamEQ::OnPointDoubleClicked(DraggablePoint&, int index, const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown() || index < 0 || index >= kNbPoints)
        return;
    Write(kGainPositions[static_cast<std::size_t>(index)], 0.5);
}

// With m = 2 the values are -15, 0 and 15; the outer lines at -30 and +30 dB are left out.
std::vector<double> ParamEQ::DbGridValues() const
{
    std::vector<double> values;
    const int m = mAttributes.dbLines;
    // No step for 0 lines (and none drawn for negative counts).
    for (int i = -m + 1; m > 0 && i < m; ++i)
        values.push_back(kRange * i / m);
    return values;
}

float ParamEQ::HeightRatio() const
{
    const int h0 = mDesignHeight > 0 ? mDesignHeight : getHeight();
    return h0 > 0 ? static_cast<float>(getHeight()) / static_cast<float>(h0) : 1.0f;
}

void ParamEQ::DrawGrids(juce::Graphics& g, float r) const
{
    const float h = static_cast<float>(getHeight());
    const float u = h - 1.0f;
    const float dashes[] = {5.0f * r, 2.0f * r};
    g.setColour(mGridColour);
    const juce::Font font = GetTextDrawable().GetFont();
    g.setFont(font);
    const int n = mAttributes.freqLines;
    auto label = [](double f) {
        const double v = std::floor(10.0 * (f >= 1000.0 ? f / 1000.0 : f)) / 10.0;
        juce::String text = v != std::floor(v) ? juce::String(v, 1) : juce::String(static_cast<int>(v));
        return f >= 1000.0 ? text + "K" : text;
    };
    for (int i = 0; i <= n; ++i)
    {
        const double f = kMinFrequency * std::pow(kRatio, static_cast<double>(i) / n);
        const float x = static_cast<float>(FrequencyToPixel(f));
        if (i > 0 && i < n)
            g.drawDashedLine(juce::Line<float>(x, 1.0f, x, h), dashes, 2, r);
        // The last grid frequency is 19992 Hz, which label would cut to 19.9K, so its text comes
        // from kMaxFrequency and reads 20K.
        const juce::String text = i == 0 ? label(12.0) + "Hz" : (i == n ? label(kMaxFrequency) : label(f));
        const float tw = static_cast<float>(font.getStringWidthFloat(text));
        const float th = font.getHeight();
        float left = static_cast<float>(static_cast<int>(x - 3.0f - tw / 2.0f));
        int boxWidth = static_cast<int>(tw);
        if (i == 0)
            left = static_cast<float>(static_cast<int>(x - tw / 2.0f));
        else if (i == n)
        {
            left = static_cast<float>(static_cast<int>(x - tw / 2.0f - 12.0f));
            boxWidth = 1 + static_cast<int>(tw);
        }
        g.drawText(text, juce::Rectangle<int>(static_cast<int>(left), static_cast<int>(h - th), boxWidth,
                                              static_cast<int>(th)),
                   juce::Justification::centred, false);
    }
    const float right = static_cast<float>(static_cast<int>(FrequencyToPixel(kMaxFrequency) - 0.5));
    for (double d : DbGridValues())
    {
        // Same mapping as YOfDb; no clamp is needed because the grid values stay within the axis.
        const float y = std::floor(h - static_cast<float>(kRange + d) * u / static_cast<float>(2.0 * kRange));
        if (d == 0.0)
            g.drawLine(0.0f, y, right, y, 1.0f);
        else
            g.drawDashedLine(juce::Line<float>(0.0f, y, right, y), dashes, 2, r);
    }
}

void ParamEQ::Draw(juce::Graphics& g)
{
    SmartComponent::Draw(g);
    const float r = HeightRatio();
    if (mAttributes.drawGrid)
        DrawGrids(g, r);
    auto* lookAndFeel = dynamic_cast<BaseLookAndFeel*>(&getLookAndFeel());
    if (mAttributes.drawGlow && lookAndFeel != nullptr)
        lookAndFeel->DrawGlowingStroke(g, mCurve, 3.0f * r, 30.0f * r, mAttributes.colour);
    else
    {
        g.setColour(mAttributes.colour);
        g.strokePath(mCurve, juce::PathStrokeType(3.0f * r, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
    // A fifth of the colour's own alpha, so 255 gives 51, which leaves the grid visible through
    // the area.
    const int alpha = std::min(255, juce::roundToInt(mAttributes.colour.getAlpha() * 0.2f));
    g.setColour(mAttributes.colour.withAlpha(static_cast<juce::uint8>(alpha)));
    g.fillPath(mArea);
}

} // namespace Corvane::JuceCorvaneLib
