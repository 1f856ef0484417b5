// EQSpectrum: construction, attributes, slots, parameters and the curves.
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/widgets/analyser/AnalyserAttributeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/ParamValueMapping.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr juce::uint32 kDefaultCurveColour = 0xFFFFE4C4u;
constexpr const char* kEditedBandTitle = "Edited_Band";
constexpr const char* kStreamTitle = "Spectrum Stream";
// A high-pass at 0 Hz would give minus infinity, and no line through it.
constexpr float kFloorDb = -300.0f;

// The order matters: ComputeForceEQCurve reads mFixedIds by number, with the low shelf at 0 to 2,
// the bell at 3 to 5 and the high shelf at 6 to 8.
const char* const kEQTitles[EQSpectrum::kEQParamCount] = {
    "Low Shelf Frequency",  "Low Shelf Gain",  "Low Shelf Curve",
    "Bell Frequency",       "Bell Gain",       "Bell Q",
    "High Shelf Frequency", "High Shelf Gain", "High Shelf Curve"};
// ComputeForceFilterCurve relies on this order: low-pass frequency and resonance at 0 and 1,
// high-pass at 2 and 3.
const char* const kFilterTitles[EQSpectrum::kFilterParamCount] = {"Low Pass Frequency", "Low Pass Resonance",
                                                                   "High Pass Frequency", "High Pass Resonance"};
const char* const kHpLpTitles[EQSpectrum::kHpLpParamCount] = {"High Pass Frequency", "Low Pass Frequency"};

/** Sorts titled ids into the fixed list, the edited band and the streams;
    false on a title that belongs nowhere. */
bool SortByTitle(const std::vector<int>& ids, const std::vector<std::string>& titles, const char* const* fixed,
                 std::size_t fixedCount, bool acceptsEditedBand, std::size_t streamCount, std::vector<int>& fixedIds,
                 int& editedBandId, std::vector<int>& streamIds)
{
    // An id of -1 marks a title that was not given; NormValue and PlainValue read such an id as 0.
    fixedIds.assign(fixedCount, -1);
    streamIds.assign(streamCount, 0);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // Titles and ids are matched by index, so both lists must have the same length; Create
        // checks this before the call.
        const std::string& title = titles[i];
        const auto found = std::find_if(fixed, fixed + fixedCount, [&](const char* t) { return title == t; });
        if (found != fixed + fixedCount)
        {
            // The slot comes from the title's place in the fixed list, so the ids may arrive in
            // any order. If a title occurs twice, the later id stays.
            fixedIds[static_cast<std::size_t>(found - fixed)] = ids[i];
            continue;
        }
        if (acceptsEditedBand && title == kEditedBandTitle)
        {
            editedBandId = ids[i];
            continue;
        }
        // The stream prefix has 15 characters and the one after it is skipped, so a title needs at
        // least 17: "Spectrum Stream 2" leaves the digits "2".
        if (title.rfind(kStreamTitle, 0) != 0 || title.size() <= 16)
            return false;
        const std::string digits = title.substr(16);
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // Stream numbers start at 1. The limits passed here keep the index below inside streamIds;
        // stream 2 goes to index 1.
        const std::optional<long long> number =
            ReadIntegerText(std::string_view(digits), 1, static_cast<long long>(streamCount));
        if (!number)
            return false;
        streamIds[static_cast<std::size_t>(*number - 1)] = ids[i];
    }
    return true;
}
} // namespace

// The meaning of curveIds depends on the type. In feedback mode each id delivers the values of one
// curve; in the other modes the ids are the settings from which a single curve is worked out, and
// pointCountId is not used.
EQSpectrum::EQSpectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<int>& streamIds, CurveType type, const std::vector<int>& curveIds,
                       int pointCountId, WrapperLib::FeedbackStreamRegistry& registry)
    : Spectrum(name, generator, streamIds, 4.0f, registry), mType(type)
{
    if (mType == kFeedback)
    {
        mFeedbackIds = curveIds;
        mPointCountId = pointCountId;
        Init(mFeedbackIds);
        Init({mPointCountId});
        // UpdateViewFromModel uses an id's place in mFeedbackIds as its index into mCurves, so the
        // two must have the same length.
        ResizeCurveData(mFeedbackIds.size());
    }
    else
    {
        mFeedbackIds = {-1};
        mFixedIds = curveIds;
        for (const int id : mFixedIds)
            Init({id});
        ResizeCurveData(1);
    }
    RegisterEQSpectrumSlots();
    if (mType == kSimpleHpLp)
        SetParamTooltipDesc(true);
}

EQSpectrum::~EQSpectrum()
{
    // timerCallback is overridden here and reads the curves, so the timer has to stop before the
    // members of this class are destroyed.
    stopTimer();
}

// Chooses the mode from filter-curve-type and hands the node's parameters out accordingly.
// Feedback mode goes by position: streams first, then feedbacks, with the point count last. The
// other modes go by title. Too few parameters, missing names or an unknown title throw, while an
// unknown curve type returns null. Attributes are set after construction because the constructor
// doesn't see the node.
std::unique_ptr<EQSpectrum> EQSpectrum::Create(XmlNode& node, const std::string& name,
                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    std::vector<int> ids = params.paramIndices;
    // A node with a single parameter may have it in paramIndex alone, so the list is filled from
    // there.
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    const std::vector<std::string>& titles = params.entries;
    const XmlNode* style = context.GetStyledNode(&node);
    const SpectrumAttributeReader read{node, style, context};

    const auto streams = XMLUtils::GetRequiredAttributeAs<unsigned>("nb-spectrum-streams", &node, style,
                                                                    context.GetDoubleConstants(), name,
                                                                    std::numeric_limits<unsigned>::max());
    const bool editedBand = read.Flag("edited-band-param", false);
    const std::size_t k = streams;
    const std::size_t e = editedBand ? 1u : 0u;
    const std::string type = XMLUtils::GetRequiredAttribute("filter-curve-type", &node, style, name);

    std::unique_ptr<EQSpectrum> eq;
    int editedBandId = -1;
    if (type == "feedback")
    {
        const auto feedbacks = XMLUtils::GetRequiredAttributeAs<unsigned>(
            "nb-filter-feedbacks", &node, style, context.GetDoubleConstants(), name,
            std::numeric_limits<unsigned>::max());
        // The extra one is the point count. With 2 streams and 3 feedbacks at least 6 ids are
        // needed: 0 and 1 are streams, 2 to 4 feedbacks, and the last one in the list is the point
        // count.
        if (ids.size() < k + feedbacks + 1)
            CORVANE_THROW(name + ": not enough stream/feedback parameters provided. nb-spectrum-streams = "
                          + std::to_string(k) + " . nb-filter-feedbacks = " + std::to_string(feedbacks));
        const std::vector<int> streamIds(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(k));
        const std::vector<int> feedbackIds(ids.begin() + static_cast<std::ptrdiff_t>(k),
                                           ids.begin() + static_cast<std::ptrdiff_t>(k + feedbacks));
        eq = std::make_unique<EQSpectrum>(name, &builder, streamIds, kFeedback, feedbackIds, ids.back());
        eq->SetSpectrumAttributes(node, name, builder, ids.size());
    }
    else if (type == "force-eq" || type == "force-filter" || type == "simple-hp-lp")
    {
        const bool isEQ = type == "force-eq";
        const bool isFilter = type == "force-filter";
        const std::size_t fixedCount = isEQ ? kEQParamCount : (isFilter ? kFilterParamCount : kHpLpParamCount);
        // The edited band counts as a parameter in the EQ and filter modes only, matching the
        // titles SortByTitle accepts for them. A force-eq node with 2 streams and an edited band
        // needs 2 + 9 + 1 = 12.
        const std::size_t needed = k + fixedCount + (isEQ || isFilter ? e : 0u);
        if (ids.size() < needed)
            CORVANE_THROW(name + (isEQ       ? ": not enough spectrum stream + force EQ parameters provided."
                                  : isFilter ? ": not enough spectrum stream + force Filter parameters provided."
                                             : ": not enough spectrum stream + Hp Lp parameters provided."));
        if (titles.size() != ids.size())
            CORVANE_THROW(name + ": Each parameter must be named.");
        std::vector<int> fixedIds;
        std::vector<int> streamIds;
        const char* const* fixed = isEQ ? kEQTitles : (isFilter ? kFilterTitles : kHpLpTitles);
        if (!SortByTitle(ids, titles, fixed, fixedCount, isEQ || isFilter, k, fixedIds, editedBandId, streamIds))
            CORVANE_THROW(name + ": unknown parameter for " + type + " mode.");
        const CurveType curveType = isEQ ? kForceEQ : (isFilter ? kForceFilter : kSimpleHpLp);
        eq = std::make_unique<EQSpectrum>(name, &builder, streamIds, curveType, fixedIds, -1);
        eq->SetSpectrumAttributes(node, name, builder, k);
        if (curveType == kSimpleHpLp)
            eq->InitMidiAssignables(builder.GetMidiConfigManager(), eq.get());
    }
    else
        return nullptr;

    // Only a titled "Edited_Band" has an id to bind.
    if (editedBand && editedBandId >= 0)
        eq->BindEditedBand(editedBandId);
    return eq;
}

// Makes UpdateViewFromModel treat this id as the edited band. The band is 0 until an update for
// the id brings its discrete index.
void EQSpectrum::BindEditedBand(int paramId)
{
    mEditedBandId = paramId;
    Init({paramId});
    mEditedBand = 0;
}

void EQSpectrum::ResizeCurveData(std::size_t count)
{
    mCurves.resize(count);
}

// Runs once the curves' ids are known. The curve count is settled before the per-curve attributes
// are read, the fades are configured after the step count is known, and the draw state is
// published last so that it covers all of these values.
void EQSpectrum::SetSpectrumAttributes(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder,
                                       std::size_t count)
{
    Spectrum::SetSpectrumAttributes(node, name, builder, count);
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const SpectrumAttributeReader read{node, style, context};

    // This is the attribute from which Create took the number of feedback ids, so the curves still
    // match mFeedbackIds after the resize.
    const std::size_t curves =
        mType == kFeedback ? static_cast<std::size_t>(read.Number("nb-filter-feedbacks", 0.0)) : 1u;
    ResizeCurveData(curves);
    const float thickness = read.Float("filter-curve-thickness", 4.0f);
    for (std::size_t k = 0; k < curves; ++k)
    {
        Curve& curve = mCurves[k];
        // A single curve reads "filter-color"; with two or more, the first reads "filter-color-1",
        // the second "filter-color-2", and so on.
        const std::string suffix = curves == 1 ? std::string() : "-" + std::to_string(k + 1);
        curve.colour = juce::Colour(kDefaultCurveColour);
        read.Colour("filter-color" + suffix, curve.colour);
        curve.thickness = thickness;
        // With one curve the suffix is empty and the name would be that of the shared thickness
        // already read, so only several curves look for a value of their own.
        if (curves > 1)
            if (const XmlAttribute* own = XMLUtils::FindAttribute("filter-curve-thickness" + suffix, &node, nullptr))
                curve.thickness =
                    XMLUtils::ReadAttributeInRange<float>(*own, context.GetDoubleConstants(), -FLT_MAX, FLT_MAX);
        curve.fillingAlpha = static_cast<int>(XMLUtils::GetAttribute<unsigned>(
            "filter-use-filling-alpha" + suffix, &node, style, 0u, context.GetDoubleConstants(), 255u));
    }
    mRightClickControl = read.Flag("enable-right-click-control", false);
    mFilterMinDb = read.Float("filter-min-db", -30.0f);
    mFilterMaxDb = read.Float("filter-max-db", 20.0f);
    read.Colour("filter-legend-color", mLegendColour);
    read.Colour("fill-between-filters-color", mFillColour);
    read.Colour("filter-control-points-color", mPointColour);
    read.Colour("filter-control-selected-point-fill-color", mSelectedFillColour);
    read.Colour("filter-control-selected-point-border-color", mSelectedBorderColour);
    // The fade-in time is divided by the pull period and cut to whole steps: 500 over a period of
    // 40 gives 12.5, so 12 steps. A quotient of 1 or less, as with the default of 0, gives one
    // step.
    const double steps = read.Number("fill-between-filters-fadein", 0.0) / static_cast<double>(GetPullPeriodMs());
    mFadeSteps = steps > 1.0 ? XMLUtils::TruncateToInt(steps) : 1;
    {
        // The fades are touched under mEQLock, here as in the slots. Configure stops each one on
        // its old target, not on the colour just read; UpdateChildrenBounds is what puts it on the
        // curve's colour.
        const std::lock_guard<std::mutex> lock(mEQLock);
        for (Curve& curve : mCurves)
            curve.fade.Configure(mFadeSteps, ColourFade::kQuadraticIn);
        mFillFade.Configure(mFadeSteps, ColourFade::kQuadraticIn);
    }
    if (const XmlAttribute* pair = XMLUtils::FindAttribute("fill-between-filters", &node, nullptr))
    {
        const std::vector<std::string> parts = stlutils::Split(XMLUtils::ValueOf(*pair), ",", true);
        if (parts.size() >= 2)
        {
            // The attribute counts curves from 1, so "1,2" pairs the curves at index 0 and 1.
            const auto curveNumber = [&](std::size_t i) {
                return XMLUtils::ReadTextInRange<int>(parts[i], "fill-between-filters", context.GetDoubleConstants(),
                                                      INT_MIN, INT_MAX);
            };
            const int a = curveNumber(0);
            const int b = curveNumber(1);
            // Curves that do not exist are not paired.
            const auto c = static_cast<int>(mCurves.size());
            if (a >= 1 && a <= c && b >= 1 && b <= c)
                mFillPairs.emplace_back(static_cast<std::uint64_t>(a - 1), static_cast<std::uint64_t>(b - 1));
        }
    }
    // Any text other than "simple-circle" gives the double circle.
    mPointStyle = read.Text("point-style", "double-circle") == "simple-circle" ? kSimpleCircle : kDoubleCircle;
    mResetFrequency = read.Flag("reset-frequency", true);
    PublishEQDrawState();
}

void EQSpectrum::RegisterEQSpectrumSlots()
{
    // Slots number the curves from 1. The range is tested at each call and not at registration,
    // because the constructor registers the slots before SetSpectrumAttributes resizes mCurves.
    // The slots copy this lambda since they outlive the local variable.
    const auto curveIndex = [this](int number, std::size_t& index) {
        if (number < 1 || static_cast<std::size_t>(number) > mCurves.size())
            return false;
        index = static_cast<std::size_t>(number - 1);
        return true;
    };
    // Showing a curve fades it in, but hiding takes effect at once: the fade is reset to the
    // curve's colour with alpha 0, which is also where the next fade-in starts.
    RegisterSlot<void(int, int)>("DisplayFilter", [this, curveIndex](int number, int show) {
        std::size_t k = 0;
        if (!curveIndex(number, k))
            return;
        Curve& curve = mCurves[k];
        curve.displayed = show > 0;
        {
            const std::lock_guard<std::mutex> lock(mEQLock);
            if (show > 0)
                curve.fade.StartTowards(curve.colour);
            else
                curve.fade.Reset(curve.colour.withAlpha(static_cast<juce::uint8>(0)));
        }
        PublishEQDrawState();
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(int)>("SetFilterMindB", [this](int db) {
        mFilterMinDb = static_cast<float>(db);
        PublishEQDrawState();
        repaint();
    });
    RegisterSlot<void(int)>("SetFilterMaxdB", [this](int db) {
        mFilterMaxDb = static_cast<float>(db);
        PublishEQDrawState();
        repaint();
    });
    RegisterSlot<void(const std::string&, int)>("FillBetweenFilters", [this](const std::string& text, int on) {
        UpdateFillBetweenFilters(text, on);
    });
    RegisterSlot<void(const std::string&)>("SetFillBetweenFiltersColor", [this](const std::string& text) {
        mFillColour = ColourFromHexString(text);
        {
            const std::lock_guard<std::mutex> lock(mEQLock);
            mFillFade.StartTowards(mFillColour);
        }
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(const std::string&, int)>("SetFilterColor",
                                                [this, curveIndex](const std::string& text, int number) {
                                                    std::size_t k = 0;
                                                    if (!curveIndex(number, k))
                                                        return;
                                                    // The colour is stored besides the fade's target
                                                    // because DisplayFilter and UpdateChildrenBounds set
                                                    // the fade from it again.
                                                    mCurves[k].colour = ColourFromHexString(text);
                                                    {
                                                        const std::lock_guard<std::mutex> lock(mEQLock);
                                                        mCurves[k].fade.StartTowards(mCurves[k].colour);
                                                    }
                                                    PublishEQDrawState();
                                                    TriggerOpenGLRepaint();
                                                });
    RegisterSlot<void(const std::string&)>("SetControlPointsColor", [this](const std::string& text) {
        mPointColour = ColourFromHexString(text);
        PublishEQDrawState();
        TriggerOpenGLRepaint();
    });
    RegisterSlot<void(const std::string&)>("SetFilterControlSelectedPointBorderColor",
                                           [this](const std::string& text) {
                                               mSelectedBorderColour = ColourFromHexString(text);
                                               PublishEQDrawState();
                                               TriggerOpenGLRepaint();
                                           });
}

// Adds or removes one pair of curves, given as text such as "1,2" with numbers from 1. Unreadable
// text leaves both numbers at 0, which fails the range test, so the pairs stay as they are.
void EQSpectrum::UpdateFillBetweenFilters(const std::string& text, int on)
{
    const std::vector<std::string> parts = stlutils::Split(text, ",", true);
    // A pair that is not two whole numbers pairs no curves.
    int a = 0;
    int b = 0;
    if (parts.size() >= 2)
    {
        const std::optional<long long> first = ReadIntegerText(std::string_view(parts[0]), INT_MIN, INT_MAX);
        const std::optional<long long> second = ReadIntegerText(std::string_view(parts[1]), INT_MIN, INT_MAX);
        if (first && second)
        {
            a = static_cast<int>(*first);
            b = static_cast<int>(*second);
        }
    }
    const auto c = static_cast<int>(mCurves.size());
    if (a >= 1 && a <= c && b >= 1 && b <= c)
    {
        const std::pair<std::uint64_t, std::uint64_t> pair(static_cast<std::uint64_t>(a - 1),
                                                           static_cast<std::uint64_t>(b - 1));
        // The order within a pair has no meaning: "2,1" finds a pair stored as "1,2", so the same
        // area is not added twice and can be removed either way round.
        const auto found = std::find_if(mFillPairs.begin(), mFillPairs.end(), [&](const auto& p) {
            return p == pair || (p.first == pair.second && p.second == pair.first);
        });
        const std::lock_guard<std::mutex> lock(mEQLock);
        // Adding a pair already present or removing an absent one changes nothing, so the fill
        // doesn't start fading again.
        if (on != 0 && found == mFillPairs.end())
        {
            mFillPairs.push_back(pair);
            mFillFade.StartTowards(mFillColour);
        }
        else if (on == 0 && found != mFillPairs.end())
        {
            mFillPairs.erase(found);
            mFillFade.Reset(mFillColour.withAlpha(static_cast<juce::uint8>(0)));
        }
    }
    PublishEQDrawState();
    TriggerOpenGLRepaint();
}

// Sorts a parameter change by what the id stands for. A feedback id brings a whole curve, a fixed
// id just marks the curve as out of date, the edited band brings an index, and everything else
// goes to Spectrum. Negative ids are unset ones and never match here.
void EQSpectrum::UpdateViewFromModel(int paramId)
{
    if (mType == kFeedback)
    {
        const auto found = std::find(mFeedbackIds.begin(), mFeedbackIds.end(), paramId);
        if (found != mFeedbackIds.end() && paramId >= 0)
        {
            Curve& curve = mCurves[static_cast<std::size_t>(found - mFeedbackIds.begin())];
            const IParameterController::DataBytes bytes = GetParameterController(paramId).GetDataValue();
            // The block is read as an array of floats and bytes that don't fill a float are
            // dropped: 4098 bytes give 1024 values. Null data empties the curve.
            curve.values.resize(bytes.data == nullptr ? 0u : bytes.size / sizeof(float));
            if (!curve.values.empty())
                std::memcpy(curve.values.data(), bytes.data, curve.values.size() * sizeof(float));
            // The sum is compared with 60 times the count, which avoids dividing by a count of
            // zero. Four values of 70 sum to 280, not below 240, and an empty list compares 0 < 0;
            // both leave hasCurve false.
            float sum = 0.0f;
            for (const float v : curve.values)
                sum += v;
            // A mean of 60 dB or more, or no values, is the engine's "no curve".
            curve.hasCurve = sum < 60.0f * static_cast<float>(curve.values.size());
            // Published for a hidden curve too, so that its values are current when it is shown;
            // just the repaint is saved.
            PublishEQDrawState();
            if (curve.displayed)
                TriggerOpenGLRepaint();
            return;
        }
    }
    else if (paramId >= 0 && std::find(mFixedIds.begin(), mFixedIds.end(), paramId) != mFixedIds.end())
    {
        // The work is left to timerCallback, so several parameters changing between two ticks cost
        // one recomputation.
        mRecompute = true;
        return;
    }
    if (paramId >= 0 && paramId == mEditedBandId)
    {
        mEditedBand = GetParameterController(paramId).GetDiscreteIndex();
        PublishEQDrawState();
        TriggerOpenGLRepaint();
        return;
    }
    Spectrum::UpdateViewFromModel(paramId);
}

// Fits the curves to a new width, with one point per pixel column. The points must be resized
// before the next recomputation, because the compute methods take their number of values from
// them.
void EQSpectrum::UpdateChildrenBounds()
{
    Spectrum::UpdateChildrenBounds();
    const int width = getWidth();
    // Feedback mode reports the width in pixels to the model through the point count parameter,
    // converted to its normalised range.
    if (mPointCountId >= 0)
        SetParamNormValue(mPointCountId, PlainToNorm(mPointCountId, static_cast<float>(width)), false);
    // A negative width would turn into a huge size when cast, hence the limit at 0.
    for (Curve& curve : mCurves)
        curve.points.assign(static_cast<std::size_t>(std::max(0, width)), {0.0f, 0.0f});
    if (mType != kFeedback)
        mRecompute = true;
    {
        // A resize ends running fades on their final colours. With no pairs the fill rests at
        // alpha 0, so the first pair added later fades in from nothing.
        const std::lock_guard<std::mutex> lock(mEQLock);
        for (Curve& curve : mCurves)
            curve.fade.Reset(curve.colour);
        mFillFade.Reset(mFillPairs.empty() ? mFillColour.withAlpha(static_cast<juce::uint8>(0)) : mFillColour);
    }
    PublishEQDrawState();
}

void EQSpectrum::timerCallback()
{
    Spectrum::timerCallback();
    // While the component isn't showing the flag stays set, so the curve is brought up to date on
    // the first tick after it appears.
    if (mRecompute && isShowing())
        RecomputeCurves();
}

// In simple-hp-lp mode no values are computed; the call then clears the flag and publishes the
// state.
void EQSpectrum::RecomputeCurves()
{
    if (mType == kForceEQ)
        ComputeForceEQCurve();
    else if (mType == kForceFilter)
        ComputeForceFilterCurve();
    mRecompute = false;
    PublishEQDrawState();
}

// A column beyond the list of frequencies counts as 0 Hz, where a low shelf has its full gain and
// an active high-pass drops to the floor.
float EQSpectrum::ColumnFrequency(std::size_t column) const
{
    const std::vector<float>& frequencies = GetPointFrequencies();
    return column < frequencies.size() ? frequencies[column] : 0.0f;
}

float EQSpectrum::NormValue(int paramId) const
{
    return paramId < 0 ? 0.0f : GetParameterController(paramId).GetValue();
}

// Gives the value in the parameter's own unit, as the curve formulas need for frequencies and
// gains. An unset id gives 0 without asking for a controller.
float EQSpectrum::PlainValue(int paramId) const
{
    if (paramId < 0)
        return 0.0f;
    const IParameterController& controller = GetParameterController(paramId);
    return controller.GetMapping().NormalizedToPlain(controller.GetValue());
}

float EQSpectrum::PlainToNorm(int paramId, float plain) const
{
    return paramId < 0 ? 0.0f : GetParameterController(paramId).GetMapping().PlainToNormalized(plain);
}

// Works out the EQ curve in dB, one value per pixel column, as the sum of five second-order
// sections: low shelf, bell and high shelf, plus one peak at each shelf's frequency that shapes
// its knee. The formulas are analogue responses in f / f0, so no sample rate is involved.
void EQSpectrum::ComputeForceEQCurve()
{
    Curve& curve = mCurves.front();
    curve.values.resize(curve.points.size());
    enum Shape
    {
        kPeak,
        kLowShelf,
        kHighShelf
    };
    struct Section
    {
        Shape shape;
        float f0;
        float q;
        float gain;
    };
    const float lowFrequency = PlainValue(mFixedIds[0]);
    const float lowGain = PlainValue(mFixedIds[1]);
    const float cL = NormValue(mFixedIds[2]);
    const float highFrequency = PlainValue(mFixedIds[6]);
    const float highGain = PlainValue(mFixedIds[7]);
    const float cH = NormValue(mFixedIds[8]);
    const float x = std::clamp(NormValue(mFixedIds[5]), 0.0f, 1.0f);
    // Maps the normalised Q exponentially from 0.1 at x = 0 to 12 at x = 1, leaving fine control
    // at the low end: x = 0.5 gives about 1.0, not the midpoint of 6.05.
    const float bellQ = 0.1f + 11.9f * (std::exp(5.0f * x) - 1.0f) / (std::exp(5.0f) - 1.0f);
    // Each shelf's curve value raises its Q from 0.4 to 0.707 and adds a peak of opposite gain. A
    // low gain of 10 dB with a curve value of 0.5 gives a Q of 0.5535 and a peak of -4.5 dB. At a
    // curve value of 0 the peak has no gain and adds 0 dB everywhere.
    const Section sections[] = {
        {kLowShelf, lowFrequency, 0.307f * cL + 0.4f, lowGain},
        {kPeak, lowFrequency, 0.70710677f, -0.9f * cL * lowGain},
        {kPeak, PlainValue(mFixedIds[3]), bellQ, PlainValue(mFixedIds[4])},
        {kHighShelf, highFrequency, 0.307f * cH + 0.4f, highGain},
        {kPeak, highFrequency, 0.70710677f, -0.9f * cH * highGain},
    };
    for (std::size_t i = 0; i < curve.values.size(); ++i)
    {
        const float f = ColumnFrequency(i);
        float db = 0.0f;
        for (const Section& s : sections)
        {
            // This is 10^(gain / 40), as the formulas below reach a^4 at full effect. For 12 dB, a
            // is about 1.995 and a^4 about 15.85, which is 12 dB again as a power ratio.
            const float a = std::pow(10.0f, 0.025f * s.gain);
            const float ratio = f / s.f0;
            const float w = ratio * ratio;
            const float q = 1.0f / (s.q * s.q);
            float magnitude = 1.0f;
            switch (s.shape)
            {
            case kPeak:
                // At the centre w is 1, both (1 - w) terms vanish and a^4 is left, the full gain.
                // Far from it the ratio tends to 1, or 0 dB.
                magnitude = ((1.0f - w) * (1.0f - w) + a * a * q * w) / ((1.0f - w) * (1.0f - w) + q * w / (a * a));
                break;
            case kLowShelf:
                // Tends to a^4 at low frequencies, the full gain, and to 1 at high ones.
                magnitude = a * a * ((a - w) * (a - w) + a * q * w) / ((1.0f - a * w) * (1.0f - a * w) + a * q * w);
                break;
            case kHighShelf:
                // The low shelf's fraction turned over, so the full gain is reached at high
                // frequencies and 0 dB at low ones.
                magnitude = a * a * ((1.0f - a * w) * (1.0f - a * w) + a * q * w) / ((a - w) * (a - w) + a * q * w);
                break;
            }
            // The magnitude is already squared, hence 10 and not 20. Adding the dB values
            // corresponds to running the sections in series.
            db += 10.0f * std::log10(magnitude);
        }
        // The finite test has to come first: std::max would pass a NaN on, as with a section whose
        // frequency is 0.
        curve.values[i] = std::isfinite(db) ? std::max(db, kFloorDb) : kFloorDb;
    }
}

// Works out the low-pass and high-pass curve in dB per pixel column. Each filter is a second-order
// response whose damping k falls as resonance rises; a filter that is switched off adds 0 dB.
void EQSpectrum::ComputeForceFilterCurve()
{
    Curve& curve = mCurves.front();
    curve.values.resize(curve.points.size());
    // Bends the resonance so that it rises fastest at the start: 0 stays 0, 1 stays 1, and 0.5
    // becomes about 0.756.
    const auto shape = [](float r) {
        const float x = std::clamp(r, 0.0f, 1.0f);
        return (std::exp(-2.26f * x) - 1.0f) / (std::exp(-2.26f) - 1.0f);
    };
    const int lowId = mFixedIds[0];
    const int highId = mFixedIds[2];
    const float lowFrequency = PlainValue(lowId);
    const float highFrequency = PlainValue(highId);
    // The damping runs from 2 at no resonance, which is -6 dB at the cutoff, to about 0.036 at
    // full resonance, a peak of nearly 29 dB. A resonance of 0.5 gives about 0.516.
    const float kL = 0.036358833f + 1.9636412f * (1.0f - shape(NormValue(mFixedIds[1])));
    const float kH = 0.036358833f + 1.9636412f * (1.0f - shape(NormValue(mFixedIds[3])));
    // A low-pass at the top of its range and a high-pass at the bottom of its own count as off.
    // Without these tests a filter at its end stop would still bend the curve, by -6 dB at the
    // cutoff with no resonance.
    const bool lowActive = lowId >= 0 && lowFrequency < GetParameterController(lowId).GetMapping().NormalizedToPlain(1.0f);
    const bool highActive =
        highId >= 0 && highFrequency > GetParameterController(highId).GetMapping().NormalizedToPlain(0.0f);
    for (std::size_t i = 0; i < curve.values.size(); ++i)
    {
        const float f = ColumnFrequency(i);
        float db = 0.0f;
        if (lowActive)
        {
            const float r = f / lowFrequency;
            const float w = r * r;
            // At the cutoff w is 1 and the squared magnitude is 1 / k^2; well above it the level
            // falls by 12 dB per octave.
            db += 10.0f * std::log10(1.0f / ((1.0f - w) * (1.0f - w) + kL * kL * w));
        }
        if (highActive)
        {
            const float r = f / highFrequency;
            const float w = r * r;
            // The w * w on top makes this the high-pass. An octave below the cutoff with k = 2, w
            // is 0.25 and the ratio 0.0625 / 1.5625 = 0.04, about -14 dB.
            db += 10.0f * std::log10(w * w / ((1.0f - w) * (1.0f - w) + kH * kH * w));
        }
        curve.values[i] = std::isfinite(db) ? std::max(db, kFloorDb) : kFloorDb;
    }
}

} // namespace Corvane::JuceCorvaneLib
