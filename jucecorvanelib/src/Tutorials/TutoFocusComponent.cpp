// The tutorial overlay: focus areas, zones and tooltips placed in overlay
// coordinates, the mask and band around them, badges, and the hit test that
// lets clicks through the focus areas only.
#include "jucecorvanelib/src/Tutorials/TutoFocusComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Tutorials/TutoFocusGeometry.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/CorvaneViewport.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Rounds outwards, so the result covers the whole scaled area. At s = 1.5, a 15 x 15 rectangle at
// (10, 10) spans 15 to 37.5 and becomes 23 x 23 at (15, 15).
juce::Rectangle<int> ScaleRect(juce::Rectangle<int> r, float s)
{
    return r.toFloat().transformedBy(juce::AffineTransform::scale(s)).getSmallestIntegerContainer();
}

// Searches depth first and goes on below a panel it has found, so nested panels are collected too.
// The starting component itself is not tested.
void CollectTopLevels(juce::Component& component, std::vector<ZTopLevelComponent*>& found)
{
    for (juce::Component* child : component.getChildren())
    {
        if (auto* panel = dynamic_cast<ZTopLevelComponent*>(child))
            found.push_back(panel);
        CollectTopLevels(*child, found);
    }
}
} // namespace

TutoFocusComponent::TutoFocusComponent(const std::string& name, DeclarativeUI::SShared* context)
    : OpenGLRenderedSmartComponent(name), ISmartComponentListener(name + "_Listener"), mContext(context)
{
    // Registered here because Create looks this slot up by name right after construction.
    RegisterSlot<void()>("ViewportScrolled", [this] { Rebuild(); });
    setVisible(false);
    // The overlay takes part in hit testing itself, so hitTest decides on clicks; its children get
    // none.
    setInterceptsMouseClicks(true, false);
}

TutoFocusComponent::~TutoFocusComponent() = default;

std::unique_ptr<TutoFocusComponent> TutoFocusComponent::Create(XmlNode& node, const std::string& name,
                                                               DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto overlay = std::make_unique<TutoFocusComponent>(name, &context);
    const XmlNode* style = context.GetStyledNode(&node);
    // A missing or empty attribute leaves the default yellow of mHighlight.
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("focus-color", &node, style))
        if (!XMLUtils::ValueOf(*colour).empty())
            overlay->mHighlight = ZColour::GetColourFromAttribute(colour, context);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("viewport", &node, style))
    {
        const std::string viewportName = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        if (!viewportName.empty())
        {
            const auto found = context.components.find(viewportName);
            if (found == context.components.end())
                CORVANE_THROW(name + ": viewport comp " + viewportName + " not found.");
            // A component of another type is accepted without an error, but mViewport then stays
            // null and the overlay follows no scrolling.
            if (auto* zoomable = dynamic_cast<ZoomableComponent*>(found->second))
            {
                DeclarativeUI::SignalSlotEntry signal;
                DeclarativeUI::SignalSlotEntry slot;
                TutoFocusComponent* self = overlay.get();
                bool connected = zoomable->GetSignal("IsScrolling", signal) &&
                                 overlay->GetSlot("ViewportScrolled", slot);
                try
                {
                    // The signal's int is ignored, since the rebuild reads the view position
                    // itself.
                    connected = connected && DeclarativeUI::SignalConnector::Connect<void(int)>(
                                                 zoomable, overlay.get(), signal, slot,
                                                 std::function<void(int)>([self](int) { self->Rebuild(); }));
                }
                catch (const std::exception&)
                {
                    // An exception while connecting is treated like a missing signal or slot, so
                    // both end in the one error below, which names the viewport.
                    connected = false;
                }
                if (!connected)
                    CORVANE_THROW(name + ": can't connect to signal IsScrolling of zoomable " + viewportName);
                overlay->mViewport = zoomable;
            }
        }
    }
    overlay->Rebuild();
    return overlay;
}

// -- Loading and events --------------------------------------------------------------------

void TutoFocusComponent::UpdateAfterChildrenLoading()
{
    OpenGLRenderedSmartComponent::UpdateAfterChildrenLoading();
    if (mContext != nullptr)
    {
        const auto find = [this](const char* name) -> DeclarativeUI::SmartComponent* {
            const auto found = mContext->components.find(name);
            return found == mContext->components.end() ? nullptr : found->second;
        };
        // Side panel and keyboard are both optional; the code using them checks for null.
        mSidePanel = find("SidePanel Tabs Container");
        if (mSidePanel != nullptr)
            Watch(mSidePanel);
        mKeyboard = find("Keyboard");
        // Kept so that visibilityChanged can give the keyboard its own colour back when the
        // overlay is hidden.
        if (mKeyboard != nullptr)
            mSavedKeyboardColour = mKeyboard->GetBackground().GetInheritedColour();
    }
    // A product without the badge font still gets its badges.
    try
    {
        mFont = ZFont::GetInstance().GetFont(mFontName);
    }
    catch (const std::exception& e)
    {
        CLOG("gui", CLog::kWarning, "Tutorials - badge font: ", e.what());
        mFont = juce::Font();
    }
    // Depends on mHighlight, so it has to follow Create, which may replace that colour.
    mTextColour = TutoFocusGeometry::BadgeTextColour(mHighlight);
}

void TutoFocusComponent::InitAfterAllGUILoaded()
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded();
    // Shown only while a tutorial runs, whatever the file says.
    setVisible(false);
}

void TutoFocusComponent::visibilityChanged()
{
    OpenGLRenderedSmartComponent::visibilityChanged();
    mScrollOffset = 0;
    if (mKeyboard != nullptr)
    {
        // The keyboard is dimmed through its own background colour while the overlay is shown.
        mKeyboard->SetBackgroundColour(isVisible() ? mMaskColour : mSavedKeyboardColour);
        mKeyboard->repaint();
    }
}

void TutoFocusComponent::UpdateChildrenBounds()
{
    OpenGLRenderedSmartComponent::UpdateChildrenBounds();
    mScrollOffset = 0;
    MarkDirty();
}

void TutoFocusComponent::MarkDirty()
{
    // The scale is applied at once, but the geometry waits for the next Draw, so several changes
    // in a row cost one rebuild. Until then hitTest works with the old focus rectangles.
    Rescale();
    mNeedsRebuild = true;
    repaint();
}

void TutoFocusComponent::onSmartComponentMoved(DeclarativeUI::SmartComponent*)
{
    MarkDirty();
}

bool TutoFocusComponent::onSmartComponentSetVisible(DeclarativeUI::SmartComponent* component, bool visible)
{
    // Remembers the requested state, which IsRequestedVisible prefers to isVisible() in the next
    // rebuild.
    mVisibilityRequests[component] = visible;
    MarkDirty();
    return true;
}

void TutoFocusComponent::onSmartComponentResized(DeclarativeUI::SmartComponent* component)
{
    // Of the watched components, just the side panel triggers a rebuild on a resize. The null test
    // matters because mSidePanel may be null as well.
    if (component != mSidePanel || component == nullptr)
        return;
    mScrollOffset = 0;
    MarkDirty();
}

void TutoFocusComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    // These containers hold raw pointers, so a deleted component has to leave them before the next
    // rebuild calls into it. Erasing an absent key does nothing, so its role need not be known.
    mFocusComponents.erase(component);
    mTopLevels.erase(component);
    mVisibilityRequests.erase(component);
    for (auto it = mViewportAncestors.begin(); it != mViewportAncestors.end();)
        it = it->second == component ? mViewportAncestors.erase(it) : std::next(it);
    if (component == mSidePanel)
        mSidePanel = nullptr;
    if (component == mKeyboard)
        mKeyboard = nullptr;
}

void TutoFocusComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The overlay lies over the editor and receives its wheel events, so it passes them on: to the
    // viewport's content if there is one, otherwise to its own parent. The event is converted to
    // the target's coordinates.
    juce::Component* target = nullptr;
    if (mViewport != nullptr)
        target = mViewport->GetAttachedComponent();
    if (target == nullptr)
        target = getParentComponent();
    if (target != nullptr)
        target->mouseWheelMove(e.getEventRelativeTo(target), wheel);
}

// -- Engine operations --------------------------------------------------------------------

void TutoFocusComponent::Watch(DeclarativeUI::SmartComponent* component)
{
    component->AddListener(this);
}

void TutoFocusComponent::Unwatch(DeclarativeUI::SmartComponent* component)
{
    // The side panel and the tracked top-level panels are watched for their own sake, so dropping
    // one as a focus component must not end that.
    if (component != mSidePanel && mTopLevels.count(component) == 0)
        component->RemoveListener(this);
}

bool TutoFocusComponent::IsRequestedVisible(DeclarativeUI::SmartComponent* component) const
{
    // Without a recorded request the component's actual visibility counts.
    const auto found = mVisibilityRequests.find(component);
    return found == mVisibilityRequests.end() ? component->isVisible() : found->second;
}

void TutoFocusComponent::RegisterTopLevelComponents()
{
    if (mContext == nullptr || mContext->rootComponent == nullptr)
        return;
    std::vector<ZTopLevelComponent*> panels;
    CollectTopLevels(*mContext->rootComponent, panels);
    for (ZTopLevelComponent* panel : panels)
    {
        mTopLevels.insert(panel);
        Watch(panel);
    }
}

void TutoFocusComponent::ForgetTopLevelComponent(DeclarativeUI::SmartComponent* panel)
{
    // The panel must leave mTopLevels before Unwatch is called, because Unwatch keeps listening to
    // panels found in that set.
    if (mTopLevels.erase(panel) == 0)
        return;
    mVisibilityRequests.erase(panel);
    Unwatch(panel);
}

void TutoFocusComponent::HideTopLevelComponents()
{
    // Loops over a copy: hiding a panel can call back into this listener, and
    // onSmartComponentDeleted erases from mTopLevels, which would invalidate an iterator into the
    // set.
    for (DeclarativeUI::SmartComponent* panel : std::vector<DeclarativeUI::SmartComponent*>(mTopLevels.begin(),
                                                                                            mTopLevels.end()))
        if (panel->isVisible())
            panel->Hide();
}

void TutoFocusComponent::SetStepZones(const std::vector<TutoZone>& zones,
                                      const std::unordered_map<std::string, std::vector<TutoTooltip>>& tooltips)
{
    const float s = GetScale();
    // The rectangles below are made with this scale, so Rescale has nothing to do until the scale
    // changes.
    mLastScale = s;
    mZones.clear();
    for (const TutoZone& zone : zones)
    {
        Zone z;
        z.id = zone.id;
        z.file = zone.rect;
        z.scaled = ScaleRect(zone.rect, s);
        z.current = z.scaled;
        z.parentName = zone.parent;
        z.offsetY = zone.offsetY;
        // A zone with a named parent is placed relative to it on each rebuild. If the name is not
        // found, parent stays null and the zone keeps its scaled rectangle. A zone without a
        // parent name is moved by the scroll shift instead.
        if (!zone.parent.empty())
            z.parent = mContext != nullptr && mContext->rootComponent != nullptr
                           ? mContext->rootComponent->FindChildRecursive(zone.parent, true)
                           : nullptr;
        else
            z.parent = mViewport;
        mZones.push_back(std::move(z));
    }
    // The new rectangles contain no scroll shift yet, so the next rebuild must apply the full view
    // position: at 120, delta is 0 - 120 and they move up by 120.
    mScrollOffset = 0;
    mTooltips.clear();
    for (const auto& [id, list] : tooltips)
        for (const TutoTooltip& tooltip : list)
        {
            Tooltip t;
            t.id = tooltip.id;
            t.text = tooltip.text;
            // A tooltip without a position starts with an empty box; LayoutTooltips later gives it
            // the zone's x and width and the height of its text.
            t.file = tooltip.noPosition ? juce::Rectangle<int>() : tooltip.rect;
            t.attached = tooltip.noPosition;
            t.box = ScaleRect(t.file, s);
            mTooltips[id].push_back(std::move(t));
        }
    Rebuild();
    repaint();
}

void TutoFocusComponent::SetFocusComponents(const std::set<DeclarativeUI::SmartComponent*>& components)
{
    // The old components are released before the new ones are watched, so one that is in both sets
    // ends up watched.
    for (DeclarativeUI::SmartComponent* component : mFocusComponents)
        Unwatch(component);
    mFocusComponents.clear();
    // Top-level panels stay out of this set because RebuildGeometry adds them from mTopLevels
    // while they are open.
    for (DeclarativeUI::SmartComponent* component : components)
        if (mTopLevels.count(component) == 0)
            mFocusComponents.insert(component);
    for (DeclarativeUI::SmartComponent* component : components)
        Watch(component);
    Rebuild();
}

const std::vector<TutoFocusComponent::Tooltip>* TutoFocusComponent::GetTooltips(const std::string& id) const
{
    // The pointer refers into mTooltips and is valid until SetStepZones replaces the tooltips. An
    // unknown id gives null.
    const auto found = mTooltips.find(id);
    return found == mTooltips.end() ? nullptr : &found->second;
}

// -- Geometry --------------------------------------------------------------------------------

void TutoFocusComponent::Rescale()
{
    const float s = GetScale();
    // An exact comparison is enough, as mLastScale is a plain copy of an earlier GetScale()
    // result.
    if (s == mLastScale)
        return;
    // Starts from the unscaled file rectangle, so rounding doesn't add up over repeated changes of
    // scale.
    for (Zone& zone : mZones)
        zone.scaled = ScaleRect(zone.file, s);
    for (auto& [id, list] : mTooltips)
        for (Tooltip& tooltip : list)
            tooltip.box = ScaleRect(tooltip.file, s);
    mLastScale = s;
}

juce::Rectangle<int> TutoFocusComponent::InOverlay(const juce::Component& component) const
{
    // getBounds() is relative to the component's parent, so the conversion starts from the parent.
    return getLocalArea(component.getParentComponent(), component.getBounds());
}

int TutoFocusComponent::VerticalViewPosition() const
{
    if (mViewport == nullptr || mViewport->GetAttachedComponent() == nullptr)
        return 0;
    return mViewport->GetViewport().getViewPositionY();
}

juce::Component* TutoFocusComponent::ViewportAncestor(DeclarativeUI::SmartComponent* component)
{
    if (mViewport == nullptr)
        return nullptr;
    // Hits are cached under the component's name. Misses are not, so a component put below the
    // viewport later is still found.
    const std::string name = component->getName().toStdString();
    const auto cached = mViewportAncestors.find(name);
    if (cached != mViewportAncestors.end())
        return cached->second;
    for (juce::Component* parent = component->getParentComponent(); parent != nullptr;
         parent = parent->getParentComponent())
        if (parent == mViewport)
        {
            mViewportAncestors[name] = mViewport;
            return mViewport;
        }
    return nullptr;
}

void TutoFocusComponent::Place(Placed& record, bool addScroll)
{
    // Edits the caller's rectangle in place, cutting it to the visible part of its parent, then
    // moves the zone's tooltips along. The parent must not be null; RebuildGeometry checks that
    // before calling.
    juce::Rectangle<int>& r = *record.rect;
    juce::Component* parent = record.parent;
    const float s = GetScale();
    int bottom = 0;
    if (auto* zoomable = dynamic_cast<ZoomableComponent*>(parent))
    {
        juce::Component* content = zoomable->GetAttachedComponent();
        if (content == nullptr)
            return;
        // Zero or negative while the content is scrolled down. Zones don't include it yet, whereas
        // a focus component's rectangle comes from its real position and already does, hence
        // addScroll.
        const int scroll = content->getY();
        if (addScroll)
            r.setY(r.getY() + scroll);
        const juce::Point<int> q = content->getLocalPoint(getParentComponent(), r.getPosition());
        // The top lies above the visible area, so the rectangle is moved to the viewport's top
        // edge and loses the hidden part. With scroll = -100, q.y = 70 and a height of 50, 30
        // pixels are hidden and 20 remain.
        if (q.y + scroll < 0)
        {
            const int top = getLocalPoint(zoomable->getParentComponent(), zoomable->getPosition()).y;
            const int height = r.getHeight() + q.y - std::abs(scroll);
            r.setY(top);
            r.setHeight(std::max(0, height));
        }
        bottom = getLocalPoint(zoomable->getParentComponent(), juce::Point<int>(zoomable->getX(), zoomable->getBottom())).y;
    }
    else
    {
        // Under an ordinary parent the y position comes from the parent's top plus the scaled
        // offset: at s = 1.5, an offset of 10 puts the zone 15 pixels below it. x and width are
        // left alone.
        r.setY(static_cast<int>(std::lround(s * static_cast<float>(record.offsetY))) +
               getLocalPoint(parent, juce::Point<int>(0, 0)).y);
        bottom = getLocalPoint(parent, juce::Point<int>(0, parent->getHeight())).y;
    }
    if (r.getBottom() > bottom)
        r.setHeight(std::max(0, bottom - r.getY()));

    // Focus components come without an id and have no tooltips to move.
    if (record.id == nullptr || record.file == nullptr)
        return;
    const auto found = mTooltips.find(*record.id);
    if (found == mTooltips.end())
        return;
    const int half = static_cast<int>(-0.5f * mBadgeFontHeight);
    for (Tooltip& tooltip : found->second)
    {
        // Marks the tooltip as placed by a parent, so the scroll shift in RebuildGeometry passes
        // over it.
        tooltip.parentName = *record.parentName;
        if (tooltip.attached)
        {
            // half is negative, -20 at scale 1, so the tooltip sits 20 pixels above the zone, or
            // 20 below it if it would leave the overlay at the top.
            int y = r.getY() + half - tooltip.box.getHeight();
            if (y < 0)
                y = r.getBottom() - half;
            tooltip.box.setY(y);
        }
        else
        {
            // d is how far the tooltip starts above the zone in the file. From d = 0 up it hangs
            // on the visible top; below 0 it hangs on the bottom. For a zone at y 100 with height
            // 50 and a tooltip at 160, d is -60, and 150 - 50 + 60 gives 160 even if the zone's
            // top is cut off.
            const int d = static_cast<int>(std::lround(s * static_cast<float>(record.file->getY() - tooltip.file.getY())));
            tooltip.box.setY(d >= 0 ? r.getY() - d : r.getBottom() - record.scaled->getHeight() - d);
        }
    }
}

void TutoFocusComponent::Rebuild()
{
    // While hidden, nothing is computed.
    if (!isVisible())
        return;
    RebuildGeometry();
    repaint();
}

void TutoFocusComponent::RebuildGeometry()
{
    const int width = getWidth();
    const int height = getHeight();
    mNeedsRebuild = false;
    mBadgeFontHeight = 40.0f * GetScale();
    // Gives 34 for a badge height of 40 at scale 1.
    mTooltipFontHeight = 0.85f * mBadgeFontHeight;
    mFocus.clear();

    for (DeclarativeUI::SmartComponent* component : mFocusComponents)
    {
        if (!IsRequestedVisible(component))
            continue;
        juce::Rectangle<int> r = InOverlay(*component);
        if (juce::Component* parent = ViewportAncestor(component))
        {
            static const std::string empty;
            Placed record{nullptr, &r, &empty, parent, 0, nullptr, nullptr};
            Place(record, false);
        }
        TutoFocusGeometry::ClampFocusRectangle(r, width, height, mFocus);
    }

    // While a top-level panel is open, tooltips are switched on, and badges and hovering are
    // limited to the current zone.
    mCurrentZoneOnly = false;
    for (DeclarativeUI::SmartComponent* panel : mTopLevels)
        if (IsRequestedVisible(panel))
        {
            TutoFocusGeometry::ClampFocusRectangle(InOverlay(*panel), width, height, mFocus);
            mShowTooltips = true;
            mCurrentZoneOnly = true;
        }

    for (Zone& zone : mZones)
    {
        // Place cuts current in place, so it has to restart from scaled, or a zone scrolled out of
        // view would not grow back.
        zone.current = zone.scaled;
        if (!zone.parentName.empty() && zone.parent != nullptr)
        {
            Placed record{&zone.id, &zone.current, &zone.parentName, zone.parent, zone.offsetY, &zone.file,
                          &zone.scaled};
            Place(record, true);
        }
    }

    const int e = VerticalViewPosition();
    // scaled already carries the shift of the last rebuild, so just the difference is added. Going
    // from position 40 to 100 gives -60, which moves zones and tooltips up by 60.
    const int delta = mScrollOffset - e;
    for (Zone& zone : mZones)
        if (zone.parentName.empty())
        {
            zone.scaled.translate(0, delta);
            zone.current = zone.scaled;
        }
    for (auto& [id, list] : mTooltips)
        for (Tooltip& tooltip : list)
            if (tooltip.parentName.empty())
                tooltip.box.translate(0, delta);

    for (const Zone& zone : mZones)
        TutoFocusGeometry::ClampFocusRectangle(zone.parentName.empty() ? zone.scaled : zone.current, width, height,
                                               mFocus);

    // Taken before the side panel is added, so that panel is left out of the mask and lets clicks
    // through but gets no band.
    mOutline = TutoFocusGeometry::RoundedOutlinePolylines(mFocus);

    if (mSidePanel != nullptr)
        mFocus.push_back(InOverlay(*mSidePanel));

    // Boxes of the tooltips on show are handed over as holes for the mask; Draw fills them itself.
    std::vector<juce::Rectangle<int>> holes;
    if (mShowTooltips)
        if (const auto* list = GetTooltips(mCurrentZoneId))
            for (const Tooltip& tooltip : *list)
                holes.push_back(tooltip.box);
    mMask = width > 0 && height > 0 ? TutoFocusGeometry::MaskRectangles(width, height, mFocus, holes)
                                    : std::vector<juce::Rectangle<int>>();
    // Stored after the shift above, as the position the rectangles now stand for.
    mScrollOffset = e;
}

// -- Mouse -----------------------------------------------------------------------------------

void TutoFocusComponent::LayoutTooltips(const Zone& zone)
{
    const auto found = mTooltips.find(zone.id);
    if (found == mTooltips.end())
        return;
    // Measures with the font that Draw uses, so the box height fits the wrapped text.
    const juce::Font font = BadgeFont(mTooltipFontHeight);
    const int half = static_cast<int>(0.5f * mBadgeFontHeight);
    for (Tooltip& tooltip : found->second)
    {
        juce::AttributedString text;
        text.setJustification(juce::Justification::centred);
        text.setWordWrap(juce::AttributedString::byWord);
        text.append(juce::String::fromUTF8(tooltip.text.c_str()), font);
        juce::TextLayout layout;
        // The width is kept at 1 or more, so an empty box still gives a valid layout.
        layout.createLayout(text, static_cast<float>(std::max(1, tooltip.attached ? zone.scaled.getWidth()
                                                                                  : tooltip.box.getWidth())));
        const int textHeight = static_cast<int>(std::ceil(layout.getHeight()));
        tooltip.box.setHeight(textHeight);
        if (tooltip.attached)
        {
            tooltip.box.setX(zone.scaled.getX());
            tooltip.box.setWidth(zone.scaled.getWidth());
            // With half = 20 and a text height of 30, a zone at y 100 puts the tooltip at 50. A
            // zone at y 40 would give -10, so it goes below the zone.
            int y = zone.current.getY() - half - textHeight;
            if (y < 0)
                y = zone.current.getBottom() + half;
            tooltip.box.setY(y);
        }
    }
}

bool TutoFocusComponent::hitTest(int x, int y)
{
    // Besides answering the hit test, this tracks which zone the pointer is on. Starting from the
    // current id keeps that zone once the pointer has left, for use while a panel is open.
    std::string id = mCurrentZoneId;
    bool hovered = false;
    const juce::Point<int> point(x, y);
    for (const Zone& zone : mZones)
    {
        // Zones without tooltips don't count as hovered. Where zones overlap, the last match wins,
        // since the loop runs on.
        if (mTooltips.count(zone.id) == 0 || !zone.current.contains(point))
            continue;
        hovered = true;
        if (mCurrentZoneOnly && zone.id != mCurrentZoneId)
            continue;
        id = zone.id;
        LayoutTooltips(zone);
    }
    // JUCE asks for hit tests very often, so a rebuild is done just when the tooltips' state or
    // the hovered zone differs.
    if (hovered != mShowTooltips || (hovered && mShowTooltips && id != mCurrentZoneId))
    {
        mShowTooltips = hovered;
        mCurrentZoneId = id;
        Rebuild();
        repaint();
    }
    // Returning false makes JUCE pass the click to what lies beneath.
    for (const juce::Rectangle<int>& focus : mFocus)
        if (focus.contains(point))
            return false;
    // The viewport's scroll bar stays usable even outside the focus areas.
    if (mViewport != nullptr)
    {
        juce::ScrollBar& bar = mViewport->GetViewport().getVerticalScrollBar();
        if (bar.isVisible() && getLocalArea(&bar, bar.getLocalBounds()).contains(point))
            return false;
    }
    return true;
}

// -- Drawing ----------------------------------------------------------------------------------

juce::Font TutoFocusComponent::BadgeFont(float height) const
{
    return mFont.withHeight(height);
}

std::vector<const TutoFocusComponent::Zone*> TutoFocusComponent::GetBadgedZones() const
{
    std::vector<const Zone*> zones;
    for (const Zone& zone : mZones)
    {
        // The pointers returned refer into mZones and end with the next SetStepZones.
        if (zone.id.empty() || (mCurrentZoneOnly && zone.id != mCurrentZoneId))
            continue;
        // Uses the visible height, so a zone cut down by its viewport can lose its badge: at scale
        // 1, 41 pixels get one and 40 don't.
        if (zone.current.getHeight() > static_cast<int>(mBadgeFontHeight))
            zones.push_back(&zone);
    }
    return zones;
}

void TutoFocusComponent::Draw(juce::Graphics& g)
{
    // Does the work that MarkDirty put off, before anything is drawn from the geometry.
    if (mNeedsRebuild)
        RebuildGeometry();
    g.setColour(mMaskColour);
    for (const juce::Rectangle<int>& r : mMask)
        g.fillRect(r);

    g.setColour(mHighlight);
    for (const Polyline& outline : mOutline)
    {
        const Polyline strip = TutoFocusGeometry::BandStrip(outline);
        if (strip.size() < 4)
            continue;
        juce::Path band;
        for (std::size_t i = 0; i + 3 < strip.size(); i += 2)
        {
            // Neighbouring point pairs of the strip form a quad. Taking i + 3 before i + 2 walks
            // round its edge instead of crossing it. Six points give two quads, 0-1-3-2 and
            // 2-3-5-4.
            band.startNewSubPath(strip[i]);
            band.lineTo(strip[i + 1]);
            band.lineTo(strip[i + 3]);
            band.lineTo(strip[i + 2]);
            band.closeSubPath();
        }
        g.fillPath(band);
    }

    const float side = mBadgeFontHeight;
    for (const Zone* zone : GetBadgedZones())
    {
        // The square starts 3 pixels up and left of the zone's corner, and is drawn after mask and
        // band so that it covers them.
        const juce::Rectangle<float> badge(static_cast<float>(zone->current.getX() - 3),
                                           static_cast<float>(zone->current.getY() - 3), side, side);
        g.setColour(mHighlight);
        g.fillRoundedRectangle(badge, 4.0f);
        g.setColour(mTextColour);
        g.setFont(BadgeFont(side));
        g.drawFittedText(juce::String::fromUTF8(zone->id.c_str()), badge.toNearestInt(), juce::Justification::centred, 1);
    }

    // Tooltips are drawn last and so lie above badges and bands.
    if (!mShowTooltips)
        return;
    if (const auto* list = GetTooltips(mCurrentZoneId))
        for (const Tooltip& tooltip : *list)
        {
            g.setColour(mHighlight);
            g.fillRoundedRectangle(tooltip.box.toFloat(), 4.0f);
            g.setColour(mTextColour);
            g.setFont(BadgeFont(mTooltipFontHeight));
            g.drawFittedText(juce::String::fromUTF8(tooltip.text.c_str()), tooltip.box, juce::Justification::centred,
                             5);
        }
}

} // namespace Corvane::JuceCorvaneLib
