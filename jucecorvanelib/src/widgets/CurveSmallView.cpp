/*
 * Draws a curve held as floats in a data parameter, optionally quantised, with fading trails and a
 * tint that fades with the time since a tracked position passed. The constructor assigns parameter
 * ids to roles by title, and UpdateAfterChildrenLoading then fixes the point count and trail
 * length on which the later steps rely. UpdateViewFromModel rebuilds the paths, ages and gradient,
 * and Draw only strokes the result. Paths are built with one x unit per point and scaled to the
 * component's width at the end.
 */
#include "jucecorvanelib/src/widgets/CurveSmallView.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A title's position here is its index in mRoleIds, so the order must match the role constants.
constexpr std::array<const char*, CurveSmallView::kRoleCount> kRoleTitles{"Curve", "Remanence", "Quantization",
                                                                          "Tracking", "Active"};
// Looked up with the discrete index less one: index 1 gives 16 steps and index 7 gives 2. Other
// indices leave quantisation off.
constexpr std::array<int, 7> kStepsOfIndex{16, 12, 8, 6, 4, 3, 2};

// Copies the bytes because the block need not be aligned for float. The index counts floats, not
// bytes.
float ReadFloat(const std::uint8_t* bytes, std::size_t index)
{
    float value = 0.0f;
    std::memcpy(&value, bytes + index * sizeof(float), sizeof(float));
    return value;
}
} // namespace

CurveSmallView::CurveSmallView(const std::string& name, const std::vector<int>& paramIds,
                               const std::vector<std::string>& titles, juce::Colour colour,
                               DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mColour(colour),
      mTrailColour(TrailColourOf(colour))
{
    // Ids and titles are paired by position. An unknown title is logged and its id gets no role;
    // if a title occurs twice, the later id wins.
    for (std::size_t i = 0; i < paramIds.size(); ++i)
    {
        const std::string& title = i < titles.size() ? titles[i] : std::string();
        const auto found = std::find(kRoleTitles.begin(), kRoleTitles.end(), title);
        if (found == kRoleTitles.end())
        {
            CLOG("parameters", CLog::kError, "Invalid param name for curve view");
            continue;
        }
        mRoleIds[static_cast<std::size_t>(found - kRoleTitles.begin())] = paramIds[i];
    }
}

std::unique_ptr<CurveSmallView> CurveSmallView::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const XmlAttribute* colour = XMLUtils::FindAttribute("color", &node, context.GetStyledNode(&node));
    return std::make_unique<CurveSmallView>(
        name, params.paramIndices, params.entries,
        colour != nullptr ? ZColour::GetColourFromAttribute(colour, context) : juce::Colour(0xFFFFFFFFu), &builder);
}

juce::Colour CurveSmallView::TrailColourOf(juce::Colour colour)
{
    // Shrinks each channel's distance from white to about 71%: 0 becomes 72 and 255 stays 255.
    // Alpha is passed on unchanged.
    const auto lighten = [](std::uint8_t c) {
        return static_cast<std::uint8_t>(255.0f - static_cast<float>(255 - c) * 0.71428573f);
    };
    return juce::Colour(lighten(colour.getRed()), lighten(colour.getGreen()), lighten(colour.getBlue()),
                        colour.getAlpha());
}

std::uint8_t CurveSmallView::AgeAlpha(int age)
{
    if (age >= kMaxAge)
        return 0;
    if (age <= 0)
        return 255;
    // Falls linearly by 2.55 per age step, so the formula gives 153 at age 40.
    return static_cast<std::uint8_t>(std::lround(255.0 - 2.55 * age));
}

std::uint8_t CurveSmallView::TrailAlpha(int l)
{
    // Each step keeps 80% and rounds: 255, 204, 163, 130, 104. Because of the rounding it settles
    // at 2 and never reaches 0.
    long alpha = 255;
    for (int i = 0; i < l; ++i)
        alpha = std::min(255L, std::lround(static_cast<double>(alpha) * 0.8));
    return static_cast<std::uint8_t>(alpha);
}

void CurveSmallView::UpdateAfterChildrenLoading()
{
    // The curve is the only role that must be present; the others are tested with Has before use.
    if (!Has(kCurve))
        CORVANE_THROW("Not curve param id for curve-small-view " + GetName());
    // Fixed here for the life of the view: IsCurveParamDataValid later rejects curve data with
    // another number of points.
    mPointCount = static_cast<int>(Controller(kCurve).GetDataValue().size / sizeof(float));
    // Half the index span, used to map a position of -1 to 1 onto 0 to mPointCount - 1.
    mHalfRange = static_cast<float>(mPointCount - 1) * 0.5f;
    // The factor is 1/128, so a block of 4096 bytes gives 32 entries per trace.
    if (Has(kRemanence))
        mTrailLength = static_cast<int>(static_cast<double>(Controller(kRemanence).GetDataValue().size) * 0.0078125);
    if (Has(kTracking))
    {
        mAges.assign(static_cast<std::size_t>(mPointCount), 0);
        mPreviousPosition = 0;
    }
}

bool CurveSmallView::IsCurveParamDataValid() const
{
    if (!Has(kCurve))
        return false;
    const IParameterController& controller = Controller(kCurve);
    const IParameterController::DataBytes data = controller.GetDataValue();
    if (data.data == nullptr)
    {
        CLOG("parameters", CLog::kError, "Data not found for parameter");
        return false;
    }
    // The first test matters when mPointCount is 0: a block too small for one float would
    // otherwise pass as a match.
    if (data.size <= 3 || data.size / sizeof(float) != static_cast<std::size_t>(mPointCount))
    {
        CLOG("parameters", CLog::kError, "Data number incorrect", controller.GetName());
        return false;
    }
    return true;
}

void CurveSmallView::UpdateViewFromModel(int)
{
    // Whichever parameter changed, everything is rebuilt. mSteps comes first because PointHeight
    // reads it for every path.
    mSteps = 0;
    if (Has(kQuantization))
    {
        const int index = Controller(kQuantization).GetDiscreteIndex();
        if (index >= 1 && index <= static_cast<int>(kStepsOfIndex.size()))
            mSteps = kStepsOfIndex[static_cast<std::size_t>(index - 1)];
    }
    mCurvePath.clear();
    if (!IsCurveParamDataValid())
        return;
    const IParameterController::DataBytes curve = Controller(kCurve).GetDataValue();
    std::vector<float> values(static_cast<std::size_t>(mPointCount));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = ReadFloat(curve.data, i);
    BuildCurvePath(values.data());
    UpdateRemanence(values.data());
    // The ages must be updated before BuildTrackingPath, which looks for points of age 0.
    UpdateTracking();
    BuildTrackingPath(values.data());
    Repaint();
}

float CurveSmallView::PointHeight(const float* values, int k) const
{
    // Quantising gives each group of g points the height of its first point. With 16 steps r is 3,
    // so k = 7 falls in group 2 and reads point 6. Without quantisation r is 1 and each point
    // reads itself.
    const float r = mSteps > 0 ? 48.0f / static_cast<float>(mSteps) : 1.0f;
    const int g = std::max(1, static_cast<int>(r));
    const int s = std::min(mPointCount - 1, static_cast<int>(static_cast<float>(k / g) * r));
    const float h = static_cast<float>(getHeight());
    // Maps 1 to the top, 0 to the middle and -1 to the bottom in whole pixels: height 40 and value
    // 0.5 give 10.
    const float y = std::trunc((1.0f - values[s]) * h * 0.5f);
    // Written as a negation so that NaN also ends up at 0.
    if (!(y >= 1.0f))
        return 0.0f;
    return std::min(y, h);
}

void CurveSmallView::BuildCurvePath(const float* values)
{
    mCurvePath.startNewSubPath(0.0f, PointHeight(values, 0));
    for (int i = 0; i < mPointCount; ++i)
        mCurvePath.lineTo(static_cast<float>(i), PointHeight(values, i));
    // Only x is scaled, since PointHeight already returns pixels.
    mCurvePath.applyTransform(
        juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mPointCount), 1.0f));
}

void CurveSmallView::BuildTrackingPath(const float* values)
{
    mTrackingPath.clear();
    if (!Has(kTracking) || !mActive || mAges.size() != static_cast<std::size_t>(mPointCount))
        return;
    const float middle = static_cast<float>(getHeight()) * 0.5f;
    int first = -1;
    // Each run of points with age 0 becomes a closed shape standing on the middle line. The loop
    // goes one past the last point so that a run reaching the end is closed too.
    for (int i = 0; i <= mPointCount; ++i)
    {
        const bool lit = i < mPointCount && mAges[static_cast<std::size_t>(i)] == 0;
        if (lit && first < 0)
        {
            first = i;
            mTrackingPath.startNewSubPath(static_cast<float>(i), middle);
        }
        if (lit)
            mTrackingPath.lineTo(static_cast<float>(i), PointHeight(values, i));
        else if (first >= 0)
        {
            mTrackingPath.lineTo(static_cast<float>(i - 1), middle);
            mTrackingPath.closeSubPath();
            first = -1;
        }
    }
    mTrackingPath.applyTransform(
        juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mPointCount), 1.0f));
}

void CurveSmallView::UpdateRemanence(const float* values)
{
    if (!Has(kRemanence))
        return;
    // Cleared before the checks below, so that missing or short data leaves no old trails on
    // screen.
    for (juce::Path& path : mTrailPaths)
        path.clear();
    if (mTrailLength == 0)
        return;
    const IParameterController::DataBytes traces = Controller(kRemanence).GetDataValue();
    if (traces.data == nullptr)
    {
        CLOG("parameters", CLog::kError, "Data not found for parameter", "CurveSmallView::UpdateRemanence", __LINE__);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(mTrailLength);
    // A block that shrank since loading would put traces past its end.
    if (traces.size / sizeof(float) < n * kTraceCount)
    {
        CLOG("parameters", CLog::kError, "Data number incorrect", Controller(kRemanence).GetName());
        return;
    }
    mTrailPaths.resize(n);
    const auto inRange = [this](int k) { return k >= 0 && k < mPointCount; };
    // The traces lie one after another, n floats each, and hold point indices. Segment l of every
    // trace goes into mTrailPaths[l], so Draw can give each path a single alpha; path 0 stays
    // empty.
    for (std::size_t j = 0; j < kTraceCount; ++j)
    {
        int k = static_cast<int>(ReadFloat(traces.data, j * n));
        if (k == -1 || k == 0 || !inRange(k))
            continue;
        for (std::size_t l = 1; l < n; ++l)
        {
            // The first entry outside the curve ends its trace; the segments before it are kept.
            const int t = static_cast<int>(ReadFloat(traces.data, j * n + l));
            if (!inRange(t))
                break;
            juce::Path& path = mTrailPaths[l];
            // A line is drawn only where the index falls or stays: 10 to 7 follows the curve
            // through 10, 9, 8 and 7. A rise, such as 2 to 90, starts a subpath without a line, so
            // nothing is drawn across the view.
            if (k < t)
                path.startNewSubPath(static_cast<float>(t), PointHeight(values, t));
            else
            {
                path.startNewSubPath(static_cast<float>(k), PointHeight(values, k));
                for (int p = k; p >= t; --p)
                    path.lineTo(static_cast<float>(p), PointHeight(values, p));
            }
            k = t;
        }
    }
    const auto scale =
        juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mPointCount), 1.0f);
    for (juce::Path& path : mTrailPaths)
        path.applyTransform(scale);
}

// Both ends are included; a range whose end lies before its start, such as 0 to -1, does nothing.
void CurveSmallView::ResetAges(int from, int to)
{
    for (int i = from; i <= to; ++i)
        mAges[static_cast<std::size_t>(i)] = 0;
}

void CurveSmallView::UpdateTracking()
{
    if (!Has(kTracking) || mPointCount == 0)
        return;
    if (Has(kActive))
    {
        // While inactive, the ages and the previous position stay frozen.
        mActive = Controller(kActive).GetValue() > 0.0f;
        if (!mActive)
            return;
    }
    if (mAges.size() != static_cast<std::size_t>(mPointCount))
        mAges.assign(static_cast<std::size_t>(mPointCount), 0);
    // All points grow older before the passed ones are reset, so those end at exactly 0. The cap
    // keeps the ages from growing without limit.
    for (int& age : mAges)
        age = std::min(age + 1, kMaxAge);

    // The direction is carried as an offset of 100 on the position: 100.5 means forwards at 0.5,
    // -99.5 means backwards at 0.5, and a plain 0.5 means no direction.
    float v = Controller(kTracking).GetPlainValue();
    if (v > 50.0f)
    {
        mDirection = 1;
        v -= 100.0f;
    }
    else if (v < -50.0f)
    {
        mDirection = -1;
        v += 100.0f;
    }
    else
        mDirection = 0;
    // A value outside ±1 after unwrapping would point past the ages.
    const double scaled = std::round((static_cast<double>(v) + 1.0) * static_cast<double>(mHalfRange));
    // With 101 points mHalfRange is 50, so a position of 0.5 gives index 75. A value that is not
    // finite falls back to 0.
    const int p = static_cast<int>(std::clamp(std::isfinite(scaled) ? scaled : 0.0, 0.0,
                                              static_cast<double>(mPointCount - 1)));
    const int last = mPointCount - 1;
    const int previous = std::clamp(mPreviousPosition, 0, last);
    // Without a direction every point counts as just passed, which shows the whole curve at full
    // strength.
    if (mDirection == 0)
        ResetAges(0, last);
    else if (previous == p)
        ResetAges(p, p);
    else if (mDirection > 0 && previous < p)
        ResetAges(previous, p);
    else if (mDirection > 0)
    {
        // Moving forwards past the end: from 90 to 5 with 101 points, this resets 90 to 100 and
        // then 0 to 4.
        ResetAges(previous, last);
        ResetAges(0, p - 1);
    }
    else if (previous > p)
        ResetAges(p, previous);
    else
    {
        // The same wrap backwards: from 5 to 90 resets 0 to 4 and 90 to 100.
        ResetAges(0, previous - 1);
        ResetAges(p, last);
    }
    mPreviousPosition = p;
    BuildGradient();
}

// Expects mAges to hold one entry per point and at least one point, which UpdateTracking ensures
// before calling.
void CurveSmallView::BuildGradient()
{
    const int n = mPointCount;
    const auto tint = [this](int age) { return mColour.withAlpha(AgeAlpha(age)); };
    const auto age = [this](int i) { return mAges[static_cast<std::size_t>(i)]; };
    const float w = static_cast<float>(getWidth());
    if (mDirection == 0)
    {
        mGradient = juce::ColourGradient(mColour.withAlpha(std::uint8_t{255}), 0.0f, 0.0f,
                                         mColour.withAlpha(std::uint8_t{255}), w, 0.0f, false);
        return;
    }
    mGradient = juce::ColourGradient(tint(age(0)), 0.0f, 0.0f, tint(age(n - 1)), w, 0.0f, false);
    // addColour inserts stops by position, so walking backwards from the right end still gives an
    // ordered gradient.
    const auto stop = [&](int i, int a) { mGradient.addColour(static_cast<double>(i) / n, tint(a)); };
    // Walk in the direction of travel, from each point (here) to the next
    // one: a stop where the ages start falling behind the position, one every
    // 10 points along a fade, and two around every point passed later.
    bool flag = false;
    int counter = 0;
    const int first = mDirection > 0 ? 0 : n - 1;
    for (int step = 0; step + 1 < n; ++step)
    {
        const int here = first + mDirection * step;
        const int next = here + mDirection;
        const int x = age(here);
        const int y = age(next);
        // Moving forwards over ages 3, 2, 1, 0, 9, 8, the first stop falls on the 3, where the
        // ages begin to drop, and the jump from 0 to 9 then places one stop on each side.
        if (!flag && y < x)
        {
            stop(here, x);
            flag = true;
            counter = 0;
        }
        else if (counter > 10 && y < x)
        {
            stop(here, y);
            counter = 0;
        }
        // Two stops on neighbouring points make a sharp edge at the current position instead of a
        // long blend into the older part.
        if (x < y)
        {
            stop(here, x);
            stop(next, y);
            counter = 0;
            flag = false;
        }
        ++counter;
    }
}

void CurveSmallView::Draw(juce::Graphics& g)
{
    if (Has(kRemanence))
    {
        const juce::PathStrokeType trailStroke(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        // Trails are stroked before the curve so that they lie beneath it, fainter as the index
        // rises.
        for (std::size_t l = 0; l < mTrailPaths.size(); ++l)
        {
            g.setColour(mTrailColour.withAlpha(TrailAlpha(static_cast<int>(l))));
            g.strokePath(mTrailPaths[l], trailStroke);
        }
    }
    if (!Has(kTracking))
    {
        g.setColour(mColour);
        g.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
        return;
    }
    // With tracking bound but inactive, the curve itself is not drawn; the trails above still are.
    if (!mActive)
        return;
    // The gradient carries the ages, so one stroke of the whole curve shows the fade, and points
    // at the maximum age are fully transparent.
    g.setGradientFill(mGradient);
    g.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
}

} // namespace Corvane::JuceCorvaneLib
