/*
 * Lines up the items of a container along one axis and shares the free length among those that may
 * stretch. GetLayoutAttribute turns the XML node into a container, flags and items, and the
 * constructor starts listening to all of them. Once the GUI is loaded, two passes do the work:
 * ArrangeItems divides the container's length among the items, and ResizeLayout fits the container
 * around the lengths the items have. Resize and visibility callbacks feed the same two passes,
 * with mArranging and mResizing keeping the layout from answering its own changes. Item lengths
 * are kept as floats, so proportions survive rounding to pixels.
 */
#include "jucecorvanelib/src/actions/Layout.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/actions/TabbedGroup.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
using FlagGuard = juce::ScopedValueSetter<bool>;

bool ReadFlag(const XmlAttribute* attribute, const XmlNode& node, const DeclarativeUI::SShared& context)
{
    return xml_tools::ReadBoolAttribute(attribute, XMLUtils::NameOf(node), context.GetDoubleConstants());
}

int EvaluateLength(const XmlAttribute& attribute, const DeclarativeUI::SShared& context)
{
    return XMLUtils::TruncateToInt(XMLUtils::detail::Evaluate(attribute, &context.GetDoubleConstants()));
}

// Looks through the container's own named children and not through the whole component map,
// because items are placed in the container's coordinates. The first match that has a component
// wins; nullptr means none.
SmartComponent* FindDirectChild(const SmartComponent& container, const std::string& name)
{
    for (const SmartComponent::NamedChild& child : container.GetNamedChildren())
        if (child.name == name && child.component != nullptr)
            return child.component.get();
    return nullptr;
}

// Needs layout.container and layout.horizontal to be settled already: the child is looked up in
// the first, and the second decides which attributes are allowed and which side is the length.
LayoutItem ReadItem(XmlNode& child, const LayoutAttributes& layout, DeclarativeUI::SShared& context)
{
    const std::string name = context.GetRequiredAttribute("title", &child, nullptr, {});
    LayoutItem item;
    item.component = FindDirectChild(*layout.container, name);
    if (item.component == nullptr)
        CORVANE_THROW("The layout child component " + name + " has not been found. Must be a DIRECT child of layout "
                      "component " + layout.container->getName().toStdString());
    // The axis-neutral "fixed-length" wins; the width and height forms are looked at, and checked
    // against the direction, when it is absent.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("fixed-length", &child, nullptr))
        item.fixed = ReadFlag(attribute, child, context);
    else if (const XmlAttribute* width = XMLUtils::FindAttribute("fixed-width", &child, nullptr))
    {
        if (!layout.horizontal)
            CORVANE_THROW("Can't have items with fixed-width in a vertical layout. Prefer to use fixed-length instead "
                          "of fixed-width or fixed-height.");
        item.fixed = ReadFlag(width, child, context);
    }
    else if (const XmlAttribute* height = XMLUtils::FindAttribute("fixed-height", &child, nullptr))
    {
        if (layout.horizontal)
            CORVANE_THROW("Can't have items with fixed-height in an horizontal layout. Prefer to use fixed-length "
                          "instead of fixed-width or fixed-height.");
        item.fixed = ReadFlag(height, child, context);
    }
    // Both flags choose how a fixed length is obtained, so they are read for fixed items alone.
    if (item.fixed)
    {
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("force-update", &child, nullptr))
            item.forceUpdate = ReadFlag(attribute, child, context);
        if (const XmlAttribute* attribute = XMLUtils::FindAttribute("never-resize", &child, nullptr))
            item.neverResize = ReadFlag(attribute, child, context);
    }
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("min-length", &child, nullptr))
        item.min = EvaluateLength(*attribute, context);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("max-length", &child, nullptr))
        item.max = EvaluateLength(*attribute, context);
    else if (const XmlAttribute* width = XMLUtils::FindAttribute("min-width", &child, nullptr))
    {
        if (!layout.horizontal)
            CORVANE_THROW("Can't have items with min-width in a vertical layout. Prefer to use min-length instead of "
                          "min-width or min-height.");
        // Valid as an expression, and then the whole text a decimal integer.
        EvaluateLength(*width, context);
        item.min =
            static_cast<int>(RequireIntegerText(XMLUtils::ValueOf(*width), "attribute min-width", INT_MIN, INT_MAX));
    }
    else if (const XmlAttribute* height = XMLUtils::FindAttribute("min-height", &child, nullptr))
    {
        if (layout.horizontal)
            CORVANE_THROW("Can't have items with min-height in an horizontal layout. Prefer to use min-length "
                          "instead of min-width or min-height.");
        item.min = EvaluateLength(*height, context);
    }
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("keep-ratio", &child, nullptr))
        item.keepRatio = ReadFlag(attribute, child, context);
    // A keep-ratio item gets its length from the container's cross size and skips the minimum and
    // maximum limits in ArrangeItems, so a fixed or minimum length could not be honoured.
    if (item.keepRatio && (item.fixed || item.min > 0))
        CORVANE_THROW("Layout item  " + name +
                      ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")");
    item.length = static_cast<float>(layout.horizontal ? item.component->getWidth() : item.component->getHeight());
    return item;
}
} // namespace

LayoutAttributes Layout::GetLayoutAttribute(XmlNode& node, DeclarativeUI::SShared& context)
{
    LayoutAttributes layout;
    // In a hosted context a node with this flag set yields the default attributes with no items
    // read. Create still builds a Layout from them.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("ignore-if-hosted", &node, nullptr))
        if (context.hosted && ReadFlag(attribute, node, context))
            return layout;

    // Without a "component" attribute the layout works on the root component.
    layout.container = context.rootComponent;
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("component", &node, nullptr))
    {
        const std::string name = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The layout component " + name + " has not been found.");
        layout.container = found->second;
    }
    if (layout.container == nullptr)
        CORVANE_THROW("The layout component  has not been found.");
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("tabbed-group", &node, nullptr))
    {
        const std::string name = context.ExpandConstants(XMLUtils::ValueOf(*attribute));
        const auto found = context.actions.find(name);
        // An action of that name which is not a TabbedGroup ends in the same error as a missing
        // one.
        layout.tabbedGroup = found == context.actions.end() ? nullptr : dynamic_cast<TabbedGroup*>(found->second);
        if (layout.tabbedGroup == nullptr)
            CORVANE_THROW("The layout component " + name + " has not been found.");
    }
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("horizontal", &node, nullptr))
        layout.horizontal = ReadFlag(attribute, node, context);
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("listen-comps", &node, nullptr))
        layout.listenComps = GetXmlBoolAttribute(attribute, XMLUtils::NameOf(node));
    // The flag freezes the height the container has at this moment; the width below works the same
    // way. A stored length of 0 or more later counts as fixed.
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("fixed-height", &node, nullptr))
        if (ReadFlag(attribute, node, context))
            layout.fixedHeight = layout.container->getHeight();
    if (const XmlAttribute* attribute = XMLUtils::FindAttribute("fixed-width", &node, nullptr))
        if (ReadFlag(attribute, node, context))
            layout.fixedWidth = layout.container->getWidth();

    // Items come last because ReadItem uses the container and direction read above. Their order in
    // the XML is the order of placement and also the index that the "resize-end" slot receives.
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            const std::string_view name = XMLUtils::NameOf(*child);
            if (name == "smartcomponent")
                layout.items.push_back(ReadItem(*child, layout, context));
            else if (name != "group" && name != "replace")
                CORVANE_THROW("[LAYOUT] Unknown node " + std::string(name));
        },
        0);
    return layout;
}

std::unique_ptr<Layout> Layout::Create(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context)
{
    return std::make_unique<Layout>(title, GetLayoutAttribute(node, context));
}

Layout::Layout(const std::string& title, LayoutAttributes attributes)
    : ISmartComponentListener(title),
      mHorizontal(attributes.horizontal),
      mFixedHeight(attributes.fixedHeight),
      mFixedWidth(attributes.fixedWidth),
      mListenComps(attributes.listenComps),
      mContainer(attributes.container),
      mItems(std::move(attributes.items)),
      mTabbedGroup(attributes.tabbedGroup)
{
    for (LayoutItem& item : mItems)
    {
        // The container's own child placement must leave the items to us.
        item.component->SetPositionMode(SmartComponent::kFixed);
        item.component->AddListener(this);
    }
    if (mContainer != nullptr)
        mContainer->AddListener(this);
    RegisterSlot<void()>("resizelayout", [this] { ResizeLayout(mContainer); });
    // The index arrives with a signal, so it is checked while still signed: cast to size_t first,
    // -1 would become a huge number. An index outside the items is ignored.
    RegisterSlot<void(int)>("resize-end", [this](int index) {
        if (index >= 0 && index < static_cast<int>(mItems.size()))
            ResizeLayout(mItems[static_cast<std::size_t>(index)].component);
    });
}

Layout::~Layout() = default;

// Length means the size along the layout's axis and cross the size across it. A component of 120
// by 30 has length 120 and cross 30 in a horizontal layout, and the reverse in a vertical one.
int Layout::LengthOf(const SmartComponent& component) const
{
    return mHorizontal ? component.getWidth() : component.getHeight();
}

int Layout::CrossOf(const SmartComponent& component) const
{
    return mHorizontal ? component.getHeight() : component.getWidth();
}

// A fixed item follows its declared size and scale, not the size it happens to have: 80 declared
// at scale 1.5 gives 120. With neverResize the present length is taken as it is.
float Layout::FixedLength(const LayoutItem& item) const
{
    if (item.neverResize)
        return static_cast<float>(LengthOf(*item.component));
    const juce::Rectangle<int> declared = item.component->GetDeclaredBounds();
    // An item made in code declared nothing: it keeps the length it has.
    if (declared.isEmpty())
        return static_cast<float>(LengthOf(*item.component));
    return static_cast<float>(mHorizontal ? declared.getWidth() : declared.getHeight()) * item.component->GetScale();
}

// Adds the stored float lengths, not the pixel sizes, and goes by the requested visibility, so an
// item asked to hide gives up its space.
float Layout::VisibleLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.component->GetRequestedVisible())
            sum += item.length;
    return sum;
}

bool Layout::IsAxisFixed() const
{
    return (mHorizontal ? mFixedWidth : mFixedHeight) >= 0;
}

// Needs a container; the callers check for it. The cross size is left alone.
void Layout::FitContainerLength()
{
    const int length = XMLUtils::TruncateToInt(VisibleLengthSum());
    if (mHorizontal)
        mContainer->SetWidth(length);
    else
        mContainer->SetHeight(length);
}

void Layout::onAllGUILoaded()
{
    const FlagGuard initialising(mInitialising, true);
    if (mTabbedGroup != nullptr)
    {
        DeclarativeUI::SignalConnector connector(mTabbedGroup, this);
        if (!connector.Connect("ChangeFinishedForComponent", "resize-end"))
            CORVANE_THROW("Layout " + GetListenerName() + ": can't connect to the tabbed group " +
                          mTabbedGroup->GetListenerName());
    }
    // Sizes may have changed since the XML was read, so the lengths are taken afresh before
    // anything is computed from them.
    for (LayoutItem& item : mItems)
        item.length = static_cast<float>(LengthOf(*item.component));
    if (mContainer == nullptr)
        return;
    if (mHorizontal && mFixedWidth > 0)
        mContainer->SetSize(mFixedWidth, mContainer->getHeight());
    else if (!mHorizontal && mFixedHeight > 0)
        mContainer->SetSize(mContainer->getWidth(), mFixedHeight);
    else
        FitContainerLength();
    // ResizeLayout first packs the items at their present lengths and sizes the container;
    // ArrangeItems then shares out what that size leaves over and stretches the items to the full
    // cross size.
    ResizeLayout(mContainer);
    ArrangeItems(true);
}

void Layout::onSmartComponentResized(SmartComponent* component)
{
    if (!mListenComps || mContainer == nullptr)
        return;
    for (LayoutItem& item : mItems)
        if (item.fixed)
            item.length = item.forceUpdate || item.neverResize
                              ? static_cast<float>(LengthOf(*item.component))
                              : FixedLength(item);
    // The container itself changed. On a fixed axis the new length becomes the fixed one.
    // Otherwise the container is fitted back to its items, and since that can call this method
    // again, mResizing stops the second round from fitting once more.
    if (component == mContainer)
    {
        ArrangeItems(true);
        if (IsAxisFixed())
        {
            (mHorizontal ? mFixedWidth : mFixedHeight) = LengthOf(*mContainer);
            return;
        }
        if (!mResizing)
        {
            const FlagGuard resizing(mResizing, true);
            FitContainerLength();
        }
        return;
    }
    // PlaceItem changes the bounds of the items, so callbacks that come while a pass is running
    // are the layout's own doing and must not start another pass.
    if (mArranging || mResizing)
        return;
    const auto found = std::find_if(mItems.begin(), mItems.end(),
                                    [component](const LayoutItem& item) { return item.component == component; });
    if (found == mItems.end())
        return;
    const float newLength = static_cast<float>(LengthOf(*component));
    if (IsAxisFixed())
    {
        float total = 0.0f;
        for (const LayoutItem& item : mItems)
            total += item.length;
        const float stored = found->length;
        // The item may take all but one pixel of the total. With flexible lengths 100, 200 and
        // 100, growing the first to 160 costs the others 60 in the ratio 2 to 1, giving 160, 160
        // and 80. A sole item has no others to share with, and the test below avoids dividing by
        // 0.
        const float length = std::max(0.0f, std::min(newLength, total - 1.0f));
        found->length = length;
        // The others give up (or take) the difference in proportion, so the total stays.
        if (total - stored != 0.0f)
            for (LayoutItem& item : mItems)
                if (&item != &*found && !item.fixed)
                    item.length -= item.length * (length - stored) / (total - stored);
        ArrangeItems(false);
    }
    else
        found->length = newLength;
    ResizeLayout(component);
}

// With a tabbed group nothing happens here; the group's "ChangeFinishedForComponent" signal starts
// the resize through "resize-end" instead.
bool Layout::onSmartComponentSetVisible(SmartComponent* component, bool)
{
    // The component has recorded the request already: a hidden item leaves the sums.
    if (mTabbedGroup == nullptr && mListenComps)
        onSmartComponentResized(component);
    return true;
}

// Runs for the container and for an item alike. The items hold raw pointers, so the whole layout
// is given up on the first deletion; with a null container the passes return at once.
void Layout::onSmartComponentDeleted(SmartComponent*)
{
    mContainer = nullptr;
    mItems.clear();
}

// Maps position, length and cross to x, y, width and height. In a vertical layout, position 40,
// length 100 and cross 30 become x 0, y 40, width 30, height 100. Needs a container.
void Layout::PlaceItem(SmartComponent& component, int position, int length, int cross)
{
    const int x = mHorizontal ? position : 0;
    const int y = mHorizontal ? 0 : position;
    const int width = mHorizontal ? length : cross;
    const int height = mHorizontal ? cross : length;
    mContainer->UpdateChildRelativeBounds(&component, x, y, width, height);
    SetItemBounds(&component, x, y, width, height);
}

// Works in three passes: settle the keep-ratio and fixed lengths, scale the flexible ones to the
// room left, then round and place everything in order. With fillCrossSize the items take the
// container's cross size; otherwise they keep their own.
void Layout::ArrangeItems(bool fillCrossSize)
{
    if (mContainer == nullptr)
        return;
    const FlagGuard arranging(mArranging, true);
    // Positive when the shown items are too long for the container, negative when there is room to
    // spare.
    float excess = VisibleLengthSum() - static_cast<float>(LengthOf(*mContainer));
    const int cross = CrossOf(*mContainer);
    float flexible = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool visible = item.component->GetRequestedVisible();
        if (item.keepRatio)
        {
            // The length follows the cross size: an item 50 long and 25 across, in a container 40
            // across, becomes 80 long. If shown, its 30 extra pixels add to the excess and are
            // taken from the flexible items.
            const float length = item.length;
            const int itemCross = CrossOf(*item.component);
            float ratioLength = length;
            // A container without cross size keeps the item as it is.
            if (itemCross != cross && cross != 0)
                ratioLength = itemCross != 0 ? static_cast<float>(cross) * length / static_cast<float>(itemCross)
                                             : static_cast<float>(cross) * length;
            item.length = ratioLength;
            if (visible)
                excess += ratioLength - length;
        }
        else if (item.fixed)
            item.length = FixedLength(item);
        else if (visible)
            flexible += item.length;
    }
    // The room for flexible items. With a fixed item of 100, flexible ones of 100 and 200 and a
    // container of 500, the excess is -100 and the room is 400.
    const float available = std::max(0.0f, flexible - std::min(flexible, excess));
    for (LayoutItem& item : mItems)
    {
        if (item.fixed || item.keepRatio)
            continue;
        // Scales 100 and 200 in a room of 400 to 133.3 and 266.7. With less than one pixel of room
        // they shrink to 0.33 and 0.67, which keeps their proportion, so that they can grow back
        // to the same shares later. Hidden flexible items are scaled by the same factor.
        if (flexible >= 1.0f)
            item.length = available >= 1.0f ? item.length * available / flexible : item.length / flexible;
        else if (available >= 1.0f)
            item.length *= available;
    }
    // Rounding each length alone could leave a gap or an overlap at the end, so the difference
    // between the ideal and the real position is passed on. Three items of 33.33 become 33, 34 and
    // 33, which makes 100.
    float carry = 0.0f;
    float wanted = 0.0f;
    int position = 0;
    for (LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.component;
        float length = item.length;
        if (item.fixed)
        {
            item.length = FixedLength(item);
            length = item.length;
        }
        else if (!item.keepRatio)
        {
            const float scale = component.GetScale();
            length = std::round(item.length + carry);
            // Limits are given unscaled and multiplied by the component's scale, which can leave a
            // fraction, hence the truncation. The maximum is applied last and so wins over a
            // larger minimum.
            length = std::max(length, static_cast<float>(item.min) * scale);
            length = std::min(length, static_cast<float>(item.max) * scale);
            length = std::trunc(length);
            if (mFixedHeight == 0 && mFixedWidth == 0)
                item.length = length;
        }
        const int itemCross = fillCrossSize ? cross : CrossOf(component);
        PlaceItem(component, position, XMLUtils::TruncateToInt(length), itemCross);
        // A hidden item is placed too but does not advance the position, so the next shown item
        // starts at the same spot. The advance uses the length the component really has after
        // placing.
        if (component.GetRequestedVisible())
        {
            wanted += item.length;
            position += LengthOf(component);
            carry = wanted - static_cast<float>(position);
        }
    }
}

// Sizes the container from its content and packs the items at their present lengths, without
// sharing out space as ArrangeItems does. The component is tested for null and not used otherwise.
void Layout::ResizeLayout(SmartComponent* component)
{
    if (mContainer == nullptr || component == nullptr)
        return;
    const FlagGuard resizing(mResizing, true);
    int largestCross = 0;
    for (const LayoutItem& item : mItems)
        if (item.component->isVisible())
            largestCross = std::max(largestCross, CrossOf(*item.component));
    // With nothing visible, or only items without cross size, the container keeps its own cross
    // size instead of collapsing to 0.
    if (largestCross == 0)
        largestCross = CrossOf(*mContainer);
    const int length = mHorizontal ? GetContentWidth() : GetContentHeight();
    const int width = mHorizontal ? length : largestCross;
    const int height = mHorizontal ? largestCross : length;
    mContainer->ZDrawable::SetBounds({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    int position = 0;
    const int containerCross = CrossOf(*mContainer);
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& child = *item.component;
        PlaceItem(child, position, LengthOf(child), containerCross);
        if (child.GetRequestedVisible())
        {
            position += LengthOf(child);
            CLOG("gui", CLog::kInfo, mHorizontal ? "update width of layout " : "update height of layout ", position,
                 " by adding component ", child.getName().toStdString());
        }
    }
    // The container is resized after the items are placed. If that calls back into
    // onSmartComponentResized, the items are arranged again, but mResizing, still set here,
    // prevents another fit.
    SetContainerSize(width, height);
}

void Layout::SetItemBounds(SmartComponent* component, int x, int y, int width, int height)
{
    component->setBounds(x, y, width, height);
}

void Layout::SetContainerSize(int width, int height)
{
    if (mContainer == nullptr)
        return;
    // A vertical layout with a fixed height above 0 leaves the container as it is, width included.
    // A horizontal one can pass through, since a fixed width is already what GetContentWidth
    // returned.
    if (mHorizontal || mFixedHeight < 1)
        mContainer->SetSize(width, height);
}

// A fixed length is returned unchanged, even 0. For a vertical layout with shown items of 100 by
// 20 and 80 by 30, the width is 100 and the height 50.
int Layout::ContentSize(bool width) const
{
    const int fixed = width ? mFixedWidth : mFixedHeight;
    if (fixed >= 0)
        return fixed;
    auto sizeOf = [width](const SmartComponent& component) {
        return width ? component.getWidth() : component.getHeight();
    };
    int size = 0;
    // Along the axis the shown items add up; across it the largest of all counts.
    if (width == mHorizontal)
    {
        for (const LayoutItem& item : mItems)
            if (item.component->GetRequestedVisible())
                size += sizeOf(*item.component);
        // At least 1, so a layout with no shown items does not give its container a length of 0.
        return std::max(size, 1);
    }
    for (const LayoutItem& item : mItems)
        size = std::max(size, sizeOf(*item.component));
    return size;
}

int Layout::GetContentWidth() const
{
    return ContentSize(true);
}

int Layout::GetContentHeight() const
{
    return ContentSize(false);
}

} // namespace Corvane::JuceCorvaneLib
