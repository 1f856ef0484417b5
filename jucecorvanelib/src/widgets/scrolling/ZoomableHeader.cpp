/*
 * Keeps a header pinned to one edge of a ZoomableComponent's viewport: it moves with the content
 * along that edge but ignores scrolling across it. Create turns the edge name into a constant and
 * throws on a missing or unknown one. InitAfterAllGUILoaded must then run while the header is
 * still a direct child of the ZoomableComponent; it records the unscaled geometry, moves the
 * header into the viewport and subscribes to it. From then on each visible area notification
 * recomputes the bounds from that geometry, the scale and the scroll position.
 */
#include "jucecorvanelib/src/widgets/scrolling/ZoomableHeader.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"

#include "basictools/exception/CException.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
int TruncateHeader(double value)
{
    return XMLUtils::TruncateToInt(value);
}
} // namespace

ZoomableHeader::ZoomableHeader(const std::string& name, int fixedEdge) : SmartComponent(name), mFixedEdge(fixedEdge)
{
}

ZoomableHeader::~ZoomableHeader()
{
    // The owner is null until initialisation has found it, so a header destroyed earlier has
    // nothing to unregister.
    if (mOwner != nullptr)
        mOwner->RemoveHeader(this);
}

std::unique_ptr<ZoomableHeader> ZoomableHeader::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    const XmlAttribute* attribute =
        XMLUtils::FindAttribute("fixed-edge", &node, builder.GetContext().GetStyledNode(&node));
    if (attribute == nullptr)
        CORVANE_THROW(name + " : A zoomable header must have fixed-edge attribute.");
    const std::string_view edge = XMLUtils::ValueOf(*attribute);
    int fixedEdge = 0;
    if (edge == "top")
        fixedEdge = kTop;
    else if (edge == "bottom")
        fixedEdge = kBottom;
    else if (edge == "left")
        fixedEdge = kLeft;
    else if (edge == "right")
        fixedEdge = kRight;
    else
        CORVANE_THROW(name + " : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", "
                             "\"left\", \"right\".");
    return std::make_unique<ZoomableHeader>(name, fixedEdge);
}

void ZoomableHeader::InitAfterAllGUILoaded()
{
    // A repeated call must stop here: the header's parent is by then the viewport, so the cast
    // below would fail and throw.
    if (mOwner != nullptr)
        return;
    auto* owner = dynamic_cast<ZoomableComponent*>(getParentComponent());
    if (owner == nullptr)
        throw std::runtime_error("Parent of ZoomableHeader should be a ZoomableComponent");
    // The geometry the GUI file gave, before any scaling.
    for (const NamedChild& child : owner->GetNamedChildren())
        if (child.component.get() == this)
        {
            mBase = {child.ax, child.ay};
            mBaseSize = {child.aw, child.ah};
        }
    // Set before the layout call at the end, which returns at once without an owner.
    mOwner = owner;
    setVisible(true);
    CorvaneViewport& viewport = owner->GetViewport();
    viewport.addAndMakeVisible(this);
    viewport.AddListener(this);
    owner->AddHeader(this);
    // Places the header right away instead of waiting for the first scroll.
    OnVisibleAreaChanged(viewport.getViewArea());
}

void ZoomableHeader::OnVisibleAreaChanged(const juce::Rectangle<int>&)
{
    if (mOwner == nullptr)
        return;
    const CorvaneViewport& viewport = mOwner->GetViewport();
    const double s = GetScale();
    const int t = viewport.getScrollBarThickness();
    const bool vertical = viewport.isVerticalScrollBarShown();
    const bool horizontal = viewport.isHorizontalScrollBarShown();
    // Starts from the stored geometry, not the current bounds, so truncation and scroll offsets
    // don't accumulate over repeated calls.
    int x = TruncateHeader(mBase.x * s);
    int y = TruncateHeader(mBase.y * s);
    switch (mFixedEdge)
    {
    case kLeft:
    case kRight:
        // A bar on the header's own side pushes it inwards. On the left the bar thickness replaces
        // x; on the right it is subtracted, so base x 300 at scale 1.5 with an 8 pixel bar gives
        // 450 - 8 = 442.
        if (mFixedEdge == kLeft && vertical && !viewport.isVerticalScrollbarOnTheRight())
            x = t;
        else if (mFixedEdge == kRight && vertical && viewport.isVerticalScrollbarOnTheRight())
            x -= t;
        // Base y 100 at scale 1.5, scrolled down by 40, gives 150 - 40 = 110.
        y -= viewport.getViewPositionY();
        break;
    case kTop:
    case kBottom:
        if (mFixedEdge == kTop && horizontal && !viewport.isHorizontalScrollbarAtBottom())
            y = t;
        else if (mFixedEdge == kBottom && horizontal && viewport.isHorizontalScrollbarAtBottom())
            y -= t;
        x -= viewport.getViewPositionX();
        break;
    default:
        break;
    }
    setBounds(x, y, TruncateHeader(mBaseSize.x * s), TruncateHeader(mBaseSize.y * s));
}

} // namespace Corvane::JuceCorvaneLib
