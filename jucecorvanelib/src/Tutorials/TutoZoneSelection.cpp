// The zone-drawing overlay: construction from its element, the mouse
// gestures that draw, move, resize and number zones, and its drawing.
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Lets zones be drawn, moved, resized, numbered and deleted with the mouse on top of a scrolling
// view. Zones are stored in content coordinates, while mouse points and drawing use overlay
// coordinates; the two differ by the vertical view offset. A press chooses the drag mode, drags
// apply movement to the selected zone, and the release either ends that drag or adds a new zone.
// Changes are followed by Redraw, which publishes a snapshot under a mutex for RenderOpenGL to
// draw from. Draw paints the zone numbers, and also the tint and outlines when there is no OpenGL
// context.
const juce::Colour kTint(0x7D000000u);
const juce::Colour kZoneColour(0xFFFF0000u);
constexpr float kOutlineWidth = 3.0f;
constexpr float kLabelSide = 40.0f;
constexpr int kMenuDelete = 1;
constexpr int kMenuNoId = 2;

// Rounds outwards, so the result covers the whole scaled area: (3, 3, 5, 5) at 0.5 spans 1.5 to 4
// on each axis and becomes (1, 1, 3, 3).
juce::Rectangle<int> Scaled(const juce::Rectangle<int>& r, float k)
{
    return r.toFloat().transformedBy(juce::AffineTransform::scale(k)).getSmallestIntegerContainer();
}

// The upper bound is excluded, so a range whose bounds are equal holds no value.
bool InRange(int v, int lower, int upper)
{
    return v >= lower && v < upper;
}
} // namespace

// The slot is registered during construction because Create looks it up by name as soon as the
// overlay exists.
TutoZoneSelection::TutoZoneSelection(const std::string& name) : SmartComponent(name), ISmartComponentListener(name)
{
    SetOpenGLRendered(true);
    // Redrawn on scroll so that the OpenGL pass follows the view.
    RegisterSlot<void(int)>("ViewportScrolled", [this](int) { Redraw(); });
}

TutoZoneSelection::~TutoZoneSelection() = default;

// Gives an unbound overlay when no viewport is named or the named component is not zoomable. Such
// an overlay has view offset 0, tints its own bounds and sends the wheel to its parent.
std::unique_ptr<TutoZoneSelection> TutoZoneSelection::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto overlay = std::make_unique<TutoZoneSelection>(name);
    const XmlAttribute* attribute = XMLUtils::FindAttribute("viewport", &node, context.GetStyledNode(&node));
    const std::string viewportName =
        attribute == nullptr ? std::string() : context.ExpandConstants(XMLUtils::ValueOf(*attribute));
    if (viewportName.empty())
        return overlay;
    // The viewport must already be registered in the context, so it has to be built before this
    // element.
    const auto found = context.components.find(viewportName);
    if (found == context.components.end() || found->second == nullptr)
        CORVANE_THROW(name + ": viewport comp " + viewportName + " not found.");
    auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second);
    if (zoomable == nullptr)
    {
        CLOG("common", CLog::kWarning, "The main viewport of this plugin is not a zoomable component.");
        return overlay;
    }
    DeclarativeUI::SignalSlotEntry signal;
    DeclarativeUI::SignalSlotEntry slot;
    // The raw pointer stays valid after the return: moving the unique_ptr hands over ownership
    // without moving the overlay.
    TutoZoneSelection* self = overlay.get();
    bool connected = zoomable->GetSignal("IsScrolling", signal) && overlay->GetSlot("ViewportScrolled", slot);
    try
    {
        // Runs only when both lookups succeeded, as the entries are filled by them.
        connected = connected && DeclarativeUI::SignalConnector::Connect<void(int)>(
                                     zoomable, self, signal, slot,
                                     std::function<void(int)>([self](int) { self->Redraw(); }));
    }
    catch (const std::exception&)
    {
        // An exception from the connection ends in the same error as a plain failure, which names
        // the overlay and the zoomable.
        connected = false;
    }
    if (!connected)
        CORVANE_THROW(name + ": can't connect to signal IsScrolling of zoomable " + zoomable->getName().toStdString());
    overlay->mZoomable = zoomable;
    return overlay;
}

// -- Geometry -----------------------------------------------------------------------------

int TutoZoneSelection::GetViewOffset() const
{
    return mZoomable != nullptr ? mZoomable->GetViewport().getViewPositionY() : 0;
}

juce::Rectangle<int> TutoZoneSelection::OnOverlay(const juce::Rectangle<int>& content) const
{
    // With the view scrolled to 200, a zone at content y 300 appears at overlay y 100.
    return content.translated(0, -GetViewOffset());
}

// Tests a point in overlay coordinates against one part of a zone. Edge bands reach 5 pixels to
// both sides of the edge, and the body spans the full width, so bands overlap and the callers'
// test order decides. For x 100 and width 200 the right band covers 295 to 304, yet 295 to 299
// goes to the body at body height because it is tested first.
bool TutoZoneSelection::InBand(const TutoZone& zone, Band band, juce::Point<int> p) const
{
    const juce::Rectangle<int>& r = zone.scaledRect;
    const int x = r.getX();
    const int w = r.getWidth();
    const int h = r.getHeight();
    const int y = r.getY() - GetViewOffset();
    switch (band)
    {
        case Band::Body:
            // Only top and bottom are trimmed. A zone of height 10 or less has no body left and
            // can be grabbed by its edges alone.
            return InRange(p.x, x, x + w) && InRange(p.y, y + kEdgeBand, y + kEdgeBand + std::max(0, h - 2 * kEdgeBand));
        case Band::RightEdge:
            return InRange(p.x, x + w - kEdgeBand, x + w + kEdgeBand) && InRange(p.y, y, y + h);
        case Band::BottomEdge:
            return InRange(p.x, x, x + w) && InRange(p.y, y + h - kEdgeBand, y + h + kEdgeBand);
        case Band::TopEdge:
            return InRange(p.x, x, x + w) && InRange(p.y, y - kEdgeBand, y + kEdgeBand);
        case Band::LeftEdge:
            return InRange(p.x, x - kEdgeBand, x + kEdgeBand) && InRange(p.y, y, y + h);
        case Band::None:
            break;
    }
    return false;
}

// Zones are searched in list order; the starting index lets the context menu go on to zones lying
// under the first one.
std::optional<std::size_t> TutoZoneSelection::FindBody(std::size_t from, juce::Point<int> p) const
{
    for (std::size_t i = from; i < zones.size(); ++i)
        if (InBand(zones[i], Band::Body, p))
            return i;
    return std::nullopt;
}

std::vector<juce::Rectangle<int>> TutoZoneSelection::GetTintRectangles() const
{
    // Subtracting splits the area into rectangles that do not overlap, so the translucent tint is
    // never laid twice on one spot. The work is done in content coordinates and converted at the
    // end.
    juce::RectangleList<int> region;
    if (mZoomable != nullptr)
        region.add(mZoomable->GetViewport().getViewArea());
    else if (!getLocalBounds().isEmpty())
        region.add(getLocalBounds());
    for (const TutoZone& zone : zones)
        region.subtract(zone.scaledRect);
    std::vector<juce::Rectangle<int>> tint;
    for (const juce::Rectangle<int>& r : region)
        tint.push_back(OnOverlay(r));
    return tint;
}

// -- Mouse ---------------------------------------------------------------------------------

void TutoZoneSelection::mouseMove(const juce::MouseEvent& e)
{
    // The first match wins, so the order of the entries decides which cursor shows where bands
    // overlap.
    static const std::array<std::pair<Band, juce::MouseCursor::StandardCursorType>, 5> kHover{{
        {Band::Body, juce::MouseCursor::DraggingHandCursor},
        {Band::RightEdge, juce::MouseCursor::RightEdgeResizeCursor},
        {Band::BottomEdge, juce::MouseCursor::BottomEdgeResizeCursor},
        {Band::LeftEdge, juce::MouseCursor::LeftEdgeResizeCursor},
        {Band::TopEdge, juce::MouseCursor::TopEdgeResizeCursor},
    }};
    const juce::Point<int> p = e.getPosition();
    for (const TutoZone& zone : zones)
        for (const auto& [band, cursor] : kHover)
            if (InBand(zone, band, p))
            {
                setMouseCursor(cursor);
                return;
            }
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void TutoZoneSelection::mouseDown(const juce::MouseEvent& e)
{
    const juce::Point<int> p = e.getPosition();
    if (e.mods.isRightButtonDown())
    {
        // The right button only opens the menu, and leaves the drag state as it was.
        if (const std::optional<std::size_t> first = FindBody(0, p))
            ShowZoneMenu(*first, p);
        return;
    }
    // Pressing tests top before left, so the shared corner starts a top-edge drag.
    static const std::array<std::tuple<Band, ZoneDragMode, juce::MouseCursor::StandardCursorType>, 5> kPress{{
        {Band::Body, ZoneDragMode::Move, juce::MouseCursor::DraggingHandCursor},
        {Band::RightEdge, ZoneDragMode::RightEdge, juce::MouseCursor::RightEdgeResizeCursor},
        {Band::BottomEdge, ZoneDragMode::BottomEdge, juce::MouseCursor::BottomEdgeResizeCursor},
        {Band::TopEdge, ZoneDragMode::TopEdge, juce::MouseCursor::TopEdgeResizeCursor},
        {Band::LeftEdge, ZoneDragMode::LeftEdge, juce::MouseCursor::LeftEdgeResizeCursor},
    }};
    // Cleared before the search, so that a press outside the zones leaves None, the mode in which
    // the release may add a zone.
    mMode = ZoneDragMode::None;
    mSelected.reset();
    for (std::size_t i = 0; i < zones.size(); ++i)
        for (const auto& [band, mode, cursor] : kPress)
            if (InBand(zones[i], band, p))
            {
                mSelected = i;
                mMode = mode;
                // Without this, a start point left from an earlier press could count as the start
                // of a new zone.
                mHasStart = false;
                setMouseCursor(cursor);
                Redraw();
                return;
            }
    // Only the start is noted, in overlay coordinates; mouseDrag ignores mode None, and the zone
    // is made on release.
    mStart = p;
    mHasStart = true;
}

// Offers the menu for one zone and handles the answer in a callback. Closing it without a choice
// gives 0 and opens the menu of the next zone under the same point, so stacked zones can be
// reached in turn. Each round searches from a higher index, so the chain ends.
void TutoZoneSelection::ShowZoneMenu(std::size_t index, juce::Point<int> p)
{
    juce::PopupMenu ids;
    ids.addItem(kMenuNoId, "None");
    // The numbers 1 to 9 get item ids 3 to 11, next to 1 for deleting and 2 for no number.
    for (int id = 1; id <= 9; ++id)
        ids.addItem(kMenuNoId + id, juce::String(id));
    juce::PopupMenu menu;
    menu.addItem(kMenuDelete, "Delete");
    menu.addSubMenu("Zone ID", ids);
    // The overlay may be destroyed while the menu is open; the pointer then reads as null in the
    // callback.
    juce::Component::SafePointer<TutoZoneSelection> safe(this);
    const std::size_t zoneCount = zones.size();
    MenuRunner::Show(menu, *this, [safe, index, p, zoneCount](int result) {
        // A list replaced while the menu was open no longer holds that zone.
        if (safe == nullptr || safe->zones.size() != zoneCount)
            return;
        if (result != 0)
        {
            safe->ApplyMenuResult(index, result);
            return;
        }
        if (const std::optional<std::size_t> next = safe->FindBody(index + 1, p))
            safe->ShowZoneMenu(*next, p);
    });
}

// Turns an item id back into an action: 1 erases the zone, 2 clears its number, and 5 gives it
// "3", from 5 - 2. Numbers are not checked against the other zones, so two may share one.
void TutoZoneSelection::ApplyMenuResult(std::size_t index, int result)
{
    if (index >= zones.size() || result < kMenuDelete || result > kMenuNoId + 9)
        return;
    if (result == kMenuDelete)
        zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(index));
    else
        zones[index].id = result == kMenuNoId ? std::string() : std::to_string(result - kMenuNoId);
    Redraw();
}

void TutoZoneSelection::mouseDrag(const juce::MouseEvent& e)
{
    // The index is checked again because the zone list is public and can be replaced during a
    // drag.
    if (!e.mods.isLeftButtonDown() || mMode == ZoneDragMode::None || !mSelected || *mSelected >= zones.size())
        return;
    const juce::Point<float> distance = e.position - e.mouseDownPosition;
    const int dx = juce::roundToInt(distance.x);
    const int dy = juce::roundToInt(distance.y);
    // The event gives the total distance since the press, so the part already applied is taken
    // off: totals of 4 and then 7 move the zone by 4 and then 3. Rounding the total keeps rounding
    // errors from adding up.
    const int deltaX = dx - mLastDx;
    const int deltaY = dy - mLastDy;
    juce::Rectangle<int>& r = zones[*mSelected].scaledRect;
    switch (mMode)
    {
        case ZoneDragMode::Move:
            r.translate(deltaX, deltaY);
            mLastDx = dx;
            mLastDy = dy;
            break;
        case ZoneDragMode::RightEdge:
            // The width stops at 0, so pulling the edge past the left side cannot make it
            // negative.
            r.setWidth(std::max(0, r.getWidth() + deltaX));
            mLastDx = dx;
            break;
        case ZoneDragMode::BottomEdge:
            r.setHeight(std::max(0, r.getHeight() + deltaY));
            mLastDy = dy;
            break;
        case ZoneDragMode::TopEdge:
        {
            // The bottom edge stays put while the top moves: y 100 and height 50 dragged down by
            // 10 become y 110 and height 40, still ending at 150.
            const int h = r.getHeight() - deltaY;
            r.setY(r.getY() + deltaY);
            r.setHeight(h < 1 ? 0 : h);
            mLastDy = dy;
            break;
        }
        case ZoneDragMode::LeftEdge:
        {
            // Likewise the right edge stays: x 100 and width 80 dragged left by 20 become x 80 and
            // width 100.
            const int w = r.getWidth() - deltaX;
            r.setX(r.getX() + deltaX);
            r.setWidth(w < 1 ? 0 : w);
            mLastDx = dx;
            break;
        }
        case ZoneDragMode::None:
            break;
    }
    Redraw();
}

void TutoZoneSelection::mouseUp(const juce::MouseEvent& e)
{
    // JUCE still lists the released button in the modifiers here, so this lets a left release
    // through.
    if (!e.mods.isLeftButtonDown())
        return;
    const juce::Point<int> end = e.getPosition();
    // A click without movement adds nothing.
    if (mMode == ZoneDragMode::None && mHasStart && end != mStart)
    {
        const int s = GetViewOffset();
        // Accepts a drag in any direction and converts to content coordinates: from (120, 80) to
        // (40, 30) with offset 200 gives (40, 230, 80, 50).
        const juce::Rectangle<int> drawn(std::min(mStart.x, end.x), std::min(mStart.y, end.y) + s,
                                         std::abs(end.x - mStart.x), std::abs(end.y - mStart.y));
        const float k = GetGuiScale();
        TutoZone zone;
        // Guards the division. The unscaled rectangle is derived first and scaled back from there,
        // so the two agree; outward rounding may make the zone slightly larger than drawn.
        if (k > 0.0f)
        {
            zone.rect = Scaled(drawn, 1.0f / k);
            zone.scaledRect = Scaled(zone.rect, k);
        }
        zones.push_back(zone);
        mHasStart = false;
    }
    mMode = ZoneDragMode::None;
    mSelected.reset();
    // The next drag counts from zero again; a leftover total would make its zone jump at the first
    // movement.
    mLastDx = 0;
    mLastDy = 0;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    Redraw();
}

void TutoZoneSelection::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The overlay lies over the view and receives its wheel events, so they are passed on to keep
    // scrolling possible.
    juce::Component* target =
        mZoomable != nullptr ? static_cast<juce::Component*>(&mZoomable->GetViewport()) : getParentComponent();
    if (target != nullptr)
        target->mouseWheelMove(e.getEventRelativeTo(target), wheel);
}

// -- Drawing ---------------------------------------------------------------------------------

void TutoZoneSelection::InitAfterAllGUILoaded()
{
    // The base class goes first, so that hiding has the last word.
    SmartComponent::InitAfterAllGUILoaded();
    // Shown by the tutorial editor while zones are edited, whatever the file
    // says: it covers the view and takes its clicks.
    setVisible(false);
}

// The public list gives no notice of changes; without this call the OpenGL pass would go on
// drawing the previous snapshot.
void TutoZoneSelection::ZonesChanged()
{
    Redraw();
}

void TutoZoneSelection::resized()
{
    SmartComponent::resized();
    // The snapshot holds the overlay's size, and without a bound view the tint depends on it too.
    Redraw();
}

// Reads the zones and the view on the message thread and builds the frame before locking, so the
// render thread waits for no more than a move. Publishing comes before the repaint requests, so
// the pass they cause finds the new frame.
void TutoZoneSelection::Redraw()
{
    GLFrame frame;
    frame.width = getWidth();
    frame.height = getHeight();
    frame.tint = GetTintRectangles();
    for (const TutoZone& zone : zones)
        frame.outlines.push_back(OnOverlay(zone.scaledRect));
    {
        const std::lock_guard<std::mutex> lock(mGLLock);
        mPublished = std::move(frame);
    }
    repaint();
    TriggerOpenGLRepaint();
}

void TutoZoneSelection::Draw(juce::Graphics& g)
{
    // Without an OpenGL pass the tint and outlines are painted here.
    IOpenGLRenderState* state = GetRenderState();
    // Skipped when an OpenGL context exists, as the translucent tint would otherwise be applied by
    // both passes.
    if (state == nullptr || state->GetOpenGLContext() == nullptr)
    {
        g.setColour(kTint);
        for (const juce::Rectangle<int>& r : GetTintRectangles())
            g.fillRect(r);
        g.setColour(kZoneColour);
        for (const TutoZone& zone : zones)
            g.drawRect(OnOverlay(zone.scaledRect).toFloat(), kOutlineWidth);
    }
    // Numbers are painted in both cases, since the OpenGL pass draws only tint and outlines.
    const float side = kLabelSide * GetGuiScale();
    for (const TutoZone& zone : zones)
    {
        if (zone.id.empty())
            continue;
        const juce::Rectangle<float> square(static_cast<float>(zone.scaledRect.getX()),
                                            static_cast<float>(zone.scaledRect.getY()), side, side);
        g.setColour(kZoneColour);
        g.fillRect(square);
        g.setColour(juce::Colours::black);
        g.setFont(juce::Font(side));
        const int whole = static_cast<int>(side);
        g.drawText(zone.id, juce::Rectangle<int>(zone.scaledRect.getX(), zone.scaledRect.getY(), whole, whole),
                   juce::Justification::centred, true);
    }
}

// Works from the published snapshot alone and does not touch the zones or the view, which belong
// to the message thread. The lock is held just for the copy, and the private frame is then drawn
// without it.
void TutoZoneSelection::RenderOpenGL()
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> lock(mGLLock);
        mRenderFrame.width = mPublished.width;
        mRenderFrame.height = mPublished.height;
        // Copied, not moved, because the same snapshot must serve further passes until the next
        // Redraw. Assigning also lets the vectors reuse their memory from pass to pass.
        mRenderFrame.tint.assign(mPublished.tint.begin(), mPublished.tint.end());
        mRenderFrame.outlines.assign(mPublished.outlines.begin(), mPublished.outlines.end());
    }
    const GLFrame& f = mRenderFrame;
    // The size is 0 until a first snapshot is published.
    if (f.width <= 0 || f.height <= 0)
        return;
    static const std::string kDefaultProgram = "common/Default";
    // The fixed-function drawing below needs no program of an earlier widget bound.
    state->GetShaderProgram(kDefaultProgram);
    GLSetOrthoProjection(static_cast<float>(f.width), static_cast<float>(f.height), 1.0f);
    for (const juce::Rectangle<int>& r : f.tint)
        GLFillRect(r.toFloat(), kTint);
    // Each edge as one segment of the outline's width.
    const float half = kOutlineWidth / 2.0f;
    for (const juce::Rectangle<int>& zone : f.outlines)
    {
        const juce::Rectangle<float> r = zone.toFloat();
        // Strips are centred on the zone's edges and lengthened to fill the corners: for (10, 20,
        // 100, 50) the top one starts at (8.5, 18.5) and is 103 wide and 3 high. They overlap at
        // the corners, which does not show because the colour is opaque.
        GLFillRect({r.getX() - half, r.getY() - half, r.getWidth() + kOutlineWidth, kOutlineWidth}, kZoneColour);
        GLFillRect({r.getX() - half, r.getBottom() - half, r.getWidth() + kOutlineWidth, kOutlineWidth}, kZoneColour);
        GLFillRect({r.getX() - half, r.getY() - half, kOutlineWidth, r.getHeight() + kOutlineWidth}, kZoneColour);
        GLFillRect({r.getRight() - half, r.getY() - half, kOutlineWidth, r.getHeight() + kOutlineWidth}, kZoneColour);
    }
}

} // namespace Corvane::JuceCorvaneLib
