// The zoomable viewport: creation and attributes, the content's move into
// the viewport, layout, zoom and scroll gestures, auto-scroll and the
// OpenGL walk of the content.
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/DrawableAttributes.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/GeneralWidgetNames.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableHeader.h"

#include "basictools/exception/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;
namespace ZoomableComponentNames = WidgetNames::ZoomableComponent;

namespace
{
// Quiet time after the last scroll movement before IsScrolling goes back to 0.
constexpr int kScrollEndMs = 500;
// A drag has to stay in the edge band this long before the first step; later steps follow at the
// shorter kAutoScrollStepMs.
constexpr int kAutoScrollDelayMs = 500;
constexpr int kAutoScrollStepMs = 20;
// Serves both as the depth of the edge band and as the distance scrolled per step.
constexpr int kEdgeBand = 10;
constexpr int kFollowBorder = 10;
constexpr int kFollowMaxSpeed = 100;
const juce::Colour kThumbColour(0xff6b6b6fu);
// The leading byte is alpha, so this default is fully transparent.
const juce::Colour kBarBackgroundColour(0x00ffffffu);

int Truncate(double value)
{
    return XMLUtils::TruncateToInt(value);
}

/** Position over extent, 0 where the content does not overflow. */
float Proportion(int position, int contentExtent, int viewExtent)
{
    // The position is that of the content inside the view, so it is zero or negative when
    // scrolled: -150 with a content of 400 in a view of 100 gives -0.5. UpdateChildrenBounds flips
    // the sign when restoring.
    const int range = contentExtent - viewExtent;
    return range == 0 ? 0.0f : static_cast<float>(position) / static_cast<float>(range);
}
} // namespace

/** Hands the gestures over the content to the zoomable, which the viewport
    covers. */
class ZoomableComponent::ContentMouseForwarder : public juce::MouseListener
{
public:
    explicit ContentMouseForwarder(ZoomableComponent& owner) : mOwner(owner) {}
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (!OnScrollBar(e))
            mOwner.HandleMouseDown(e);
    }
    void mouseDrag(const juce::MouseEvent& e) override
    {
        if (!OnScrollBar(e))
            mOwner.HandleMouseDrag(e);
    }
    void mouseUp(const juce::MouseEvent& e) override
    {
        if (!OnScrollBar(e))
            mOwner.HandleMouseUp(e);
    }
    void mouseDoubleClick(const juce::MouseEvent& e) override
    {
        if (!OnScrollBar(e))
            mOwner.HandleMouseDoubleClick(e);
    }

private:
    /** A bar scrolls by itself; a drag on it must not scroll a second time. */
    bool OnScrollBar(const juce::MouseEvent& e) const
    {
        // Climbs from the component that was hit, since the event may come from a child of the
        // bar, and stops at the viewport because nothing above it can be one of its bars.
        for (const juce::Component* c = e.eventComponent; c != nullptr && c != mOwner.mViewport.get();
             c = c->getParentComponent())
            if (dynamic_cast<const juce::ScrollBar*>(c) != nullptr)
                return true;
        return false;
    }

    // The owner holds this object and takes it off the viewport in its destructor, so the
    // reference stays valid while events arrive.
    ZoomableComponent& mOwner;
};

ZoomableComponent::ZoomableComponent(const std::string& name, const std::string& attachedName, bool zooming,
                                     bool stretchWidth, bool buttonCombos, bool useKeyboard)
    : SmartComponent(name), ISmartComponentListener(name + "_Listener"),
      mViewport(std::make_unique<CorvaneViewport>(name + "Viewport")),
      mForwarder(std::make_unique<ContentMouseForwarder>(*this)), mAttachedName(attachedName), mZooming(zooming),
      mStretchWidth(stretchWidth), mButtonCombos(buttonCombos), mUseKeyboard(useKeyboard)
{
    RegisterSignal<void(int)>("IsScrolling", &mIsScrolling);
    mViewport->AddListener(this);
    // The second argument asks for events from nested children too; without it, presses on the
    // content's own children would not reach the zoom and drag handling.
    mViewport->addMouseListener(mForwarder.get(), true);
    RegisterSlot<void(int)>(ZoomableComponentNames::kChildDraggedY, [this](int y) { UpdateDragAutoScroll(y); });
    RegisterSlot<void()>(ZoomableComponentNames::kScrollToTopLeft, [this] { mViewport->setViewPosition(0, 0); });
    RegisterSlot<void()>(ZoomableComponentNames::kScrollToBottomRight, [this] { ScrollToProportion(1.0, 1.0); });
    RegisterSlot<void(double, double)>(ZoomableComponentNames::kScrollToProportion,
                                       [this](double x, double y) { ScrollToProportion(x, y); });
    mViewport->setWantsKeyboardFocus(useKeyboard);
}

ZoomableComponent::~ZoomableComponent()
{
    // Timers stop first so that no callback runs on a half-destroyed object.
    stopTimer(kScrollEndTimer);
    stopTimer(kAutoScrollTimer);
    mIsScrolling.disconnect_all_slots();
    mViewport->removeMouseListener(mForwarder.get());
    mViewport->RemoveListener(this);
    for (ZoomableHeader* header : mHeaders)
    {
        // Headers are not owned here. They are taken off the viewport, which dies with this
        // object, and then told that their owner is going.
        mViewport->RemoveListener(header);
        header->ForgetOwner();
    }
    if (mAttached != nullptr)
        mAttached->RemoveListener(this);
    // The viewport only borrows the content, so it has to let go of the pointer before the content
    // is deleted.
    mViewport->setViewedComponent(nullptr, false);
    mAttached.reset();
}

// -- Creation -------------------------------------------------------------------------------

std::unique_ptr<ZoomableComponent> ZoomableComponent::Create(XmlNode& node, const std::string& name,
                                                             DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    // The name is only stored here; the component is looked up in UpdateAfterChildrenLoading, once
    // the children exist.
    const std::string attached =
        context.ExpandConstants(XMLUtils::GetRequiredAttribute(ZoomableComponentNames::kAttachedComp, &node, style, name));
    if (!XMLUtils::GetAttributeOr(ZoomableComponentNames::kControllerComp, &node, style, "").empty())
        CORVANE_THROW("Zoomable " + name + " uses deprecated attribute " + std::string(ZoomableComponentNames::kControllerComp));
    const auto flag = [&](std::string_view key, bool defaultValue) {
        return XMLUtils::GetBoolAttributeOr(key, &node, style, defaultValue, constants);
    };
    // AdaptSizeToChildren follows a single axis, so asking for both is rejected before anything is
    // built. The flags themselves are stored later, by SetAttributes.
    if (flag(ZoomableComponentNames::kAdaptToChildrenHeight, false) && flag(ZoomableComponentNames::kAdaptToChildrenWidth, false))
        CORVANE_THROW(name + " : A zoomable comp can't adapt to children both width and height.");
    return std::make_unique<ZoomableComponent>(name, attached, flag(ZoomableComponentNames::kZooming, true),
                                               flag(ZoomableComponentNames::kStretchWidth, false), flag(ZoomableComponentNames::kButtonCombos, true),
                                               flag(ZoomableComponentNames::kUseKeyboard, true));
}

void ZoomableComponent::SetAttributes(const XmlNode* node, const XmlNode* style, DeclarativeUI::SShared* context)
{
    if (node == nullptr || context == nullptr)
        return;
    const auto& constants = context->GetDoubleConstants();
    const auto flag = [&](std::string_view key, bool defaultValue) {
        return XMLUtils::GetBoolAttributeOr(key, node, style, defaultValue, constants);
    };
    const auto number = [&](std::string_view key, int defaultValue) {
        return XMLUtils::GetAttribute<int>(key, node, style, defaultValue, constants, INT_MAX);
    };
    // Read ahead of the scrollbar setup, which combines it with kScrollWithoutBar.
    mScrollXOnDrag = flag(ZoomableComponentNames::kScrollXOnDrag, true);
    bool showVertical = true;
    bool showHorizontal = true;
    // Accepts "vertical" or "horizontal" to keep one bar, or a boolean for both; when absent, both
    // are shown.
    const std::string shown = XMLUtils::GetAttributeOr(ZoomableComponentNames::kShowScrollbar, node, style, "");
    if (shown == "vertical")
        showHorizontal = false;
    else if (shown == "horizontal")
        showVertical = false;
    else if (!shown.empty())
        showVertical = showHorizontal = flag(ZoomableComponentNames::kShowScrollbar, true);
    const bool withoutBar = flag(ZoomableComponentNames::kScrollWithoutBar, true);
    mViewport->SetScrollBarsShown(showVertical, showHorizontal, withoutBar, withoutBar && mScrollXOnDrag);
    mViewport->getVerticalScrollBar().setAutoHide(flag(ZoomableComponentNames::kVScrollbarAutohide, true));
    mViewport->getHorizontalScrollBar().setAutoHide(flag(ZoomableComponentNames::kHScrollbarAutohide, true));
    SetScrollbarWidth(number(ZoomableComponentNames::kScrollbarWidth, 0));
    mAdaptHeight = flag(ZoomableComponentNames::kAdaptToChildrenHeight, false);
    // Kept unscaled and multiplied by the scale when used. With kAdaptToChildrenHeight on, a
    // maximum of 0, the default passed here, caps the height at 0, so the two attributes belong
    // together.
    mMaxHeight = number(ZoomableComponentNames::kMaxHeight, 0);
    mAdaptWidth = flag(ZoomableComponentNames::kAdaptToChildrenWidth, false);
    mMaxWidth = number(ZoomableComponentNames::kMaxWidth, 0);
    const auto colour = [&](std::string_view key, juce::Colour defaultValue) {
        const XmlAttribute* attribute = XMLUtils::FindAttribute(key, node, style);
        return attribute == nullptr ? defaultValue : ZColour::GetColourFromAttribute(attribute, *context);
    };
    SetScrollbarColour(juce::ScrollBar::thumbColourId, colour(ZoomableComponentNames::kScrollbarColor, kThumbColour));
    SetScrollbarColour(juce::ScrollBar::backgroundColourId, colour(ZoomableComponentNames::kScrollbarBgColor, kBarBackgroundColour));
    // Only remembered here, and applied by InitAfterAllGUILoaded when the viewport has content to
    // scroll.
    mDefaultScroll = {number(ZoomableComponentNames::kDefaultScrollX, 0), number(ZoomableComponentNames::kDefaultScrollY, 0)};
    mForceScrollToEnd = flag(ZoomableComponentNames::kForceScrollToEnd, false);
    mResizeOnlyOnScaleChange = flag(ZoomableComponentNames::kResizeCompOnlyOnScaleFactorChanged, false);
}

void ZoomableComponent::SetScrollbarColour(int colourId, juce::Colour colour)
{
    // Both bars always get the same colour, which is why the attribute getters can read the
    // vertical one alone.
    mViewport->getVerticalScrollBar().setColour(colourId, colour);
    mViewport->getHorizontalScrollBar().setColour(colourId, colour);
}

const AttributesDescription& ZoomableComponent::GetAttributesDescription() const
{
    using namespace DrawableAttributes;
    using Z = ZoomableComponent;
    // Built on the first call and shared by all instances; the accessors therefore take the
    // instance as an argument and capture nothing.
    static const AttributesDescription description = [] {
        AttributesDescription d = SmartComponentDescription();
        d.name = "zoomablecomponent";
        AddInt<Z>(
            d, std::string(ZoomableComponentNames::kScrollbarWidth), 5, [](const Z& z) { return z.GetScrollbarWidth(); },
            [](Z& z, int width) { z.SetScrollbarWidth(width); });
        AddColour<Z>(
            d, std::string(ZoomableComponentNames::kScrollbarColor), kThumbColour,
            [](const Z& z) { return z.mViewport->getVerticalScrollBar().findColour(juce::ScrollBar::thumbColourId); },
            [](Z& z, juce::Colour c) { z.SetScrollbarColour(juce::ScrollBar::thumbColourId, c); });
        AddColour<Z>(
            d, std::string(ZoomableComponentNames::kScrollbarBgColor), kBarBackgroundColour,
            [](const Z& z) {
                return z.mViewport->getVerticalScrollBar().findColour(juce::ScrollBar::backgroundColourId);
            },
            [](Z& z, juce::Colour c) { z.SetScrollbarColour(juce::ScrollBar::backgroundColourId, c); });
        // This and the following flag setters just store the value: layout flags show at the next
        // layout, gesture flags at the next mouse event.
        AddBool<Z>(
            d, std::string(ZoomableComponentNames::kZooming), true, [](const Z& z) { return z.mZooming; },
            [](Z& z, bool v) { z.mZooming = v; });
        AddBool<Z>(
            d, std::string(ZoomableComponentNames::kStretchWidth), false, [](const Z& z) { return z.mStretchWidth; },
            [](Z& z, bool v) { z.mStretchWidth = v; });
        AddBool<Z>(
            d, std::string(ZoomableComponentNames::kAdaptToChildrenHeight), false, [](const Z& z) { return z.mAdaptHeight; },
            [](Z& z, bool v) { z.mAdaptHeight = v; });
        AddBool<Z>(
            d, std::string(ZoomableComponentNames::kAdaptToChildrenWidth), false, [](const Z& z) { return z.mAdaptWidth; },
            [](Z& z, bool v) { z.mAdaptWidth = v; });
        AddBool<Z>(
            d, std::string(ZoomableComponentNames::kScrollXOnDrag), true, [](const Z& z) { return z.mScrollXOnDrag; },
            [](Z& z, bool v) { z.mScrollXOnDrag = v; });
        return d;
    }();
    return description;
}

// -- Life cycle -------------------------------------------------------------------------------

std::unique_ptr<ZoomableComponent> ZoomableComponent::Clone(const std::string&) const
{
    // Copying is not supported, so callers have to expect null.
    return nullptr;
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    // On a repeated call the content has already moved into the viewport and would not be looked
    // up again, so only the layout is refreshed.
    if (mAttached != nullptr)
    {
        UpdateChildrenBounds();
        return;
    }
    SmartComponent* found = FindChildRecursive(mAttachedName, true);
    if (found == nullptr)
        CORVANE_THROW("ZoomableComponent " + getName().toStdString() + " : undefined attached_comp " + mAttachedName);
    juce::Component* holder = found->getParentComponent();
    // Taken before the content is detached, so the viewport can take over its place among the
    // siblings. Content nested deeper gives -1, which JUCE treats as the front.
    const int zOrder = holder == this ? getIndexOfChildComponent(found) : -1;
    // Ownership passes to mAttached here.
    mAttached.reset(DetachChildRecursive(mAttachedName, true));
    // The false keeps the viewport from deleting the content, which mAttached owns.
    mViewport->setViewedComponent(mAttached.get(), false);
    mViewport->setVisible(true);
    // Unlike addAndMakeVisible, this leaves visibility alone, hence the explicit setVisible before
    // it.
    addChildComponent(mViewport.get(), zOrder);
    mAttached->AddListener(this);

    // The zoom buttons are optional. One that is found is raised above the viewport just added, so
    // it stays clickable, and gives up keyboard focus.
    const auto button = [this](const char* name) {
        auto* zoom = dynamic_cast<Button*>(FindChildRecursive(name, false));
        if (zoom != nullptr)
        {
            zoom->setWantsKeyboardFocus(false);
            zoom->toFront(false);
            zoom->AddListener(this);
        }
        return zoom;
    };
    mZoomIn = button("h_zoom_in");
    mZoomOut = button("h_zoom_out");
    UpdateChildrenBounds();
}

void ZoomableComponent::InitAfterAllGUILoaded()
{
    // The viewport limits a position to the content's extent, so the default scroll has to wait
    // until the content is in place and laid out.
    if (mViewport->getViewedComponent() != nullptr)
        mViewport->setViewPosition(mDefaultScroll);
}

void ZoomableComponent::AddHeader(ZoomableHeader* header)
{
    // Adding a header twice has no effect; a duplicate would be placed twice on every scroll.
    if (std::find(mHeaders.begin(), mHeaders.end(), header) == mHeaders.end())
        mHeaders.push_back(header);
}

void ZoomableComponent::RemoveHeader(ZoomableHeader* header)
{
    mHeaders.erase(std::remove(mHeaders.begin(), mHeaders.end(), header), mHeaders.end());
    // AddHeader does not register the header with the viewport; removal still ends any
    // registration, so that a header being destroyed is no longer called.
    mViewport->RemoveListener(header);
}

void ZoomableComponent::setVisible(bool shouldBeVisible)
{
    SmartComponent::setVisible(shouldBeVisible);
    AdaptSizeToChildren();
}

void ZoomableComponent::NotifyVisibilityChanged(bool showing)
{
    SmartComponent::NotifyVisibilityChanged(showing);
    // The content sits under the viewport rather than directly under this component, so the change
    // is passed on explicitly.
    if (mAttached != nullptr)
        mAttached->NotifyVisibilityChanged(showing);
    if (showing)
        AdaptSizeToChildren();
}

void ZoomableComponent::onSmartComponentResized(SmartComponent*)
{
    // Arrives when a watched component, such as the content, changes size; the own size may depend
    // on it, and the render copy has to follow.
    AdaptSizeToChildren();
    UpdateRenderSnapshot();
}

// -- Layout -------------------------------------------------------------------------------------

void ZoomableComponent::UpdateChildrenBounds()
{
    // Copied first, because the resizing below can trigger OnVisibleAreaChanged, which overwrites
    // the saved proportion.
    const juce::Point<float> saved = mSavedProportion;
    const float s = GetScale();
    // With kResizeCompOnlyOnScaleFactorChanged the children keep their bounds until the scale
    // differs from that of the last layout; the viewport is resized in any case.
    if (!mResizeOnlyOnScaleChange || s != mLastScale)
        SmartComponent::UpdateChildrenBounds();
    mLastScale = s;
    UpdateDrawablesBounds();

    mViewport->setBounds(0, 0, getWidth(), getHeight());
    // The width is stored unscaled: 8 at a scale of 1.5 gives a thickness of 12.
    const int thickness = Truncate(s * mScrollbarWidth);
    // An unchanged thickness is not set again, unless the viewport's custom flag disagrees with
    // the thickness being above 0.
    if (thickness != mViewport->getScrollBarThickness() || (thickness > 0) != mViewport->HasCustomScrollBarThickness())
        mViewport->SetScrollBarThickness(thickness);

    // Runs after the resize so that the proportion applies to the new sizes. The saved values are
    // zero or negative, so -0.5 is restored as 0.5.
    if (mForceScrollToEnd)
        ScrollToEnd();
    else
        mViewport->setViewPositionProportionately(-saved.x, -saved.y);

    // Shortens the bars so they do not run along a fixed header: a left header 100 wide in a view
    // of 600 gives a bar starting at 100 with length 500, a right one a bar starting at 0 with the
    // same length.
    for (ZoomableHeader* header : mHeaders)
    {
        const int w = mViewport->getWidth();
        const int h = mViewport->getHeight();
        switch (header->GetFixedEdge())
        {
        case ZoomableHeader::kLeft:
            mViewport->SetHorizontalScrollBarSpan(header->getWidth(), w - header->getWidth());
            break;
        case ZoomableHeader::kRight:
            mViewport->SetHorizontalScrollBarSpan(0, w - header->getWidth());
            break;
        case ZoomableHeader::kTop:
            mViewport->SetVerticalScrollBarSpan(header->getHeight(), h - header->getHeight());
            break;
        case ZoomableHeader::kBottom:
            mViewport->SetVerticalScrollBarSpan(0, h - header->getHeight());
            break;
        default:
            break;
        }
    }

    if ((mStretchWidth || mAdaptHeight) && mAttached != nullptr)
    {
        // Stretching comes first because it changes the content height that AdaptSizeToChildren
        // then follows.
        if (mStretchWidth)
            StretchContent();
        AdaptSizeToChildren();
    }
    // Headers and the render copy come last, so that both see the final bounds.
    PlaceHeaders();
    UpdateRenderSnapshot();
}

void ZoomableComponent::StretchContent()
{
    const int contentWidth = mAttached->getWidth();
    const int contentHeight = mAttached->getHeight();
    if (contentWidth <= 0 || contentHeight <= 0)
        return;
    // mLastAspectRatio is the ratio left by the previous stretch, rounding included. If the
    // content still has it, nobody else resized it and the exact mAspectRatio is kept, so rounding
    // does not build up. Content of 1000 by 400 has ratio 2.5; stretched to 501 it becomes 200
    // high, ratio 2.505, yet going back to 1000 uses 2.5 and gives 400 again.
    const double ratio = static_cast<double>(contentWidth) / contentHeight;
    if (mLastAspectRatio == -1.0 || mLastAspectRatio != ratio)
        mAspectRatio = mLastAspectRatio = ratio;
    int w = getWidth();
    if (mViewport->isVerticalScrollBarShown() && mViewport->isHorizontalScrollBarShown())
        w -= mViewport->getScrollBarThickness();
    int h = Truncate(w / mAspectRatio);
    // A height within 2 pixels of the component's snaps to it, so rounding alone does not make the
    // content overflow: 402 in a component of 400 becomes 400.
    if (std::abs(h - getHeight()) <= 2)
        h = getHeight();
    mAttached->setSize(w, h);
    if (mForceScrollToEnd)
        ScrollToEnd();
    // Stored from the size the content really took, for the comparison at the next call.
    if (mAttached->getHeight() > 0)
        mLastAspectRatio = static_cast<double>(mAttached->getWidth()) / mAttached->getHeight();
}

void ZoomableComponent::AdaptSizeToChildren()
{
    if (mAttached == nullptr)
        return;
    // Height wins if both flags have been switched on through the attribute setters.
    if (mAdaptHeight)
    {
        // Follows the content up to the scaled maximum: a maximum of 300 at scale 2 allows 600, so
        // content of 450 gives 450 and content of 900 gives 600. If the resize leads back here
        // through the layout, the height already matches and the return ends the cycle.
        const int h = std::min(Truncate(GetScale() * mMaxHeight), mAttached->getHeight());
        if (h == getHeight())
            return;
        setSize(getWidth(), h);
        NotifyParentOfBoundsChange();
    }
    else if (mAdaptWidth)
    {
        const int w = std::min(Truncate(GetScale() * mMaxWidth), mAttached->getWidth());
        if (w == getWidth())
            return;
        setSize(w, getHeight());
        NotifyParentOfBoundsChange();
    }
}

void ZoomableComponent::ScrollToEnd()
{
    mViewport->setViewPositionProportionately(1.0, 1.0);
}

void ZoomableComponent::ScrollToProportion(double x, double y)
{
    // Values outside 0 to 1 are pulled to the nearest end.
    mViewport->setViewPositionProportionately(std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0));
}

void ZoomableComponent::PlaceHeaders()
{
    for (ZoomableHeader* header : mHeaders)
        header->OnVisibleAreaChanged(mViewport->getViewArea());
}

void ZoomableComponent::SetScrollbarWidth(int width)
{
    mViewport->SetScrollBarThickness(width);
    const float s = GetScale();
    // Divided by the scale so later layouts can multiply by the current one: 12 set at scale 1.5
    // is stored as 8 and shown as 16 at scale 2. Without a positive scale the width is stored as
    // given.
    mScrollbarWidth = s > 0.0f ? width / static_cast<double>(s) : width;
}

int ZoomableComponent::GetScrollbarWidth() const
{
    return Truncate(GetScale() * mScrollbarWidth);
}

// -- Scrolling ---------------------------------------------------------------------------------

void ZoomableComponent::SaveScrollProportion()
{
    if (mAttached == nullptr)
        return;
    // Over the viewport's own size, as the toolkit's proportional position is.
    mSavedProportion = {Proportion(mAttached->getX(), mAttached->getWidth(), mViewport->getWidth()),
                        Proportion(mAttached->getY(), mAttached->getHeight(), mViewport->getHeight())};
}

void ZoomableComponent::OnVisibleAreaChanged(const juce::Rectangle<int>& area)
{
    // A visible area as large as the whole component is not treated as scrolling, so neither the
    // saved proportion nor the signal changes.
    if (area.getWidth() == getWidth() && area.getHeight() == getHeight())
        return;
    SaveScrollProportion();
    UpdateRenderSnapshot();
    // Each movement restarts the timer, so the end is reported once scrolling has paused for the
    // full interval.
    startTimer(kScrollEndTimer, kScrollEndMs);
    mIsScrolling(1);
    mScrolling = true;
}

void ZoomableComponent::ScrollBy(int axis, int delta)
{
    if (mAttached == nullptr)
        return;
    // The delta moves the content, so a positive one goes back towards the start. For content of
    // 1000 in a component of 400 the position stays between -600 and 0.
    if (axis == kVertical)
        mAttached->setTopLeftPosition(
            mAttached->getX(), std::max(std::min(mAttached->getY() + delta, 0), getHeight() - mAttached->getHeight()));
    else
        mAttached->setTopLeftPosition(
            std::max(std::min(mAttached->getX() + delta, 0), getWidth() - mAttached->getWidth()), mAttached->getY());
    // Saved explicitly, as OnVisibleAreaChanged skips the save when the visible area fills the
    // component.
    SaveScrollProportion();
}

void ZoomableComponent::AutoScroll(int x, int y, int border, int maximumSpeed)
{
    // Takes a point in content coordinates, while the viewport expects one relative to itself: y =
    // 950 with the view at 900 becomes 50.
    const juce::Point<int> view = mViewport->getViewPosition();
    mViewport->autoScroll(x - view.x, y - view.y, border, maximumSpeed);
}

void ZoomableComponent::UpdateDragAutoScroll(int y)
{
    // The mode decides what mDragStep means. In mode 0 it is the dragged y in content coordinates,
    // followed by the timer; in mode 1 it is the signed distance per step, with 0 for no
    // scrolling.
    if (dragAutoScrollMode == 0)
    {
        stopTimer(kAutoScrollTimer);
        mDragStep = y;
        startTimer(kAutoScrollTimer, kAutoScrollStepMs);
    }
    else if (dragAutoScrollMode == 1)
    {
        // Entering the top band only arms the timer. Another drag event while a step is set clears
        // it in the last branch, so the drag has to rest for the delay before scrolling begins.
        if (y < kEdgeBand && mDragStep == 0)
        {
            mDragStep = -kEdgeBand;
            startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
        }
        else if (y > getHeight() - kEdgeBand && mDragStep == 0)
        {
            mDragStep = kEdgeBand;
            startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
        }
        else if (mDragStep != 0)
        {
            mDragStep = 0;
            stopTimer(kAutoScrollTimer);
        }
    }
}

void ZoomableComponent::timerCallback(int timerID)
{
    if (timerID == kScrollEndTimer)
    {
        if (mScrolling)
        {
            // Reported once per run of movements; the timer then stays off until the next scroll.
            mIsScrolling(0);
            mScrolling = false;
            stopTimer(kScrollEndTimer);
        }
        return;
    }
    if (timerID != kAutoScrollTimer)
        return;
    const int before = mViewport->getViewPositionY();
    if (dragAutoScrollMode == 0)
    {
        // The middle of the width keeps x away from the side borders, so the view scrolls
        // vertically. Subtracting the view position turns the content coordinate into one relative
        // to the viewport.
        mViewport->autoScroll(getWidth() / 2, mDragStep - before, kFollowBorder, kFollowMaxSpeed);
        const int moved = mViewport->getViewPositionY() - before;
        // No movement means the end is reached or the point has left the border. Otherwise the
        // point advances with the view: a scroll of 5 adds 5, which keeps it at the same place on
        // screen.
        if (moved == 0)
            stopTimer(kAutoScrollTimer);
        else
            mDragStep += moved;
    }
    else if (dragAutoScrollMode == 1)
    {
        // Stopping and restarting replaces the long first delay with the short step interval. At
        // the end of the content the position no longer changes and the timer stays off.
        stopTimer(kAutoScrollTimer);
        mViewport->setViewPosition(mViewport->getViewPositionX(), before + mDragStep);
        if (mViewport->getViewPositionY() != before)
            startTimer(kAutoScrollTimer, kAutoScrollStepMs);
    }
}

// -- Gestures ----------------------------------------------------------------------------------

void ZoomableComponent::mouseDown(const juce::MouseEvent& e)
{
    SmartComponent::mouseDown(e);
    // The same handler serves the content's events through ContentMouseForwarder, so both areas
    // react alike.
    HandleMouseDown(e);
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& e)
{
    SmartComponent::mouseDrag(e);
    HandleMouseDrag(e);
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
    HandleMouseUp(e);
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& e)
{
    SmartComponent::mouseDoubleClick(e);
    HandleMouseDoubleClick(e);
}

void ZoomableComponent::HandleMouseDown(const juce::MouseEvent& e)
{
    // Remembered so that HandleMouseUp can put the pointer back after a zoom drag.
    mMouseDownScreen = e.source.getScreenPosition().roundToInt();
    mLastDrag = e.getScreenPosition();
    // Zooming needs Ctrl unless button combinations are off, in which case any drag zooms.
    // Unbounded movement lets the drag continue past the edge of the screen.
    if (mZooming && (!mButtonCombos || e.mods.isCtrlDown()))
    {
        e.source.enableUnboundedMouseMovement(true);
        mDragZoom = true;
    }
}

void ZoomableComponent::HandleMouseDrag(const juce::MouseEvent& e)
{
    // The event may come from a component inside the content, so its press position is converted
    // to this component. Movement is measured on screen because the content itself shifts during
    // the drag.
    const juce::MouseEvent local = e.getEventRelativeTo(this);
    const juce::Point<int> p = e.getScreenPosition();
    const float dy = static_cast<float>(p.y - mLastDrag.y);
    if (mDragZoom && mAttached != nullptr)
    {
        // Vertical movement drives both zooms: with Shift, if combinations are on, the height
        // changes, otherwise the width.
        if (mButtonCombos && e.mods.isShiftDown())
        {
            if (mAttached->getHeight() > 0)
                ZoomAround(kVertical, 1.0f + dy / mAttached->getHeight(), local.getMouseDownPosition());
        }
        else if (getHeight() > 0)
        {
            // The point under the press stays in place. Dragging 40 down in a height of 400 gives
            // f = 0.1; content at x = -100, 1000 wide, pressed at 300 moves to -140 and becomes
            // 1100 wide, with the press still 40 percent along it. The width never drops below the
            // component's.
            const float f = dy / getHeight();
            const juce::Rectangle<int> c = mAttached->getBounds();
            const int a = local.getMouseDownX();
            mAttached->setBounds(c.getX() - Truncate((a - c.getX()) * f), c.getY(),
                                 std::max(Truncate(c.getWidth() * (1.0f + f)), getWidth()), c.getHeight());
        }
    }
    // Pans horizontally so the content follows the pointer. With combinations on, a zoom drag does
    // not pan; with them off, zooming and panning happen together.
    if (mScrollXOnDrag && (!mButtonCombos || !mDragZoom) && !e.mods.isShiftDown())
        mViewport->setViewPosition(mViewport->getViewPositionX() + mLastDrag.x - p.x, mViewport->getViewPositionY());
    mLastDrag = p;
}

void ZoomableComponent::HandleMouseUp(const juce::MouseEvent& e)
{
    if (mDragZoom)
    {
        e.source.enableUnboundedMouseMovement(false);
        // The source inside the event is const, so the matching one is looked up by index to move
        // the pointer back to where the drag began.
        for (juce::MouseInputSource source : juce::Desktop::getInstance().getMouseSources())
            if (source.getIndex() == e.source.getIndex())
                source.setScreenPosition(mMouseDownScreen.toFloat());
        mDragZoom = false;
    }
    // Releasing the button ends any auto-scroll, even when no zoom was in progress.
    stopTimer(kAutoScrollTimer);
}

void ZoomableComponent::HandleMouseDoubleClick(const juce::MouseEvent& e)
{
    // Resets the zoom by fitting the content exactly to the component. Ctrl is required here even
    // with button combinations off.
    if (e.mods.isCtrlDown() && mZooming && mAttached != nullptr)
        mAttached->setBounds(0, 0, getWidth(), getHeight());
}

void ZoomableComponent::ZoomAround(int axis, float factor, juce::Point<int> anchor)
{
    if (mAttached == nullptr)
        return;
    const juce::Rectangle<int> c = mAttached->getBounds();
    // The part of the content before the anchor grows by this fraction, so the origin moves back
    // by that much and the anchor stays put; a factor of 1 changes nothing. The minimum size is
    // that of the component.
    const float offset = factor - 1.0f;
    if (axis == kHorizontal)
        mAttached->setBounds(c.getX() - Truncate((anchor.x - c.getX()) * offset), c.getY(),
                             std::max(Truncate(c.getWidth() * factor), getWidth()), c.getHeight());
    else
        mAttached->setBounds(c.getX(), c.getY() - Truncate((anchor.y - c.getY()) * offset), c.getWidth(),
                             std::max(Truncate(c.getHeight() * factor), getHeight()));
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* widget, const juce::MouseEvent& e)
{
    // The null check comes first because a zoom button that was not found is null as well and
    // would match.
    if (widget == nullptr || (widget != mZoomIn && widget != mZoomOut))
        return;
    const juce::Point<int> anchor = e.getMouseDownPosition().roundToInt();
    // The steps do not cancel out: a width of 1000 grows to 1100 and then shrinks to 990.
    ZoomAround(kHorizontal, widget == mZoomIn ? 1.1f : 0.9f, anchor);
}

// -- OpenGL -------------------------------------------------------------------------------------

void ZoomableComponent::UpdateRenderSnapshot()
{
    // RenderOpenGLHierarchy reads these copies instead of the live bounds, so a change to the
    // layout or the scroll position has to end with this call to become visible there.
    mGLWidth = getWidth();
    mGLHeight = getHeight();
    if (mAttached != nullptr)
    {
        mGLContentX = mAttached->getX();
        mGLContentY = mAttached->getY();
        mGLContentWidth = mAttached->getWidth();
        mGLContentHeight = mAttached->getHeight();
        mGLContentVisible = mAttached->isVisible();
    }
}

void ZoomableComponent::OpenGLContextCreated()
{
    SmartComponent::OpenGLContextCreated();
    // Forwarded explicitly, as the content hangs under the viewport instead of being a direct
    // child.
    if (mAttached != nullptr)
        mAttached->OpenGLContextCreated();
}

void ZoomableComponent::OpenGLContextClosing()
{
    SmartComponent::OpenGLContextClosing();
    if (mAttached != nullptr)
        mAttached->OpenGLContextClosing();
}

void ZoomableComponent::RenderOpenGLHierarchy(juce::Point<int> origin)
{
    IOpenGLRenderState* state = GetRenderState();
    if (state == nullptr || state->GetRootView() == nullptr)
        return;
    // Needed to flip the rows: in a root 800 high, a component 200 high at y = 100 starts at row
    // 500 from the bottom.
    const int rootHeight = state->GetRootView()->getHeight();
    const int w = mGLWidth;
    const int h = mGLHeight;
    // OpenGL counts rows from the bottom.
    state->PushViewport({origin.x, rootHeight - h - origin.y, w, h});
    if (mAttached != nullptr && mGLContentVisible && state->IsClipUsable())
    {
        // The viewport sits at 0, 0 in this component, so the content's position inside it can be
        // added straight to the origin.
        const juce::Point<int> at = origin + juce::Point<int>(mGLContentX, mGLContentY);
        const int contentHeight = mGLContentHeight;
        state->PushViewport({at.x, rootHeight - at.y - contentHeight, mGLContentWidth, contentHeight});
        if (state->IsClipUsable())
            mAttached->RenderOpenGLHierarchy(at);
        // Outside the condition, since the push has to be undone even when the clip left nothing
        // to draw.
        state->PopViewport();
    }
    // Direct children are rendered after the content and so appear over it.
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart != nullptr && child->isVisible() && state->IsClipUsable())
            smart->RenderOpenGLHierarchy(origin + child->getPosition());
    }
    state->PopViewport();
}

} // namespace Corvane::JuceCorvaneLib
