/*
 * Shows and edits the start and end markers of a sample and its loop, together with tune and
 * feedback bars. The four marker values sit in mValues as fractions of the sample, in the order
 * sample start, sample end, loop start, loop end, and XOf turns them into pixels for the current
 * zoom. Mouse drags, parameter changes and named slots move them, keeping the loop within the
 * sample. WriteMarker sends values to the parameters, with mLockUpdate holding off the constraints
 * while they come back. Publish then stores a new draw list under mLock, and RenderOpenGL draws a
 * copy of it.
 */
#include "jucecorvanelib/src/widgets/samples/SampleMarker.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// A title's position is its role number, so the order must agree with the role constants and with
// mValues.
constexpr std::array<const char*, SampleMarker::kRoleCount> kRoleTitles{
    "Sample Start", "Sample End", "Loop Start", "Loop End", "Loop Active", "Tune Position", "Feedback"};
// In pixels: markers no further apart than this count as lying on top of each other in
// HitTestMarker.
constexpr float kTieDistance = 1.5f;

// The corners go round the rectangle in order, as a quad needs; crossing them would fold the
// shape.
void AddRectangle(GLPrimitive& quads, float x0, float y0, float x1, float y1, juce::Colour colour)
{
    quads.vertices.push_back({x0, y0, colour});
    quads.vertices.push_back({x1, y0, colour});
    quads.vertices.push_back({x1, y1, colour});
    quads.vertices.push_back({x0, y1, colour});
}
} // namespace

std::unique_ptr<SampleMarker> SampleMarker::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    if (attributes.paramIndices.empty())
        CORVANE_THROW("Missing parameters for component '" + name + "' ");
    const XmlNode* style = context.GetStyledNode(&node);
    // The minimum loop width can be given in samples or in milliseconds, and giving both is an
    // error.
    if (XMLUtils::FindAttribute("min-loop-w", &node, style) != nullptr &&
        XMLUtils::FindAttribute("min-loop-w-in-ms", &node, style) != nullptr)
        CORVANE_THROW(std::string("[SampleMarker] Attributes") + " " + "min-loop-w" + " and " + "min-loop-w-in-ms" +
                      " are exclusive for component " + name);
    const auto& constants = context.GetDoubleConstants();
    const auto number = [&](const char* attribute, double defaultValue) {
        return XMLUtils::GetComputedAttributeOr(attribute, &node, style, defaultValue, constants, DBL_MAX);
    };
    const auto flag = [&](const char* attribute, bool defaultValue) {
        return XMLUtils::GetBoolAttributeOr(attribute, &node, style, defaultValue, constants);
    };
    const auto colour = [&](const char* attribute, juce::Colour defaultColour) {
        return ZColour::GetColourAttributeOr(attribute, &node, style, defaultColour, context);
    };
    Options options;
    // Both minimum widths are stored, and the connected slot decides which one counts:
    // SampleLength uses the samples, SampleLengthAndSR the milliseconds.
    options.minLoopSamples = XMLUtils::TruncateToInt(number("min-loop-w", 0.0));
    options.minLoopMs = static_cast<float>(number("min-loop-w-in-ms", 1.0));
    // A share of the component's height: 0.15 of 200 pixels makes markers 30 pixels high.
    options.markerHeightRatio = static_cast<float>(number("marker-height-ratio", 0.15));
    options.sampleMarkerColour = colour("sample-marker-color", juce::Colour(0xffffffffu));
    options.loopMarkerColour = colour("loop-marker-color", juce::Colour(0xffffffffu));
    options.fillOutside = flag("fill-outside-markers", true);
    options.hideLoopWhenInactive = flag("hide-loop-markers-when-unactive", false);
    // kUnset records that no colour was given. The drawing then lightens the marker's own colour
    // on hover, and leaves out the loop fill.
    options.hoverColour = colour("marker-hover-color", juce::Colour(kUnset));
    options.preserveLoopSize = flag("preserve-loop-size", false);
    options.withBottomLine = flag("with-bottom-line", false);
    options.loopFillColour = colour("loop-fill-color", juce::Colour(kUnset));
    // Only "full" selects the full shape; any other text gives the half one.
    options.fullLoopShape =
        context.ExpandConstants(XMLUtils::GetAttributeOr("loop-markers-shape", &node, style, "half")) == "full";
    return std::make_unique<SampleMarker>(name, &builder, attributes.paramIndices, attributes.entries, options);
}

SampleMarker::SampleMarker(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<int>& paramIds, const std::vector<std::string>& titles,
                           const Options& options)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mOptions(options)
{
    // -1 stands for a role without a parameter, which WriteMarker and PushLoopMarker then skip.
    mRoleParams.fill(-1);
    // Titles and ids are paired by position up to the shorter list. The title "Loop End" with id
    // 42 sets mRoleParams[3] to 42; unknown titles are ignored, and a repeated title keeps its
    // last id.
    for (std::size_t i = 0; i < titles.size() && i < paramIds.size(); ++i)
    {
        const auto role = std::find(kRoleTitles.begin(), kRoleTitles.end(), titles[i]);
        if (role != kRoleTitles.end())
            mRoleParams[static_cast<std::size_t>(role - kRoleTitles.begin())] = paramIds[i];
    }
    // Indexed by marker like mValues: two sample markers, then two loop markers.
    mMarkerColours = {options.sampleMarkerColour, options.sampleMarkerColour, options.loopMarkerColour,
                      options.loopMarkerColour};
    RegisterSignal("OptimalZoom", &mOptimalZoom);
    SetOpenGLRendered(true);
}

const AttributesDescription& SampleMarker::GetAttributesDescription() const
{
    using namespace DrawableAttributes;
    using M = SampleMarker;
    // Built once and shared by all markers, which is why the accessors take the marker as an
    // argument and capture nothing.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "samplemarker";
        AddColour<M>(
            d, "sample-marker-color", juce::Colour(0xffffffffu), [](const M& m) { return m.mOptions.sampleMarkerColour; },
            [](M& m, juce::Colour c) {
                // The colour is held twice, in the options for reading back and per marker for
                // drawing, so both must change together. The published list has colours in its
                // vertices and needs rebuilding as well.
                m.mOptions.sampleMarkerColour = c;
                m.mMarkerColours[0] = m.mMarkerColours[1] = c;
                m.Publish();
            });
        AddColour<M>(
            d, "loop-marker-color", juce::Colour(0xffffffffu), [](const M& m) { return m.mOptions.loopMarkerColour; },
            [](M& m, juce::Colour c) {
                m.mOptions.loopMarkerColour = c;
                m.mMarkerColours[2] = m.mMarkerColours[3] = c;
                m.Publish();
            });
        AddColour<M>(
            d, "marker-hover-color", juce::Colour(kUnset), [](const M& m) { return m.mOptions.hoverColour; },
            [](M& m, juce::Colour c) {
                // An unchanged colour skips the rebuild and the repaint.
                if (c == m.mOptions.hoverColour)
                    return;
                m.mOptions.hoverColour = c;
                m.Publish();
            });
        AddColour<M>(
            d, "loop-fill-color", juce::Colour(kUnset), [](const M& m) { return m.mOptions.loopFillColour; },
            [](M& m, juce::Colour c) {
                if (c == m.mOptions.loopFillColour)
                    return;
                m.mOptions.loopFillColour = c;
                m.Publish();
            });
        return d;
    }();
    return description;
}

// Slots are registered when their name is first asked for. True means the name was known here;
// other names go to the base class.
bool SampleMarker::TryRegisterSlot(const std::string& name)
{
    // The inner slot copies the marker number because it outlives this call, whereas the name is
    // needed only during it.
    const auto hover = [this, &name](int marker) {
        RegisterSlot<void()>(name, [this, marker] {
            mHovered = marker;
            Publish();
        });
        return true;
    };
    if (name == "NewZoom")
    {
        // The arguments are a length and a start. OnZoomChanged runs before the shapes are placed
        // and published with the new zoom.
        RegisterSlot<void(double, double)>(name, [this](double length, double start) {
            mZoomLength = static_cast<float>(length);
            mZoomStart = static_cast<float>(start);
            OnZoomChanged(length, start);
            UpdateMarkerShapes();
        });
        return true;
    }
    if (name == "SendOptimalZoom")
    {
        // Sends a length and a start, the order NewZoom takes: markers at 0.25 and 0.75 send (0.5,
        // 0.25).
        RegisterSlot<void()>(name, [this] { mOptimalZoom(mValues[1] - mValues[0], mValues[0]); });
        return true;
    }
    if (name == "SampleLength")
    {
        RegisterSlot<void(int)>(name, [this](int frames) {
            // The minimum width as a fraction of the sample: 441 samples out of 44100 frames give
            // 0.01. It is capped at the whole sample, and a sample without frames gives 0 instead
            // of a division by zero.
            mMinLoopWidth =
                frames < 1 ? 0.0f
                           : static_cast<float>(std::min(1.0, static_cast<double>(mOptions.minLoopSamples) / frames));
        });
        return true;
    }
    if (name == "SampleLengthAndSR")
    {
        RegisterSlot<void(double, double)>(name, [this](double frames, double rate) {
            // Milliseconds become frames and then a fraction: 10 ms at 44100 Hz are 441 frames,
            // which is 0.005 of 88200.
            mMinLoopWidth = frames < 1.0 ? 0.0f
                                         : static_cast<float>(std::min(
                                               1.0, static_cast<double>(mOptions.minLoopMs) * 0.001 * rate / frames));
        });
        return true;
    }
    if (name == "LockUpdate")
    {
        // This is the flag WriteMarker uses too. While it is on, parameter changes still move the
        // markers but are not constrained.
        RegisterSlot<void(int)>(name, [this](int on) { mLockUpdate = on != 0; });
        return true;
    }
    if (name == "MarkerChanged")
    {
        RegisterSlot<void(int, float)>(name, [this](int paramId, float value) {
            // Not forced, so the parameter is written only when the constraints alter the value.
            ApplyMarkerChange(paramId, value, false);
            Publish();
        });
        return true;
    }
    if (name == "TrimStartHover")
        return hover(kSampleStart);
    if (name == "TrimEndHover")
        return hover(kSampleEnd);
    if (name == "LoopStartHover")
        return hover(kLoopStart);
    if (name == "LoopEndHover")
        return hover(kLoopEnd);
    if (name == "NoHover")
        return hover(kNoMarker);
    if (name == "ActivateConstraints" || name == "DeactivateConstraints")
    {
        // One branch serves both names; which of them was asked for is settled at registration and
        // kept in the slot.
        const bool off = name == "DeactivateConstraints";
        RegisterSlot<void()>(name, [this, off] { mConstraintsOff = off; });
        return true;
    }
    return SmartComponent::TryRegisterSlot(name);
}

void SampleMarker::GetHorizontalMargin(float, float, float& margin) const
{
    margin = 0.0f;
}

float SampleMarker::ClampPosition(float value) const
{
    return std::clamp(value, 0.0f, 1.0f);
}

float SampleMarker::XOf(float value) const
{
    // With zoom start 0.5, zoom length 0.25, a draw width of 400 and no margin, the value 0.625
    // lands at x = 200. Values outside the zoom give positions outside the draw area, which
    // callers have to expect.
    return (value - mZoomStart) / mZoomLength * mDrawWidth + mMargin;
}

int SampleMarker::RoleOfParam(int paramId) const
{
    // Absent roles are stored as -1, so a negative id would otherwise match one of them.
    if (paramId < 0)
        return -1;
    for (std::size_t role = 0; role < mRoleParams.size(); ++role)
        if (mRoleParams[role] == paramId)
            return static_cast<int>(role);
    return -1;
}

void SampleMarker::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // The margin must be known before the draw width, and both before XOf places the shapes.
    GetHorizontalMargin(static_cast<float>(getWidth()), static_cast<float>(getHeight()), mMargin);
    mDrawWidth = static_cast<float>(getWidth()) - 2.0f * mMargin;
    UpdateMarkerShapes();
}

// Sample markers are flags at the top, loop markers flags at the bottom, each pointing into its
// range. With h = 100 and r = 0.2, the start marker is (x, 20), (x + 20, 10), (x, 0). The loop
// start has its edge from 80 to 100 and its tip at y = 100 in the half shape or 90 in the full
// one. Nothing is published here; that is left to the caller.
void SampleMarker::UpdateMarkerShape(int marker)
{
    const auto h = static_cast<float>(getHeight());
    const float r = mOptions.markerHeightRatio;
    const float x = XOf(mValues[static_cast<std::size_t>(marker)]);
    Triangle& t = mShapes[static_cast<std::size_t>(marker)];
    const float y3 = mOptions.fullLoopShape ? (1.0f - r / 2.0f) * h : h;
    switch (marker)
    {
    case kSampleStart: t = {{{x, r * h}, {x + r * h, r * h / 2.0f}, {x, 0.0f}}}; break;
    case kSampleEnd: t = {{{x, r * h}, {x - r * h, r * h / 2.0f}, {x, 0.0f}}}; break;
    case kLoopStart: t = {{{x, (1.0f - r) * h}, {x, h}, {x + r * h, y3}}}; break;
    default: t = {{{x, (1.0f - r) * h}, {x, h}, {x - r * h, y3}}}; break;
    }
}

void SampleMarker::UpdateMarkerShapes()
{
    for (int marker = 0; marker < 4; ++marker)
        UpdateMarkerShape(marker);
    Publish();
}

// The flags are tried first, then the bars within a distance. On overlapping flags the lowest
// marker number wins.
int SampleMarker::HitTestMarker(juce::Point<float> point) const
{
    const bool loops = LoopMarkersVisible();
    for (int marker = 0; marker < 4; ++marker)
    {
        if (marker >= kLoopStart && !loops)
            break;
        const Triangle& t = mShapes[static_cast<std::size_t>(marker)];
        // The point is expressed through the two edges that leave the first corner. It is inside
        // when both shares are at least 0 and their sum is at most 1.
        const juce::Point<float> e0 = t[1] - t[0];
        const juce::Point<float> e1 = t[2] - t[0];
        const juce::Point<float> p = point - t[0];
        const float d = e0.x * e1.y - e1.x * e0.y;
        // A flag without area cannot be hit, and going on would divide by zero.
        if (d == 0.0f)
            continue;
        const float u = (p.x * e1.y - e1.x * p.y) / d;
        const float v = (e0.x * p.y - p.x * e0.y) / d;
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
            return marker;
    }
    const auto h = static_cast<float>(getHeight());
    // The upper half belongs to the sample markers and the lower to the loop markers; with the
    // loop hidden, the sample markers take the whole height.
    const bool upper = point.y <= h / 2.0f || !loops;
    int found = kNoMarker;
    // The reach to either side of a bar equals the flag's height, so h = 100 with a ratio of 0.15
    // gives 15 pixels. The start marker is tested first and wins when both are in reach.
    for (const int marker : upper ? std::array<int, 2>{kSampleStart, kSampleEnd} : std::array<int, 2>{kLoopStart, kLoopEnd})
        if (std::abs(XOf(mValues[static_cast<std::size_t>(marker)]) - point.x) < h * mOptions.markerHeightRatio)
        {
            found = marker;
            break;
        }
    // Markers on top of each other can still be pulled apart.
    if (found == kLoopStart && XOf(mValues[2]) <= XOf(mValues[0]) + kTieDistance &&
        XOf(mValues[2]) + kTieDistance >= XOf(mValues[3]))
        return kLoopEnd;
    // At the left edge of the view a start marker has no visible room to move left, so the end
    // marker is handed out and can be dragged right.
    if (found == kSampleStart && XOf(mValues[0]) + kTieDistance >= XOf(mValues[1]) && XOf(mValues[0]) == 0.0f)
        return kSampleEnd;
    return found;
}

// Away from the markers the component reports no hit, so mouse events there go to what lies behind
// it.
bool SampleMarker::hitTest(int x, int y)
{
    return SmartComponent::hitTest(x, y) &&
           HitTestMarker({static_cast<float>(x), static_cast<float>(y)}) != kNoMarker;
}

void SampleMarker::mouseMove(const juce::MouseEvent& e)
{
    // The marker chosen here is the one mouseDrag moves. It is not chosen again during a drag, so
    // passing another marker does not switch to it.
    mHovered = HitTestMarker(e.position);
    setMouseCursor(mHovered != kNoMarker ? juce::MouseCursor::LeftRightResizeCursor
                                         : juce::MouseCursor::NormalCursor);
    Publish();
}

void SampleMarker::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    mHovered = kNoMarker;
    Publish();
}

void SampleMarker::WriteMarker(int marker, float value)
{
    const int paramId = ParamOfRole(marker);
    if (paramId < 0)
        return;
    // Our own writes come back through UpdateViewFromModel: hold the
    // constraints off while they do.
    const bool locked = std::exchange(mLockUpdate, true);
    SetParamNormValue(paramId, value, true);
    mLockUpdate = locked;
}

// Moves a loop marker that has to give way to another change. Nothing happens when the value is
// the same or the role has no parameter. The caller publishes.
void SampleMarker::PushLoopMarker(int marker, float value, bool fromDrag)
{
    auto& current = mValues[static_cast<std::size_t>(marker)];
    if (value == current || ParamOfRole(marker) < 0)
        return;
    // Stored before writing, because the write comes back through UpdateViewFromModel, which reads
    // the markers again.
    current = value;
    WriteMarker(marker, value);
    UpdateMarkerShape(marker);
    // A drag while the loop is inactive notes that the loop should be reset to the sample range
    // when it is next switched on.
    if (fromDrag)
        mLoopNeedsInit = !mLoopActive;
}

void SampleMarker::mouseDrag(const juce::MouseEvent& e)
{
    if (mHovered == kNoMarker)
        return;
    // The inverse of XOf: with zoom start 0.5, length 0.25, width 400 and no margin, x = 200 gives
    // 0.625.
    const float p = ClampPosition((e.position.x - mMargin) / mDrawWidth * mZoomLength + mZoomStart);
    const float s0 = mValues[0], s1 = mValues[1];
    const float w = mMinLoopWidth;
    float value = 0.0f;
    switch (mHovered)
    {
    case kSampleStart:
    {
        // The start stops a minimum loop width short of the end: with the end at 0.75 and w = 0.25
        // it cannot go beyond 0.5.
        const float upper = s1 - w >= 1.0f ? 1.0f : s1 - w;
        value = p < 0.0f ? 0.0f : (p > upper ? upper : p);
        // The loop is pushed ahead of the start marker. Its end goes to at least value + w, so it
        // keeps the minimum width.
        PushLoopMarker(kLoopStart, std::max(value, mValues[2]), true);
        PushLoopMarker(kLoopEnd, std::max(value + w, mValues[3]), true);
        // Uses the loop start as just pushed, and the sample end cuts the preserved width short.
        if (mOptions.preserveLoopSize)
            PushLoopMarker(kLoopEnd, std::min(mValues[2] + mLoopWidth, s1), true);
        break;
    }
    case kSampleEnd:
    {
        const float lower = s0 + w <= 0.0f ? 0.0f : s0 + w;
        value = p < lower ? lower : std::min(p, 1.0f);
        // Since value is at least s0 + w, pulling the loop start back to value - w does not take
        // it in front of the sample start.
        PushLoopMarker(kLoopStart, std::min(value - w, mValues[2]), true);
        PushLoopMarker(kLoopEnd, std::min(value, mValues[3]), true);
        break;
    }
    case kLoopStart:
    {
        const float f = std::max(s0, p);
        // The loop end moves first because the limit below depends on it. For a loop from 0.25 to
        // 0.5 dragged to 0.625, the end goes to 0.875; otherwise the start would be held at 0.5 -
        // w.
        if (mOptions.preserveLoopSize)
            PushLoopMarker(kLoopEnd, std::min(f + mLoopWidth, s1), true);
        value = std::min(std::max(mValues[3] - w, 0.0f), f);
        break;
    }
    default:
    {
        const float f = std::min(s1, p);
        // The minimum width is applied last, so it wins over the mouse position.
        value = std::max(std::min(mValues[2] + w, 1.0f), f);
        break;
    }
    }
    mValues[static_cast<std::size_t>(mHovered)] = value;
    UpdateMarkerShape(mHovered);
    WriteMarker(mHovered, value);
    // Remembered for preserve-loop-size, and never below the minimum. The pushes above still used
    // the width from before this step.
    mLoopWidth = std::max(mValues[3] - mValues[2], w);
    Publish();
}

void SampleMarker::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    if (mHovered == kNoMarker)
        return;
    const int paramId = ParamOfRole(mHovered);
    // Forced, because the default has to reach the parameter even when the constraints leave it
    // unchanged.
    if (paramId >= 0)
        ApplyMarkerChange(paramId, GetParamDefaultValue(paramId), true);
}

// Fits one marker's new value to its neighbours, pushes the loop markers where needed and writes
// the value back only if it was altered or the caller forces it. While constraints are off it does
// nothing, even when forced.
void SampleMarker::ApplyMarkerChange(int paramId, float x, bool forced)
{
    const int role = RoleOfParam(paramId);
    // Roles above kLoopEnd are not range markers and have no neighbours to respect.
    if (mConstraintsOff || role < 0 || role > kLoopEnd)
        return;
    float& s0 = mValues[0];
    float& s1 = mValues[1];
    const float w = mMinLoopWidth;
    float e = x;
    switch (role)
    {
    case kSampleStart:
        // The inner limit does not fall below 0, even when the sample end is closer to 0 than the
        // minimum width.
        e = x < 0.0f ? 0.0f : std::min(x, std::max(s1 - w, 0.0f));
        PushLoopMarker(kLoopStart, std::max(e, mValues[2]), false);
        PushLoopMarker(kLoopEnd, std::max(e, mValues[3]), false);
        // Assigned after the pushes: their writes come back through UpdateViewFromModel, which
        // reloads mValues and with it the value s0 refers to.
        s0 = e;
        break;
    case kSampleEnd:
    {
        const float lower = std::min(s0 + w, 1.0f);
        e = x < lower ? lower : std::min(x, 1.0f);
        PushLoopMarker(kLoopEnd, std::min(e, mValues[3]), false);
        PushLoopMarker(kLoopStart, std::min(e, mValues[2]), false);
        s1 = e;
        break;
    }
    case kLoopStart:
        // The sample start wins over the minimum width. With s0 = 0.5, the loop end at 0.625, w =
        // 0.25 and x = 0.5625, the inner limit is 0.375 and the result 0.5.
        e = std::max(std::min(x, mValues[3] - w), s0);
        mValues[2] = e;
        break;
    default:
        // The mirror case: the sample end has the last word, even if the loop then gets narrower
        // than w.
        e = std::min(std::max(x, mValues[2] + w), s1);
        mValues[3] = e;
        break;
    }
    UpdateMarkerShape(role);
    // When the value passed unchanged, the write is skipped; a clamped value has to be sent back
    // to the parameter.
    if (forced || e != x)
        WriteMarker(role, e);
    Publish();
}

void SampleMarker::UpdateViewFromModel(int paramId)
{
    const int role = RoleOfParam(paramId);
    if (role < 0)
        return;
    const float value = GetParameterController(paramId).GetValue();
    if (role == kLoopActiveRole)
    {
        const bool wasActive = mLoopActive;
        mLoopActive = value > 0.0f;
        // Only the step from inactive to active resets the loop to the sample range, and only
        // after a drag made while it was off.
        if (mOptions.hideLoopWhenInactive && mLoopNeedsInit && mLoopActive && !wasActive)
        {
            mLoopNeedsInit = false;
            mValues[2] = mValues[0];
            mValues[3] = mValues[1];
            WriteMarker(kLoopStart, mValues[0]);
            WriteMarker(kLoopEnd, mValues[1]);
            UpdateMarkerShapes();
        }
        Publish();
        return;
    }
    // These two are plain bars without constraints, so storing the value is enough.
    if (role == kFeedbackRole || role == kTunePositionRole)
    {
        (role == kFeedbackRole ? mFeedbackPosition : mTunePosition) = value;
        Publish();
        return;
    }
    // All the markers are read again, not just the changed one, so the constraints compare against
    // what the parameters hold now. Markers without a parameter keep their value.
    for (int marker = 0; marker < 4; ++marker)
        if (const int id = ParamOfRole(marker); id >= 0)
        {
            mValues[static_cast<std::size_t>(marker)] = GetParameterController(id).GetValue();
            UpdateMarkerShape(marker);
        }
    // For writes made by WriteMarker the work ends here: no constraint runs again, mLoopWidth
    // keeps its value during a drag, and whoever made the write publishes.
    if (mLockUpdate)
        return;
    // Keeps the writes inside ApplyMarkerChange from starting this step again. The flag is known
    // to be off here, so clearing it afterwards loses nothing.
    mLockUpdate = true;
    ApplyMarkerChange(paramId, value, false);
    mLockUpdate = false;
    mLoopWidth = std::max(mValues[3] - mValues[2], mMinLoopWidth);
    Publish();
}

GLDrawList SampleMarker::BuildDrawList() const
{
    GLDrawList list;
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    list.left = 0.0;
    list.right = w;
    // Pixel coordinates with y growing downwards, the same as the marker shapes and mouse
    // positions.
    list.bottom = h;
    list.top = 0.0;
    list.nearPlane = -w;
    list.farPlane = 0.0;
    GLPrimitive quads = MakePrimitive(GLPrimitive::kQuads);
    GLPrimitive triangles = MakePrimitive(GLPrimitive::kTriangles);
    const auto scale = GetScale();
    const auto renderScale = static_cast<float>(juce::Component::getApproximateScaleFactorForComponent(this));
    // The line thickness scales with the view but is at least one physical pixel: at a render
    // scale of 2 that minimum is 0.5.
    const float t = std::max(2.0f * scale, 1.0f / renderScale);
    const auto bar = [&](float v, juce::Colour colour) {
        const float x = XOf(v);
        AddRectangle(quads, x - t / 2.0f, 0.0f, x + t / 2.0f, h, colour);
    };
    const float s0 = XOf(mValues[0]), s1 = XOf(mValues[1]), l0 = XOf(mValues[2]), l1 = XOf(mValues[3]);

    if (mOptions.fillOutside)
    {
        juce::Colour fill = const_cast<SampleMarker*>(this)->GetCurrentDrawable().GetBackground().GetInheritedColour();
        // A fully transparent background would leave the outer parts unmarked, so a light grey at
        // 51 of 255, or 20 percent, takes its place.
        if (fill.getAlpha() == 0)
            fill = juce::Colour(0xffd3d3d3u).withAlpha(static_cast<juce::uint8>(51));
        AddRectangle(quads, 0.0f, 0.0f, s0, h, fill);
        AddRectangle(quads, s1, 0.0f, w, h, fill);
    }
    const bool loops = LoopMarkersVisible();
    // The loop is filled only when it reaches into the view, tested as its end not left of 0 and
    // its start not right of w.
    if (loops && IsSet(mOptions.loopFillColour) && l1 >= 0.0f && l0 <= w)
        AddRectangle(quads, l0, 0.0f, l1, h, mOptions.loopFillColour);
    for (int marker = 0; marker < 4; ++marker)
    {
        if (marker >= kLoopStart && !loops)
            break;
        juce::Colour colour = mMarkerColours[static_cast<std::size_t>(marker)];
        if (marker == mHovered)
            colour = IsSet(mOptions.hoverColour) ? mOptions.hoverColour : colour.interpolatedWith(juce::Colours::white, 0.5f);
        // Applied after the hover colour, so a hovered marker of an inactive loop is dimmed to 40
        // percent as well.
        if (marker >= kLoopStart && !mLoopActive)
            colour = colour.withAlpha(static_cast<juce::uint8>(102));
        bar(mValues[static_cast<std::size_t>(marker)], colour);
        for (const auto& point : mShapes[static_cast<std::size_t>(marker)])
            triangles.vertices.push_back({point.x, point.y, colour});
    }
    if (mOptions.withBottomLine && s1 >= 0.0f && s0 <= w)
        AddRectangle(quads, s0, h - t, s1, h, mMarkerColours[0]);
    if (ParamOfRole(kTunePositionRole) >= 0)
        bar(mTunePosition, juce::Colours::white.withAlpha(static_cast<juce::uint8>(102)));
    // A feedback position of exactly 0 or 1 draws no bar.
    if (mFeedbackPosition != 0.0f && mFeedbackPosition != 1.0f)
        bar(mFeedbackPosition, mMarkerColours[0].withAlpha(static_cast<juce::uint8>(204)));
    // Rectangles and flags are collected separately, so the list has two primitives, with the
    // flags second.
    list.primitives.push_back(std::move(quads));
    list.primitives.push_back(std::move(triangles));
    return list;
}

void SampleMarker::Publish()
{
    // Built before taking the lock, so the render thread is held up only by the move.
    GLDrawList list = BuildDrawList();
    {
        const std::lock_guard<std::mutex> lock(mLock);
        mPublished = std::move(list);
    }
    TriggerOpenGLRepaint();
}

GLDrawList SampleMarker::TakeDrawList() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mPublished;
}

void SampleMarker::RenderOpenGL()
{
    const GLDrawList list = TakeDrawList();
    // The size comes from the list and not from the component, so that the hooks and the shapes
    // agree even if the component has been resized since.
    BeforeDraw(static_cast<float>(list.right), static_cast<float>(list.bottom));
    SubmitDrawList(list);
    AfterDraw(static_cast<float>(list.right), static_cast<float>(list.bottom));
}

} // namespace Corvane::JuceCorvaneLib
