/*
 * Keeps one normalised value per bar in mValues and moves it in both directions: mouse gestures go
 * through PositionToBar and ApplyTool to SetBarValue, which writes the parameter, while
 * UpdateViewFromModel takes parameter values back in. The height shown and the parameter's value
 * can differ by a shift, so both paths convert between them. Presets bypass the tools and send
 * mValues out as a block through WriteAll. While the timer runs, mValues is what the animation
 * shows and mTargets holds where it is going.
 */
#include "jucecorvanelib/src/widgets/Histogram.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{

/** True only for a number that is 1 once truncated; a text that is no
    number refuses the file. */
bool ReadsAsOne(const XmlNode& node, std::string_view name)
{
    const XmlAttribute* found = XMLUtils::FindAttribute(name, &node, nullptr);
    return found != nullptr && XMLUtils::ReadAttributeInRange<int>(*found, INT_MIN, INT_MAX) == 1;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

// mRest is computed from mOptions, not from the moved-from argument, so mOptions must stay
// declared before mRest in the class.
Histogram::Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<int>& paramIds, int barCount, Options options)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mOptions(std::move(options)),
      mRest(mOptions.isSigned ? 0.5f : 0.0f)
{
    if (barCount < 0 || static_cast<std::size_t>(barCount) != paramIds.size())
        CORVANE_THROW("Histogram: The number of bars is different from the number of parameters");
    const auto n = static_cast<std::size_t>(barCount);
    mValues.assign(n, mRest);
    mScaleBase.assign(n, mRest);
    mTargets.assign(n, mRest);
    mLocked.assign(n, false);
    // BarCount is the size of mValues, so the arrays must be filled before this call, which walks
    // them and writes mLocked.
    SwitchRestriction(0);
    RegisterSignal("AnimationTriggered", &mAnimationTriggered);
    RegisterSlot<void(int)>("SwitchTool", [this](int tool) { SwitchTool(tool); });
    RegisterSlot<void(int)>("SwitchRestriction", [this](int mode) { SwitchRestriction(mode); });
    RegisterSlot<void()>("Reset", [this] { Reset(); });
    RegisterSlot<void()>("Animate", [this] { Animate(); });
    // Each slot captures its own string copy of the preset name, which FillPreset later compares
    // by content.
    for (const char* preset :
         {"SineHarmonics", "SawtoothHarmonics", "SquareHarmonics", "TriangleHarmonics", "TrianglePhases"})
        RegisterSlot<void()>(preset, [this, name = std::string(preset)] { FillPreset(name); });
}

// Stopped while the object is still whole, so that no tick can reach timerCallback after the
// arrays are gone.
Histogram::~Histogram()
{
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent> Histogram::Create(XmlNode& node, const std::string& name,
                                                                 DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    std::vector<int> ids(attributes.paramIndices.begin(), attributes.paramIndices.end());
    if (ids.empty() && attributes.paramIndex >= 0)
        ids.push_back(attributes.paramIndex);
    // The node's own attributes: a style does not shape the bars.
    const auto text = [&node](std::string_view attribute) -> const XmlAttribute* {
        return XMLUtils::FindAttribute(attribute, &node, nullptr);
    };
    // The constructor throws unless this equals the number of parameters, so a node that leaves
    // out bars-count must bind exactly 16.
    int bars = 16;
    if (const XmlAttribute* found = text("bars-count"))
        bars = XMLUtils::ReadAttributeInRange<int>(*found, 0, INT_MAX);
    Options options;
    options.isSigned = ReadsAsOne(node, "signed");
    options.feedback = ReadsAsOne(node, "feedback-mode");
    if (const XmlAttribute* found = text("shift"))
        options.shift = XMLUtils::ReadAttributeInRange<float>(*found, -FLT_MAX, FLT_MAX);
    if (const XmlAttribute* found = text("tooltip-text"))
        options.tooltipLabel = std::string(XMLUtils::ValueOf(*found));
    return std::make_unique<Histogram>(name, context.controllerGenerator, ids, bars, std::move(options));
}

// Recomputes every lock from the harmonic number n, which is the bar index plus one. The bar
// values are left as they are, and a mode without a case unlocks all the bars.
void Histogram::SwitchRestriction(int mode)
{
    mRestriction = mode;
    for (int i = 0; i < BarCount(); ++i)
    {
        const int n = i + 1;
        bool locked = false;
        switch (mode)
        {
        case 1: locked = n % 2 == 0; break;
        case 2: locked = n % 2 != 0; break;
        // Leaves harmonics 1, 2, 4, 8 and so on free.
        case 3: locked = !IsPowerOfTwo(n); break;
        // Leaves three times a power of two free: 3, 6, 12, 24. Harmonic 9 is locked because 9 / 3
        // = 3 is no power of two.
        case 4: locked = !(n % 3 == 0 && IsPowerOfTwo(n / 3)); break;
        default: break;
        }
        mLocked[static_cast<std::size_t>(i)] = locked;
    }
    Repaint();
}

// Sends mValues to the parameters as they stand, without the shift or the lock test of
// SetBarValue, so a preset also reaches locked bars.
void Histogram::WriteAll()
{
    for (int i = 0; i < BarCount(); ++i)
        SetParamNormValue(GetParamIdFromIdx(i), mValues[static_cast<std::size_t>(i)], true);
    Repaint();
}

void Histogram::Reset()
{
    std::fill(mValues.begin(), mValues.end(), 0.0f);
    WriteAll();
}

void Histogram::FillPreset(const std::string& name)
{
    for (std::size_t i = 0; i < mValues.size(); ++i)
    {
        const float harmonic = static_cast<float>(i + 1);
        // An even index is an odd harmonic, since bar 0 is harmonic 1. At i = 2, harmonic 3, the
        // square series gives 1/3, the triangle series 1/9 and the triangle phases 0.5. Those
        // phases are 0.5 for harmonics 3, 7, 11 and 0 for the others.
        const bool even = i % 2 == 0;
        float value = 0.0f;
        if (name == "SineHarmonics")
            value = i == 0 ? 1.0f : 0.0f;
        else if (name == "SawtoothHarmonics")
            value = 1.0f / harmonic;
        else if (name == "SquareHarmonics")
            value = even ? 1.0f / harmonic : 0.0f;
        else if (name == "TriangleHarmonics")
            value = even ? static_cast<float>(1.0 / std::pow(static_cast<double>(i + 1), 2.0)) : 0.0f;
        else if (name == "TrianglePhases")
            value = even && (i / 2) % 2 == 1 ? 0.5f : 0.0f;
        mValues[i] = value;
    }
    WriteAll();
}

// Maps a pixel to a bar and a height, with positions outside the component held to its edges so
// that a drag may leave it. Bar stays -1 when there are no bars or no area, and callers test for
// that.
Histogram::Mapped Histogram::PositionToBar(int x, int y) const
{
    Mapped mapped;
    const int w = getWidth();
    const int h = getHeight();
    const int n = BarCount();
    if (n == 0 || w <= 0 || h <= 0)
        return mapped;
    // With 16 bars over 320 pixels, x = 45 gives 720 / 320 = bar 2. At x = w the division gives n,
    // one past the end, hence the min.
    mapped.bar = std::min(n - 1, (n * std::clamp(x, 0, w)) / w);
    mapped.value = std::min(1.0f, static_cast<float>(h - std::clamp(y, 0, h)) / static_cast<float>(h));
    return mapped;
}

// Moves a discrete value half the item count round the circle of items. With 4 items, 0.5 is item
// 2, which becomes (2 + 2) % 4 = item 0 and returns 0; 0.0 becomes item 2 and returns 2/3. One
// item or none gives 0, which also avoids dividing by zero.
float Histogram::Rotated(float value, int count)
{
    if (count <= 1)
        return 0.0f;
    const int e = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
    return static_cast<float>((e + count / 2) % count) / static_cast<float>(count - 1);
}

float Histogram::Shifted(float value, float previous) const
{
    // A sum of exactly 1 comes out of fmod as 0, so top and bottom look alike here; the bar's
    // previous height decides. With shift 0.5 and value 0.5, a bar last shown above rest goes to 1
    // and the others to 0.
    float s = std::fmod(mOptions.shift + value, 1.0f);
    // A bar at the top does not wrap to the bottom.
    if (s == 0.0f && previous > mRest)
        s = 1.0f;
    return s;
}

// Bars out of range or locked are skipped silently, which lets the tools run over whole ranges
// without testing each bar.
void Histogram::SetBarValue(int bar, float value)
{
    if (bar < 0 || bar >= BarCount() || mLocked[static_cast<std::size_t>(bar)])
        return;
    const int id = GetParamIdFromIdx(bar);
    const IParameterController& controller = GetParameterController(id);
    float& shown = mValues[static_cast<std::size_t>(bar)];
    float written = value;
    if (controller.IsDiscrete())
    {
        written = Rotated(value, controller.GetNbItems());
        SetParamNormValue(id, written, true);
    }
    else
    {
        if (mOptions.shift != 0.0f)
            written = std::fmod(mOptions.shift + value, 1.0f);
        SetParamNormValue(id, written, false);
    }
    // The shift is added a second time to get back from the parameter's value to a height. With
    // shift 0.5, a height of 0.75 is written as 0.25 and shown as 0.75 again.
    shown = mOptions.shift != 0.0f ? Shifted(written, shown) : written;
}

void Histogram::ApplyTool(int x, int y, const juce::MouseEvent& e)
{
    int tool = mTool;
    if (tool == kByModifier)
    {
        const juce::ModifierKeys mods = e.mods;
        // The right button wins over Shift, and Shift over Alt, when several are held.
        tool = mods.isRightButtonDown() ? kRest : mods.isShiftDown() ? kLine : mods.isAltDown() ? kScale : kDraw;
    }
    mCurrent = PositionToBar(x, y);
    UpdateTooltip(x);
    if (mCurrent.bar < 0)
        return;
    // Orders the press and the current position from left to right, so the range loops below can
    // count upwards when the drag goes left. Within a single bar the current height replaces the
    // pressed one.
    Mapped start = mPress;
    Mapped end = mCurrent;
    if (mCurrent.bar < mPress.bar)
        std::swap(start, end);
    else if (mCurrent.bar == mPress.bar)
        start = end = mCurrent;

    switch (tool)
    {
    case kDraw: SetBarValue(mCurrent.bar, mCurrent.value); break;
    case kLine:
        if (start.bar == end.bar)
            SetBarValue(end.bar, end.value);
        else
        {
            // The bars between the two ends are interpolated: from bar 2 at 0.2 to bar 6 at 0.6
            // the slope is 0.1, so bar 4 gets 0.4. The divisor is not zero because equal bars took
            // the branch above.
            const float slope = (end.value - start.value) / static_cast<float>(end.bar - start.bar);
            for (int j = start.bar; j <= end.bar; ++j)
                SetBarValue(j, start.value + static_cast<float>(j - start.bar) * slope);
        }
        break;
    case kRest:
        for (int j = start.bar; j <= end.bar; ++j)
            SetBarValue(j, mRest);
        break;
    case kScale:
        // The press only records the starting height and a copy of the bars; scaling begins with
        // the first drag step.
        if (!mMoved)
        {
            mLastY = static_cast<float>(y);
            if (mPressed)
                mScaleBase = mValues;
        }
        else if (getHeight() > 0)
        {
            const float factor = (mLastY - static_cast<float>(y)) / static_cast<float>(getHeight());
            mLastY = static_cast<float>(y);
            for (int j = 0; j < BarCount(); ++j)
            {
                float& base = mScaleBase[static_cast<std::size_t>(j)];
                // Bars at rest are left out, so in signed mode the middle line does not grow with
                // the others.
                if (base == mRest)
                    continue;
                // The base is kept unclamped and only the written value is limited, so bars pushed
                // past the top keep their proportions when the mouse comes back. Moving up 20
                // pixels in a height of 200 multiplies by 1.1.
                base *= 1.0f + factor;
                SetBarValue(j, std::clamp(base, 0.0f, 1.0f));
            }
        }
        break;
    default: break;
    }
    Repaint();
}

// mPressed and mPress must be set before ApplyTool: the scale tool takes its copy only while
// pressed, and the line and rest tools start from mPress.
void Histogram::mouseDown(const juce::MouseEvent& e)
{
    mPressed = true;
    mPress = PositionToBar(e.x, e.y);
    ApplyTool(e.x, e.y, e);
}

void Histogram::mouseDrag(const juce::MouseEvent& e)
{
    mMoved = true;
    if (mPressed)
        ApplyTool(e.x, e.y, e);
}

void Histogram::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
    mMoved = false;
    mPress.bar = -1;
    mCurrent.bar = -1;
}

// The default is a parameter value, not a drawn height, so no shift is added. mValues is not
// touched here; UpdateViewFromModel is what sets it from the parameter.
void Histogram::mouseDoubleClick(const juce::MouseEvent& e)
{
    const Mapped mapped = PositionToBar(e.x, e.y);
    if (mapped.bar < 0)
        return;
    const int id = GetParamIdFromIdx(mapped.bar);
    SetParamNormValue(id, GetParameterController(id).GetDefaultValue(), true);
}

void Histogram::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    UpdateTooltip(e.x);
}

void Histogram::UpdateTooltip(int x)
{
    const Mapped mapped = PositionToBar(x, 0);
    if (mapped.bar < 0)
        return;
    const IParameterController& controller = GetParameterController(GetParamIdFromIdx(mapped.bar));
    std::string value;
    if (controller.IsDiscrete())
    {
        const int index = controller.GetDiscreteIndex();
        const std::vector<std::string>& names = controller.GetItems();
        if (index >= 0 && static_cast<std::size_t>(index) < names.size())
            value = names[static_cast<std::size_t>(index)];
    }
    // Reached by continuous parameters and by discrete ones whose index has no name. Bar 2 at 0.5
    // then reads "Harmonic 3 Level: 0.500" when no label was given.
    if (value.empty())
    {
        char text[32];
        SnprintfC(text, sizeof text, "%.3f", static_cast<double>(mValues[static_cast<std::size_t>(mapped.bar)]));
        value = text;
    }
    const std::string& label = mOptions.tooltipLabel.empty() ? std::string("Level") : mOptions.tooltipLabel;
    GetTooltipSettings().text = "Harmonic " + std::to_string(mapped.bar + 1) + " " + label + ": " + value;
}

void Histogram::UpdateViewFromModel(int paramId)
{
    const int bar = GetParamIdxFromId(paramId);
    if (bar < 0 || bar >= BarCount())
        return;
    const IParameterController& controller = GetParameterController(paramId);
    const float v = controller.GetValue();
    const auto i = static_cast<std::size_t>(bar);
    float value = v;
    if (mOptions.shift != 0.0f)
        value = controller.IsDiscrete() ? Rotated(v, controller.GetNbItems()) : Shifted(v, mValues[i]);
    // During an animation the new value becomes the target and the growth restarts from step 0.
    // Writing mValues instead would be lost at the next tick, which recomputes it from mTargets.
    if (isTimerRunning())
    {
        mTargets[i] = value;
        mStep = 0;
    }
    else
        mValues[i] = value;
    repaint();
}

void Histogram::Animate()
{
    // A second call while running would take the half-grown bars as targets, so it is ignored.
    if (isTimerRunning())
        return;
    mTargets = mValues;
    std::fill(mValues.begin(), mValues.end(), mRest);
    mStep = 0;
    startTimer(kAnimationPeriodMs);
    mAnimationTriggered();
    repaint();
}

void Histogram::timerCallback()
{
    // An ease-in, ease-out curve over ten steps: b is 0 at step 0, 0.5 at step 5, where both
    // halves meet, and 1 at step 10.
    const float a = static_cast<float>(mStep) * 0.1f;
    const float b = a < 0.5f ? 8.0f * std::pow(a, 4.0f) : 1.0f - 8.0f * std::pow(a - 1.0f, 4.0f);
    bool arrived = true;
    for (std::size_t i = 0; i < mValues.size(); ++i)
    {
        const float t = mTargets[i];
        // Signed bars below the middle grow downwards from 0.5 and stop at their target; the
        // others grow upwards. Signed bars at 0 or 1 arrive at step 5, where b is 0.5, while
        // unsigned bars above 0 need b to reach 1.
        if (mOptions.isSigned && t < 0.5f)
        {
            mValues[i] = std::max(mRest - (1.0f - t) * b, t);
            arrived = arrived && !(mValues[i] > t);
        }
        else
        {
            mValues[i] = std::min(t * b + mRest, t);
            arrived = arrived && !(mValues[i] < t);
        }
    }
    if (arrived)
    {
        mValues = mTargets;
        stopTimer();
    }
    ++mStep;
    Repaint();
}

void Histogram::Draw(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(GetBackground().GetInheritedColour());
    const int n = BarCount();
    if (n == 0)
        return;
    const juce::Colour fg = GetForeground().GetInheritedColour();
    // The integer width leaves a gap of about two pixels between bars: 16 bars over 320 pixels are
    // 20 apart and 18 wide, and bar 3 starts at x = 61.
    const float bw = static_cast<float>(w) / static_cast<float>(n);
    const int iw = static_cast<int>(bw - 2.0f);
    const int half = h / 2;
    for (int i = 0; i < n; ++i)
    {
        const float v = mValues[static_cast<std::size_t>(i)];
        const int x = juce::roundToInt(static_cast<float>(i) * bw) + 1;
        int top = 0;
        int height = 0;
        bool upper = true;
        if (mOptions.isSigned && v >= 0.5f)
        {
            // k is zero or negative, the distance from the top edge. With h = 100 and v = 0.75, k
            // is -25, so the bar starts at 26 and is 50 - 25 = 25 high.
            const int k = static_cast<int>((v - 1.0f) * static_cast<float>(h));
            top = 1 - k;
            height = half + k;
        }
        else if (mOptions.isSigned)
        {
            top = half;
            height = static_cast<int>((0.5f - v) * static_cast<float>(h));
            upper = false;
        }
        else
        {
            top = std::max(0, static_cast<int>((1.0f - v) * static_cast<float>(h)));
            height = h - top;
        }
        if (!mOptions.feedback)
        {
            // The cast picks the 0 to 255 overload of withAlpha; the other one takes a float from
            // 0 to 1.
            g.setColour(fg.withAlpha(static_cast<std::uint8_t>(26)));
            g.fillRect(x, 0, iw, h);
        }
        if (height == 0)
            continue;
        g.setColour(mLocked[static_cast<std::size_t>(i)] ? fg.withAlpha(static_cast<std::uint8_t>(128)) : fg);
        // Feedback mode draws just a four-pixel cap beyond the bar's end: above it for upper bars,
        // below it for signed bars under the middle.
        if (!mOptions.feedback)
            g.fillRect(x, top, iw, height);
        else if (upper)
            g.fillRect(x, top - 4, iw, 4);
        else
            g.fillRect(x, top + height, iw, 4);
    }
    if (!mOptions.feedback && w > 0)
    {
        g.setColour(fg);
        const float y = mRest == 0.5f ? static_cast<float>(static_cast<int>(static_cast<float>(h) * 0.5f))
                                      : static_cast<float>(h - 1);
        g.fillRect(juce::Rectangle<float>(0.0f, y, static_cast<float>(w), 1.0f));
    }
}

} // namespace Corvane::JuceCorvaneLib
