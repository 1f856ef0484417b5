/*
 * Zooming and scrolling here change the component's own bounds: ZoomBy sets the width to the
 * visible width times the zoom, and ScrollBy shifts the left edge. Mouse handlers first record an
 * anchor (a ratio of the ruler's width and a position in the visible area), then call one of these
 * two, then NotifyZoomChanged. Since a resize can come from a zoom or from the parent,
 * UpdateChildrenBounds tells them apart by mInZoomResize. UpdateAfterChildrenLoading must run
 * before any zoom, because it sets the visible width that ZoomBy multiplies. Painting derives its
 * pixels per unit from the current width, so it needs no zoom state.
 */
#include "jucecorvanelib/src/widgets/rulers/TimeRuler.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/PointerControl.h"
#include "jucecorvanelib/src/widgets/rulers/RulerDisplays.h"
#include "jucecorvanelib/src/widgets/rulers/RulerScale.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<TimeRuler> TimeRuler::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    const XmlAttribute* maxTime = XMLUtils::FindAttribute("max_time", &node, style);
    if (maxTime == nullptr)
        CORVANE_THROW("Time Ruler - undefined max time value");
    float maxTimeValue = 0.0f;
    // A bad number surfaces as std::logic_error, the base of std::invalid_argument and
    // std::out_of_range; it is rethrown with the attribute's name so the message points to the
    // faulty setting.
    try
    {
        maxTimeValue = RulerScale::ParseFloat(std::string(XMLUtils::ValueOf(*maxTime)));
    }
    catch (const std::logic_error& e)
    {
        CORVANE_THROW("Time Ruler - attribute max_time: " + std::string(e.what()));
    }
    if (XMLUtils::FindAttribute("ruler_height", &node, style) == nullptr)
        CORVANE_THROW("Time Ruler - undefined ruler height");
    const int rulerHeight = XMLUtils::GetAttribute<int>("ruler_height", &node, style, 0, constants, INT_MAX);
    const float defaultZoom = XMLUtils::GetAttribute<float>("default_zoom", &node, style, 1.0f, constants, FLT_MAX);

    Options options;
    // auto_zoom_reset is read only beside zoom_reset, since mouseDoubleClick looks at it only when
    // resetting is on.
    if (XMLUtils::FindAttribute("zoom_reset", &node, style) != nullptr)
    {
        options.zoomReset = XMLUtils::GetBoolAttributeOr("zoom_reset", &node, style, false, constants);
        options.autoZoomReset = XMLUtils::GetBoolAttributeOr("auto_zoom_reset", &node, style, false, constants);
    }
    // The two attributes exclude each other because SetOptions computes the maximum zoom from a
    // positive interval and would silently replace the given factor.
    const bool hasMaxZoom = XMLUtils::FindAttribute("max-zoom-factor", &node, style) != nullptr;
    const bool hasMinInterval = XMLUtils::FindAttribute("min-time-interval", &node, style) != nullptr;
    if (hasMaxZoom && hasMinInterval)
        CORVANE_THROW("TimeRuler '" + name + "': " + "max-zoom-factor" + " and " + "min-time-interval" +
                      " are mutually exclusive.");
    options.maxZoom = XMLUtils::GetAttribute<int>("max-zoom-factor", &node, style, 256, constants, INT_MAX);
    options.minTimeInterval =
        XMLUtils::GetAttribute<float>("min-time-interval", &node, style, -1.0f, constants, FLT_MAX);
    options.displayMouse = XMLUtils::GetBoolAttributeOr("display-mouse", &node, style, true, constants);
    options.trackpadScroll = XMLUtils::GetBoolAttributeOr("trackpad-scroll", &node, style, false, constants);
    options.trackpadZoom = XMLUtils::GetBoolAttributeOr("trackpad-zoom", &node, style, false, constants);
    if (const XmlAttribute* levels = XMLUtils::FindAttribute("specific-zoom-levels", &node, style))
        options.tickIntervals =
            RulerScale::ParseZoomLevels(context.ExpandConstants(XMLUtils::ValueOf(*levels)));

    auto ruler = std::make_unique<TimeRuler>(name, maxTimeValue, rulerHeight, defaultZoom);
    // Options come after construction because an interval is turned into a maximum zoom with the
    // max time the constructor stored.
    ruler->SetOptions(options);
    return ruler;
}

// The default zoom is raised to at least 1, so a reset can fall back on it without a further
// check. Signals are registered by the address of members and slots capture this, so both are tied
// to this one object. The ResetZoom slot passes 0, which ResetZoomTo reads as "use the default
// zoom".
TimeRuler::TimeRuler(const std::string& name, float maxTime, int rulerHeight, float defaultZoom)
    : SmartComponent(name),
      mMaxTime(maxTime),
      mRulerHeight(rulerHeight),
      mDefaultZoom(std::max(defaultZoom, 1.0f)),
      mTickIntervals(RulerScale::DefaultTickIntervals())
{
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    RegisterSignal("AutoZoomReset", &mAutoZoomResetSignal);
    RegisterSignal("ZoomChanged", &mZoomChanged);
    RegisterSlot<void(double)>("AutoZoom", [this](double fraction) { AutoZoom(fraction); });
    RegisterSlot<void()>("ResetZoom", [this] { ResetZoomTo(0.0f); });
    RegisterSlot<void(double, double)>("NewZoom", [this](double visible, double start) { NewZoom(visible, start); });
    RegisterSlot<void(double)>("SetMaxValue", [this](double value) { SetMaxValue(static_cast<float>(value)); });
    RegisterSlot<void(int)>("SetMaxValueInt", [this](int value) { SetMaxValue(static_cast<float>(value)); });
}

TimeRuler::~TimeRuler() = default;

void TimeRuler::SetOptions(const Options& options)
{
    mZoomReset = options.zoomReset;
    mAutoZoomReset = options.autoZoomReset;
    // Below one the ruler would shrink out of its window and announce an endless zoom.
    mMaxZoom = std::max(1, options.maxZoom);
    mMinTimeInterval = options.minTimeInterval;
    // A positive interval overrides maxZoom: a max time of 10 with an interval of 0.5 allows a
    // zoom of 20. The floor of 1 covers an interval longer than the whole range.
    if (mMinTimeInterval > 0.0f)
        mMaxZoom = std::max(1, static_cast<int>(mMaxTime / mMinTimeInterval));
    mDisplayMouse = options.displayMouse;
    mTrackpadScroll = options.trackpadScroll;
    mTrackpadZoom = options.trackpadZoom;
    // Unset intervals leave the defaults from the constructor in place.
    if (options.tickIntervals)
        mTickIntervals = *options.tickIntervals;
}

void TimeRuler::SetAttributes(const XmlNode* node, const XmlNode* styleNode, DeclarativeUI::SShared* context)
{
    if (context == nullptr)
        return;
    // An absent attribute stays empty instead of becoming a default colour, so the getters below
    // look up the inherited foreground on each call and follow later changes to it.
    const auto read = [&](const char* attribute) -> std::optional<juce::Colour> {
        if (XMLUtils::FindAttribute(attribute, node, styleNode) == nullptr)
            return std::nullopt;
        return ZColour::GetColourAttributeOr(attribute, node, styleNode, juce::Colour(), *context);
    };
    mMarkerTextColour = read("marker-text-color");
    mMarkerLineColour = read("marker-line-color");
}

juce::Colour TimeRuler::GetMarkerTextColour() const
{
    return mMarkerTextColour.value_or(GetForeground().GetInheritedColour());
}

juce::Colour TimeRuler::GetMarkerLineColour() const
{
    return mMarkerLineColour.value_or(GetForeground().GetInheritedColour());
}

juce::Font TimeRuler::GetRulerFont() const
{
    return GetTextDrawable().GetInheritedFont().withHeight(GetTextDrawable().GetInheritedFontSize());
}

// The band is kept as a fraction of the height, fixed at loading, so it scales with the component:
// a ruler height of 20 in a component 80 high gives 0.25, and growing to 120 makes the band 30.
// Until loading the fraction is 1 and the band fills the component.
int TimeRuler::GetBandHeight() const
{
    return static_cast<int>(static_cast<float>(getHeight()) * mRulerFraction);
}

// -- Zoom model ------------------------------------------------------------------------------

void TimeRuler::ScrollBy(int dx)
{
    const int x = std::max(mVisibleWidth - getWidth(), std::min(getX() + dx, 0));
    setTopLeftPosition(x, getY());
    // The anchor takes the whole dx even when the clamp stops the ruler, so a zoom later in the
    // same drag still centres on where the drag has got to.
    mAnchorPosition += dx;
}

// The flag breaks loops: a listener that answers by changing the zoom again causes no nested
// announcement. At zoom 4, with a width of 4000 and x at -1000, the pair is (0.25, 0.25).
void TimeRuler::NotifyZoomChanged()
{
    if (mNotifying)
        return;
    mNotifying = true;
    // Before layout the ruler has no width: the start is 0, never NaN.
    const double start = getWidth() > 0 && getX() < 0 ? -static_cast<double>(getX()) / getWidth() : 0.0;
    mZoomChanged(1.0 / mZoom, start);
    mNotifying = false;
}

void TimeRuler::ZoomBy(float factor)
{
    float z = factor * mZoom;
    // Written as a negated comparison so that NaN also ends at 1, along with zero and negative
    // factors from a long upward drag.
    if (!(z > 1.0f))
        z = 1.0f;
    z = std::min(z, static_cast<float>(mMaxZoom));
    mZoom = z;
    // Set around both bounds changes, so that an UpdateChildrenBounds call they cause does not
    // take the zoomed width for a new visible width.
    mInZoomResize = true;
    const int width = static_cast<int>(static_cast<float>(mVisibleWidth) * z);
    // Solves for the x that keeps the anchored point where it is on screen. With a visible width
    // of 1000 and a press at 250 (ratio 0.25), doubling the zoom gives a width of 2000 and x =
    // -(500 - 250) = -250, so the point stays at 250. The limits 0 and visible width minus width
    // keep the ruler covering the visible area.
    const int anchored = std::min(-static_cast<int>(static_cast<float>(width) * mAnchorRatio -
                                                    static_cast<float>(mAnchorPosition)),
                                  0);
    const int x = std::max(mVisibleWidth - width, anchored);
    setSize(width, getHeight());
    setBounds(x, getY(), width, getHeight());
    mInZoomResize = false;
}

void TimeRuler::ResetZoomTo(float z)
{
    if (!(z > 0.0f))
        z = mDefaultZoom;
    // Starting from 1 makes ZoomBy's factor the absolute zoom, still limited by the maximum. The x
    // that ZoomBy computes from the old anchor is then overwritten, and the anchor is cleared so
    // it cannot affect a later resize.
    mZoom = 1.0f;
    ZoomBy(z);
    setTopLeftPosition(0, getY());
    mAnchorRatio = 0.0f;
    mAnchorPosition = 0;
    NotifyZoomChanged();
}

void TimeRuler::SetMaxValue(float value)
{
    mMaxTime = value;
    if (mMinTimeInterval > 0.0f)
    {
        mMaxZoom = std::max(1, static_cast<int>(value / mMinTimeInterval));
        // A factor of 1 keeps the zoom but runs it through the new limit: with an interval of 0.5,
        // a new max value of 10 brings a zoom of 32 down to 20.
        if (mZoom > static_cast<float>(mMaxZoom))
            ZoomBy(1.0f);
    }
    repaint();
}

void TimeRuler::NewZoom(double visible, double start)
{
    // A pair that is not finite, or shows nothing, would reach the bounds.
    if (!std::isfinite(visible) || !std::isfinite(start) || !(visible > 0.0))
        return;
    // ZoomBy must come first, as the scroll distance is a fraction of the zoomed width: (0.25,
    // 0.5) over 1000 visible pixels gives a width of 4000 and a scroll of -2000. With the anchor
    // zeroed before ScrollBy, it ends up describing the ruler's left edge, which a later parent
    // resize scales along.
    mZoom = 1.0f;
    ZoomBy(static_cast<float>(1.0 / visible));
    setTopLeftPosition(0, getY());
    mAnchorRatio = 0.0f;
    mAnchorPosition = 0;
    ScrollBy(static_cast<int>(-getWidth() * start));
    repaint();
}

void TimeRuler::AutoZoom(double fraction)
{
    if (fraction == 0.0)
    {
        ResetZoomTo(0.0f);
        return;
    }
    ResetZoomTo(1.0f / static_cast<float>(fraction * 1.05));
}

// -- Loading and layout ---------------------------------------------------------------------

void TimeRuler::UpdateAfterChildrenLoading()
{
    // The size at this point counts as the unzoomed view, so it has to be stored before the reset
    // multiplies it.
    mVisibleWidth = getWidth();
    mLastWidth = getWidth();
    mLastHeight = getHeight();
    mRulerFraction = getHeight() > 0 ? static_cast<float>(mRulerHeight) / static_cast<float>(getHeight()) : 1.0f;
    ResetZoomTo(0.0f);
}

void TimeRuler::InitAfterAllGUILoaded()
{
    // Announces again after loading, since a signal reaches only the slots connected when it
    // fires.
    NotifyZoomChanged();
}

void TimeRuler::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    if (getHeight() == mLastHeight)
    {
        // A zoom's own resize only records the new width. Without that, the next call would
        // compare against an outdated width and treat the zoomed one as set by the parent.
        if (mInZoomResize)
        {
            mLastWidth = getWidth();
            return;
        }
        if (getWidth() == mLastWidth)
            return;
    }
    if (mInZoomResize)
        return;
    // The parent resized the ruler: its width is the new visible width.
    mAnchorPosition = mVisibleWidth > 0 ? getWidth() * mAnchorPosition / mVisibleWidth : 0;
    // Rebuilds the same zoom over the new visible width: at zoom 4, a parent that sets the width
    // to 500 gets a ruler 2000 wide. mLastHeight is updated before ZoomBy so that a nested call
    // sees an unchanged height and records the zoomed width.
    const float zoom = mZoom;
    mLastWidth = getWidth();
    mVisibleWidth = getWidth();
    mLastHeight = getHeight();
    mZoom = 1.0f;
    ZoomBy(zoom);
}

// -- Mouse ----------------------------------------------------------------------------------

std::optional<juce::Point<int>> TimeRuler::PointerForDrag(const juce::MouseEvent& e) const
{
    const std::optional<juce::Rectangle<int>> display =
        RulerDisplays::Get().FindDisplay(e.getMouseDownScreenPosition());
    if (!display)
        return std::nullopt;
    const juce::Point<int> screen = e.getScreenPosition();
    if (mDisplayMouse)
        return juce::Point<int>(screen.x, e.getPosition().y);
    return juce::Point<int>(std::clamp(screen.x - display->getX(), 0, display->getWidth()), screen.y);
}

void TimeRuler::mouseDown(const juce::MouseEvent& e)
{
    const juce::Point<int> press = e.getPosition();
    if (press.y >= GetBandHeight())
        return;
    mDragging = true;
    // The ratio names the point on the ruler and the position names its place in the visible area:
    // at width 4000 and x = -1000, a press at 1500 gives 0.375 and 500.
    mAnchorRatio = getWidth() > 0 ? static_cast<float>(press.x) / static_cast<float>(getWidth()) : 0.0f;
    mAnchorPosition = press.x + getX();
    const std::optional<juce::Point<int>> pointer = PointerForDrag(e);
    if (!pointer)
        return;
    mLastPointerX = pointer->x;
    mLastPointerY = pointer->y;
    if (!mDisplayMouse)
        PointerControl::Get().SetUnboundedMovement(e, true);
}

void TimeRuler::mouseDrag(const juce::MouseEvent& e)
{
    if (!mDragging)
        return;
    const std::optional<juce::Point<int>> pointer = PointerForDrag(e);
    if (!pointer)
        return;
    const int dx = pointer->x - mLastPointerX;
    int dy = pointer->y - mLastPointerY;
    mLastPointerX = pointer->x;
    if (std::abs(dx) > std::abs(dy))
        ScrollBy(dx);
    else
    {
        // Until the pointer has moved half the band height vertically, mLastPointerY is left
        // alone, so small steps add up against the press position. The step that crosses the
        // threshold zooms by a factor of 1, which avoids a jump by the distance collected so far.
        // Once a scroll or zoom has happened, the threshold no longer applies until the button is
        // released.
        if (!mZoomDragStarted)
        {
            if (std::abs(dy) < GetBandHeight() / 2)
            {
                NotifyZoomChanged();
                return;
            }
            dy = 0;
        }
        // Ten pixels down multiply the zoom by 1.1.
        ZoomBy(1.0f + 0.01f * static_cast<float>(dy));
    }
    mLastPointerY = pointer->y;
    mZoomDragStarted = true;
    NotifyZoomChanged();
}

void TimeRuler::mouseUp(const juce::MouseEvent& e)
{
    mDragging = false;
    mZoomDragStarted = false;
    if (!mDisplayMouse)
        PointerControl::Get().RestorePosition(*this, e, e.getMouseDownScreenPosition());
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    if (mZoomReset)
    {
        // In auto mode the ruler only signals and leaves the new zoom to whatever is connected;
        // the AutoZoom slot can take the answer.
        if (mAutoZoomReset)
            mAutoZoomResetSignal();
        else
            ResetZoomTo(0.0f);
    }
    NotifyZoomChanged();
}

void TimeRuler::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (mTrackpadScroll)
    {
        // The cast drops fractions of a pixel, so a delta of 0.1 scrolls 30 pixels and a tiny one
        // none. The event is passed on below whether or not it scrolled.
        ScrollBy(static_cast<int>(wheel.deltaX * 300.0f));
        NotifyZoomChanged();
    }
    juce::Component::mouseWheelMove(e, wheel);
}

void TimeRuler::mouseMagnify(const juce::MouseEvent& e, float scaleFactor)
{
    // Converted before the zoom moves the ruler under the pointer.
    juce::Component* parent = getParentComponent();
    const std::optional<juce::MouseEvent> forwarded =
        parent != nullptr ? std::optional<juce::MouseEvent>(e.getEventRelativeTo(parent)) : std::nullopt;
    if (mTrackpadZoom)
    {
        // The pointer becomes the anchor, so the pinch zooms around the value beneath it.
        const int ex = e.getPosition().x;
        mAnchorRatio = getWidth() > 0 ? static_cast<float>(ex) / static_cast<float>(getWidth()) : 0.0f;
        mAnchorPosition = getX() + ex;
        ZoomBy(scaleFactor);
        NotifyZoomChanged();
    }
    if (forwarded)
        parent->mouseMagnify(*forwarded, scaleFactor);
}

// -- Drawing --------------------------------------------------------------------------------

void TimeRuler::DrawBand(juce::Graphics& g, int band)
{
    g.setColour(GetBackground().GetInheritedColour());
    g.fillRect(0, 0, getWidth(), band);
}

// One width serves all labels: it decides how close ticks may come and centres each text. Rounding
// up keeps the widest label from being squeezed.
int TimeRuler::GetLabelWidth(const juce::Font& font) const
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(RulerScale::WidestLabelText(mMaxTime))));
}

std::vector<RulerScale::Tick> TimeRuler::TicksForClip(int clipX, int clipW, int labelWidth) const
{
    std::vector<RulerScale::Tick> ticks;
    // Guards the division below; with a width of 4000 and a max time of 10, p is 400 pixels per
    // unit.
    if (mMaxTime == 0.0f)
        return ticks;
    const float p = static_cast<float>(getWidth()) / mMaxTime;
    const RulerScale::TickIntervals intervals =
        RulerScale::ChooseIntervals(mTickIntervals, static_cast<float>(labelWidth), p);
    const RulerScale::TickSpan span = RulerScale::ClipSpan(clipX, clipW, labelWidth, p, intervals.major, mMaxTime);
    RulerScale::ForEachTick(span, intervals, p, GetBandHeight() / 4,
                            [&ticks](const RulerScale::Tick& tick) { ticks.push_back(tick); });
    return ticks;
}

void TimeRuler::Draw(juce::Graphics& g)
{
    const int band = GetBandHeight();
    DrawBand(g, band);
    if (mMaxTime == 0.0f)
        return;
    const juce::Font font = GetRulerFont();
    g.setFont(font);
    // Ticks use the top quarter of the band and labels start below it: in a band of 40, labels
    // begin at 10 and get at most 30 pixels of height.
    const int quarter = band / 4;
    const int labelHeight = static_cast<int>(font.getHeight() * 1.5f);
    const int labelWidth = GetLabelWidth(font);
    const juce::Rectangle<int> clip = g.getClipBounds();
    const juce::Colour textColour = GetMarkerTextColour();
    const juce::Colour lineColour = GetMarkerLineColour();
    for (const RulerScale::Tick& tick : TicksForClip(clip.getX(), clip.getWidth(), labelWidth))
    {
        if (tick.labelled)
        {
            g.setColour(textColour);
            g.drawFittedText(RulerScale::FormatLabel(tick.value),
                             juce::Rectangle<int>(tick.x - labelWidth / 2, quarter, labelWidth,
                                                  std::min(band - quarter, labelHeight)),
                             juce::Justification::centred, 1);
        }
        if (tick.length > 0)
        {
            g.setColour(lineColour);
            g.fillRect(static_cast<float>(tick.x), 0.0f, 1.0f, static_cast<float>(tick.length));
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
