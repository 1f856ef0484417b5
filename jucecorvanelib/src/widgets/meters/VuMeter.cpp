/*
 * Turns a parameter into a bar level, a strip frame and a peak marker that change over time. Both
 * a parameter change and the 40 ms timer run Tick, which smooths the level, raises the peak, sets
 * the step and then calls UpdateLevel and UpdatePeak, in that order. The timer alone advances the
 * two countdowns. mStep is shared: Tick derives it from the gap between peak and level,
 * UpdateLevel replaces it when the parameter rises above the level, and UpdatePeak subtracts
 * whatever it then holds. Draw just reads the results.
 */
#include "jucecorvanelib/src/widgets/meters/VuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"
#include "jucecorvanelib/src/widgets/meters/Showing.h"
#include "jucecorvanelib/src/widgets/meters/VuScale.h"

#include "basictools/mapping/ParamValueMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace VuMeterNames = WidgetNames::VuMeter;

namespace
{
constexpr double kMaxMeterNumber = std::numeric_limits<double>::max();
// Smaller changes of level or peak do not cause a repaint.
constexpr float kMoved = 1e-5f;

int FrameIndex(int n, float v)
{
    // Zero-based and kept inside the strip: with 10 frames, 0.55 gives 5 and 1.0 gives 9 rather
    // than 10. With no frames the result is 0.
    return std::max(0, std::min(static_cast<int>(static_cast<float>(n) * v), n - 1));
}
} // namespace

VuMeter::VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds, const Settings& settings)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mSettings(settings),
      mFallTicks(settings.timeToZero / kTickMs), mHoldTicks(settings.timeShowPeak / kTickMs)
{
    // Without a fall or a peak nothing changes by itself, so parameter changes alone drive the
    // meter. Times are whole ticks: 400 ms is 10, and anything under 40 ms is 0.
    if (mSettings.goBackToZero || mSettings.showPeak)
        startTimer(kTickMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

std::unique_ptr<VuMeter> VuMeter::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    auto flag = [&](std::string_view attribute, bool fallback) {
        return XMLUtils::GetBoolAttributeOr(attribute, &node, style, fallback, constants);
    };
    auto integer = [&](std::string_view attribute, int fallback) {
        return XMLUtils::TruncateToInt(
            XMLUtils::GetComputedAttributeOr(attribute, &node, style, fallback, constants, kMaxMeterNumber));
    };
    Settings settings;
    settings.vertical = !flag(VuMeterNames::kHorizontal, false);
    settings.invert = flag(VuMeterNames::kInvert, false);
    settings.goBackToZero = flag(VuMeterNames::kGoBackToZero, true);
    settings.timeToZero = integer(VuMeterNames::kTimeToZero, 400);
    // Without this attribute the peak size and hold time keep the defaults of Settings.
    if (XMLUtils::FindAttribute(VuMeterNames::kShowPeak, &node, style) != nullptr)
    {
        settings.showPeak = flag(VuMeterNames::kShowPeak, false);
        settings.peakCursorSize = integer(VuMeterNames::kPeakCursorSize, 3);
        settings.timeShowPeak = integer(VuMeterNames::kTimeShowPeak, 400);
    }
    settings.edgeSize = integer(VuMeterNames::kEdgeSize, 4);
    settings.useParamMapping = flag(VuMeterNames::kUseParamMapping, false);
    settings.edgeColour =
        ZColour::GetColourAttributeOr(VuMeterNames::kEdgeColor, &node, style, juce::Colour(0x00FFFFFFu), context);
    const std::string fg = context.ExpandConstants(XMLUtils::GetAttributeOr(VuMeterNames::kFgImage, &node, style, ""));
    // A foreground image without a count is a single picture, not a strip.
    const int count = integer(VuMeterNames::kImageNb, fg.empty() ? 0 : 1);
    const std::string peak = context.ExpandConstants(XMLUtils::GetAttributeOr(VuMeterNames::kPeakImage, &node, style, ""));
    const int overlap = integer(VuMeterNames::kPeakImageOverlap, 0);

    auto meter = std::make_unique<VuMeter>(name, &builder, DeclaredParamIds(node, name, context), settings);
    // Loading needs the finished component, because the images are stored in it under their keys.
    meter->SetImages(fg, count, peak, overlap);
    return meter;
}

void VuMeter::SetImages(const std::string& fgName, int count, const std::string& peakName, int overlap)
{
    mImages.Load(*this, fgName, count, peakName, overlap, mSettings.vertical, true);
}

float VuMeter::ParameterLevel() const
{
    const IParameterController& controller = GetParameterControllerAt(0);
    const float v = controller.GetValue();
    if (!mSettings.useParamMapping)
        return VuScale(v);
    const WrapperLib::ParamValueMapping& mapping = controller.GetMapping();
    // The plain value as a share of the range's width: over 0 to 4, a plain 1 gives 0.25. Draw
    // clamps the result to 0..1.
    return mapping.NormalizedToPlain(v) / (mapping.GetMax() - mapping.GetMin());
}

void VuMeter::RepaintIfShown()
{
    if (IsShownWithAncestors(*this))
        Repaint();
}

void VuMeter::UpdateViewFromModel(int)
{
    // mLatest is the target Tick smooths towards, which it does only while a peak is shown.
    if (mSettings.showPeak)
        mLatest = ParameterLevel();
    Tick(false);
}

void VuMeter::timerCallback()
{
    Tick(true);
}

void VuMeter::Tick(bool fromTimer)
{
    const int n = mImages.GetCount();
    const float before = mLevel;
    // A rise is taken at once, a fall covers a fifth of the distance per call: from 0.5 towards 0
    // the level goes to 0.4.
    if (mSettings.showPeak)
        mLevel = mLevel > mLatest ? mLevel + 0.2f * (mLatest - mLevel) : mLatest;
    if (n >= 2)
        UpdateFrame();
    else if (std::abs(mLevel - before) > kMoved)
        RepaintIfShown();
    if (mSettings.showPeak)
    {
        if (mLevel > mPeak)
        {
            mPeak = std::clamp(mLevel, 0.0f, 1.0f);
            // Peak frames are one below the zero-based bar frame, with -1 for none: with 10 frames
            // a peak of 0.55 is frame 5 and gives 4.
            mPeakFrame = (n >= 1 ? FrameIndex(n, mPeak) : 0) - 1;
            // Hold and fall share one counter. With 400 ms each it starts at 20, and UpdatePeak
            // leaves the marker alone until it is down to 10.
            mPeakCounter = mHoldTicks + mFallTicks;
        }
        // The gap is spread over the ticks left, so the marker meets the level as the counter runs
        // out: a gap of 0.2 with 4 ticks left gives 0.05. With no ticks to spread over, the whole
        // gap goes at once.
        if (mFallTicks < 1 || mPeakCounter < 1)
            mStep = mPeak - mLevel;
        else
            mStep = (mPeak - mLevel) / static_cast<float>(std::min(mFallTicks, mPeakCounter));
    }
    // Frequent parameter changes must not shorten the hold or the fall, so they leave the counters
    // alone.
    if (fromTimer)
    {
        --mRemainingFallTicks;
        --mPeakCounter;
    }
    UpdateLevel();
    UpdatePeak();
}

void VuMeter::UpdateLevel()
{
    const float before = mLevel;
    const float l = ParameterLevel();
    if (!mSettings.goBackToZero)
        mLevel = l;
    else
    {
        if (l > mLevel)
        {
            mLevel = l;
            mRemainingFallTicks = mFallTicks;
            // The step takes the new level to zero in mFallTicks steps: 0.5 over 10 ticks is 0.05.
            // The first step is taken in this same call, so the level reads 0.45 afterwards.
            mStep = l / static_cast<float>(std::max(mFallTicks, 1));
        }
        if (mRemainingFallTicks >= 0)
        {
            mLevel -= mStep;
            // Written as a negation so that a NaN level is also reset to 0. The -1 ends the fall
            // until the parameter next exceeds the level.
            if (!(mLevel >= 0.0f))
            {
                mLevel = 0.0f;
                mRemainingFallTicks = -1;
            }
        }
    }
    if (std::abs(mLevel - before) > kMoved)
        RepaintIfShown();
    // The strip shows the level just computed, not the one before it.
    if (mImages.GetCount() >= 2)
        UpdateFrame();
}

void VuMeter::UpdateFrame()
{
    // Strip images are numbered from 1.
    const int frame = FrameIndex(mImages.GetCount(), mLevel) + 1;
    if (frame == mFrame)
        return;
    mFrame = frame;
    RepaintIfShown();
}

void VuMeter::UpdatePeak()
{
    // A counter above mFallTicks means the peak is held, a negative one that it has reached zero
    // and rests.
    if (!mSettings.showPeak || mPeakCounter > mFallTicks || mPeakCounter < 0)
        return;
    const float before = mPeak;
    const int beforeFrame = mPeakFrame;
    mPeak -= mStep;
    if (!(mPeak > 0.0f))
    {
        mPeak = 0.0f;
        mPeakCounter = -1;
    }
    else if (mPeakCounter == 0)
    {
        // Keeping the counter at 1 lets the marker go on following the level down on later ticks;
        // at 0 the counter becomes -1 and the marker stops.
        mPeakCounter = 1;
        mStep = (mPeak - mLevel) / static_cast<float>(std::max(mFallTicks, 1));
    }
    const int n = mImages.GetCount();
    if (n >= 2)
    {
        const int j = std::min(static_cast<int>(static_cast<float>(n) * mPeak), n - 1);
        mPeakFrame = j < 1 ? -1 : j - 1;
        if (mPeakFrame != beforeFrame)
            RepaintIfShown();
    }
    else if (std::abs(mPeak - before) > kMoved)
        RepaintIfShown();
}

void VuMeter::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    const int length = mSettings.vertical ? getHeight() : getWidth();
    // Kept as a fraction so the cursor grows with the meter: 3 pixels of 150 is 0.02. A length of
    // 0 leaves the default.
    if (length > 0)
        mCursorFraction = static_cast<float>(mSettings.peakCursorSize) / static_cast<float>(length);
}

void VuMeter::UpdateChildrenBounds()
{
    mImages.RefreshPeakStrip(*this);
    // At least one pixel, as a small scale would truncate the edge to nothing: 4 at scale 0.2 is
    // 0.8.
    mScaledEdge = std::max(1, static_cast<int>(GetScale() * static_cast<float>(mSettings.edgeSize)));
}

void VuMeter::Draw(juce::Graphics& g)
{
    const float v = std::clamp(mLevel, 0.0f, 1.0f);
    const int w = getWidth();
    const int h = getHeight();
    const juce::Rectangle<int> bar = mImages.BarRect(w, h, v, mSettings.vertical, mSettings.invert);
    const juce::Image image = mImages.BarImage(*this, mFrame);
    if (image.isValid())
    {
        SmartComponent::Draw(g);
        VuMeterImages::DrawImagePart(g, image, bar, w, h, false);
    }
    else
    {
        g.setColour(GetBackground().GetInheritedColour());
        g.fillRect(bar);
        if (mSettings.edgeColour.getAlpha() != 0)
        {
            // The edge lies on the bar's moving end: the top of a vertical bar, or its bottom when
            // inverted.
            const int e = mScaledEdge;
            g.setColour(mSettings.edgeColour);
            if (!mSettings.vertical)
                g.fillRect(mSettings.invert ? bar.getX() : bar.getWidth() - e, 0, e, bar.getHeight());
            else
                g.fillRect(bar.getX(), mSettings.invert ? bar.getHeight() - e : bar.getY(), bar.getWidth(), e);
        }
    }
    const float p = std::clamp(mPeak, 0.0f, 1.0f);
    // A marker level with the bar or below it is not drawn.
    if (mSettings.showPeak && p > v)
        mImages.DrawPeak(g, *this, p, mPeakFrame, mFrame, mCursorFraction, mSettings.vertical,
                         GetBackground().GetInheritedColour());
}

} // namespace Corvane::JuceCorvaneLib
