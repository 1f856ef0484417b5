/*
 * Arranges child widgets in a row or a column with a juce::FlexBox and can size itself to fit
 * them. Settings come from the XML node or the setters and take no effect until
 * InitAfterAllGUILoaded; from then on LayOut turns the named children into flex items, places them
 * and records them for measuring the content. Child resizes, showing changes and deletions arrive
 * through listener callbacks, which cancel a running length animation and lay out again. The flags
 * mLayingOut and mAnimating keep size changes made here from starting a nested layout.
 */
#include "jucecorvanelib/src/widgets/Flex.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/FlexAttributeAccessors.h"

#include "basictools/exception/CException.h"
#include "basictools/timing/CTiming.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

namespace
{
// Tells ComputeContentLength how to measure one pair of direction and wrap. secondFlag picks the
// axis, true for the height; firstFlag, used without wrapping, picks the last item as the farthest
// one, else the first.
struct DirectionEntry
{
    int direction;
    int wrap;
    bool firstFlag;
    bool secondFlag;
};

// Direction 0 is a row and 2 a column, with 1 and 3 their reverses. A plain column {2, 0, true,
// true} is measured down to the bottom of its last item, a reversed row {1, 0, false, false} to
// the right of its first.
constexpr std::array<DirectionEntry, 12> kDirectionTable{{
    {0, 0, true, false},
    {0, 1, true, true},
    {0, 2, false, true},
    {2, 0, true, true},
    {2, 1, true, false},
    {2, 2, false, false},
    {1, 0, false, false},
    {1, 1, true, false},
    {1, 2, false, true},
    {3, 0, false, true},
    {3, 1, true, false},
    {3, 2, false, false},
}};

// Gives null for a pair outside the table; each caller has its own fallback for that.
const DirectionEntry* FindDirection(int direction, int wrap)
{
    for (const DirectionEntry& entry : kDirectionTable)
        if (entry.direction == direction && entry.wrap == wrap)
            return &entry;
    return nullptr;
}

struct Word
{
    std::string_view text;
    int value;
};

// The alignment settings keep the container's own numbering (what code and
// the attribute description write): justify 0 start, 1 center, 2 end,
// 3 space-between, 4 space-around, 5 space-evenly; lines the same with
// 4 stretch and 5 space-around; items 0 start, 1 center, 2 end, 3 stretch.
constexpr int kJustifyEvenly = 5;
constexpr std::array<Word, 6> kJustifyWords{{{"flex-start", 0},
                                             {"flex-end", 2},
                                             {"center", 1},
                                             {"space-between", 3},
                                             {"space-around", 4},
                                             {"space-evenly", kJustifyEvenly}}};
constexpr std::array<Word, 6> kContentWords{{{"stretch", 4},
                                             {"flex-start", 0},
                                             {"flex-end", 2},
                                             {"center", 1},
                                             {"space-between", 3},
                                             {"space-around", 5}}};
constexpr std::array<Word, 4> kItemsWords{{{"stretch", 3}, {"flex-start", 0}, {"flex-end", 2}, {"center", 1}}};
// The comparison in ReadWord is exact, so the capital in "wrapReverse" matters.
constexpr std::array<Word, 3> kWrapWords{{{"no-wrap", 0}, {"wrap", 1}, {"wrapReverse", 2}}};

// Stands for the open-ended length in LayOut when the container adapts to its children.
constexpr int kUnboundedLength = 100000;

template <std::size_t N>
int ReadWord(const std::array<Word, N>& words, std::string_view attribute, std::string_view fallback,
             const XmlNode& node, const XmlNode* style, const DeclarativeUI::SShared& context)
{
    // The element's own attribute or its style's, with constants expanded. The fallback goes
    // through the same table, so it must be one of its words, or a missing attribute would throw
    // as well.
    const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style);
    const std::string text = found == nullptr ? std::string(fallback) : context.ExpandConstants(XMLUtils::ValueOf(*found));
    for (const Word& word : words)
        if (word.text == text)
            return word.value;
    throw CException(std::string(attribute) + ": '" + text + "' doesn't exist.", "jucecorvanelib/src/widgets/Flex",
                     __LINE__);
}

/** An enumerator of the position given; out of range takes the first. */
template <typename E>
E Enumerator(int value, int last)
{
    return static_cast<E>(value >= 0 && value <= last ? value : 0);
}

using Justify = juce::FlexBox::JustifyContent;
using Content = juce::FlexBox::AlignContent;
using Items = juce::FlexBox::AlignItems;

// This toolkit has no space-evenly: it is space-between with an empty item
// at each end of the line (LayOut adds them).
constexpr std::array<Justify, 6> kJustify{Justify::flexStart,    Justify::center,      Justify::flexEnd,
                                          Justify::spaceBetween, Justify::spaceAround, Justify::spaceBetween};
// Indexed by the container's numbers for lines, where 4 is stretch and 5 space-around; in kJustify
// 4 is space-around, so the two tables cannot be exchanged.
constexpr std::array<Content, 6> kContent{Content::flexStart,    Content::center,  Content::flexEnd,
                                          Content::spaceBetween, Content::stretch, Content::spaceAround};
constexpr std::array<Items, 4> kItems{Items::flexStart, Items::center, Items::flexEnd, Items::stretch};

// A number outside the table takes the first entry, so −1 or 9 means flex-start here instead of a
// read past the end.
template <typename E, std::size_t N>
E Pick(const std::array<E, N>& table, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? table[static_cast<std::size_t>(value)] : table[0];
}

// −1 is juce::FlexItem's mark for a size not assigned and must pass unscaled: a factor of 2 would
// turn it into −2, which means something else there. Other values are scaled, so 100 at 1.5 gives
// 150.
float Scaled(std::int32_t value, double factor)
{
    return value == -1 ? -1.0f : static_cast<float>(value * factor);
}

// Unlike a size, a margin has no unassigned state in the layout, so negative settings become 0.
float ScaledMargin(std::int32_t value, double factor)
{
    return value < 0 ? 0.0f : static_cast<float>(value * factor);
}

// Cuts towards zero. The size functions add 0.5 first, which rounds sizes of 0 and above to the
// nearest pixel.
int Truncate(double value)
{
    return static_cast<int>(value);
}
} // namespace

std::unique_ptr<Flex> Flex::Create(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context,
                                   bool horizontal)
{
    const DeclarativeUI::ParametersAttributes parameters(node, name, context, "param");
    (void)parameters;
    const XmlNode* style = context.GetStyledNode(&node);
    auto flex = std::make_unique<Flex>(name);
    // Reads settings only. The direction flags and the first layout wait for
    // InitAfterAllGUILoaded, when the children exist.
    flex->ReadFlexAttributes(node, context, style, horizontal);
    return flex;
}

Flex::Flex(const std::string& name) : SmartComponent(name), ISmartComponentListener(name + "_Listener") {}

Flex::~Flex()
{
    // The children belong to the base class and are still there at this point. Unregistering from
    // them keeps their later deletion from calling a listener that is already gone.
    stopTimer();
    for (const NamedChild& entry : GetNamedChildren())
        if (entry.component != nullptr)
            entry.component->RemoveListener(this);
}

void Flex::ReadFlexAttributes(XmlNode& node, DeclarativeUI::SShared& context, const XmlNode* style, bool horizontal)
{
    const std::string_view nodeName = XMLUtils::NameOf(node);
    const auto& constants = context.GetDoubleConstants();
    // From here on GetItemWidth and GetItemHeight work from the geometry stored with each child,
    // not from its current size.
    mSizesFromStoredGeometry = true;
    // A missing attribute leaves the field as it was.
    const auto readBool = [&](std::string_view attribute, bool& field) {
        if (const XmlAttribute* found = XMLUtils::FindAttribute(attribute, &node, style))
            field = xml_tools::ReadBoolAttribute(found, nodeName, constants);
    };
    // The main axis follows "horizontal-align" in a row and "vertical-align"
    // in a column, the lines the other setting.
    const int justify =
        ReadWord(kJustifyWords, horizontal ? "horizontal-align" : "vertical-align", "flex-start", node, style, context);
    const int content = ReadWord(kContentWords, "align-content", "flex-start", node, style, context);
    // Stored by screen axis, not by role: a column with "vertical-align" center keeps 1 in
    // verticalAlign, and LayOut picks the main axis back out with IsColumn.
    mSettings.horizontalAlign = horizontal ? justify : content;
    mSettings.verticalAlign = horizontal ? content : justify;
    mSettings.alignItems = ReadWord(kItemsWords, "align-items", "stretch", node, style, context);
    mSettings.wrap = ReadWord(kWrapWords, "wrap", "no-wrap", node, style, context);
    readBool("ignore-visible-state", mIgnoreVisibleState);
    readBool("ignore-own-visible-state", mIgnoreOwnVisibleState);
    readBool("force-scale-resize", mForceScaleResize);
    bool reverse = false;
    readBool("reverse", reverse);
    // Bit 0 is the reversal and 2 is added for a column, so a reversed column is 3. The matching
    // flags are not set here but in InitAfterAllGUILoaded.
    mSettings.direction = (reverse ? 1 : 0) + (horizontal ? 0 : 2);
    // Read as a number: 0 switches it off, another value on, and a missing attribute leaves the
    // field untouched.
    if (XMLUtils::FindAttribute("adapt-to-children-length", &node, style) != nullptr)
        mAdaptToChildren = XMLUtils::GetAttribute<double>("adapt-to-children-length", &node, style, 0.0, constants,
                                                          std::numeric_limits<double>::max()) != 0.0;
    readBool("animate-resize", mAnimateResize);
    mAnimationDuration = XMLUtils::GetAttribute<int>("animation-duration", &node, style, 200, constants, INT_MAX);
    const XmlAttribute* easing = XMLUtils::FindAttribute("easing-type", &node, style);
    mEasing = GetEasingFromString(easing == nullptr ? std::string_view("OutCubic") : XMLUtils::ValueOf(*easing));
    // The field's own value is the fallback, so a missing attribute keeps the member's default
    // rate.
    mFramesPerSecond =
        XMLUtils::GetAttribute<int>("animation-frames-per-second", &node, style, mFramesPerSecond, constants, INT_MAX);
}

void Flex::SetDirection(int direction)
{
    // Stores the direction and the flags for its pair with the present wrap, without laying out.
    mSettings.direction = direction;
    if (const DirectionEntry* entry = FindDirection(direction, mSettings.wrap))
    {
        mSettings.firstFlag = entry->firstFlag;
        mSettings.secondFlag = entry->secondFlag;
        return;
    }
    // An unknown pair resets direction and wrap together: SetDirection(7) leaves a plain row
    // without wrapping, with the flags of the table's first entry.
    mSettings.direction = 0;
    mSettings.wrap = 0;
    mSettings.firstFlag = true;
    mSettings.secondFlag = false;
}

void Flex::SetWrap(int wrap)
{
    // In contrast to SetDirection, an unknown pair keeps the values given; just the flags fall
    // back to those of a plain row, true and false.
    mSettings.wrap = wrap;
    const DirectionEntry* entry = FindDirection(mSettings.direction, wrap);
    mSettings.firstFlag = entry == nullptr || entry->firstFlag;
    mSettings.secondFlag = entry != nullptr && entry->secondFlag;
}

void Flex::InitAfterAllGUILoaded()
{
    // ReadFlexAttributes writes direction and wrap without the setters, so their flags are worked
    // out here, before the first layout needs them.
    const DirectionEntry* entry = FindDirection(mSettings.direction, mSettings.wrap);
    if (entry == nullptr)
        entry = &kDirectionTable[0];
    mSettings.firstFlag = entry->firstFlag;
    mSettings.secondFlag = entry->secondFlag;
    // LayOut returns at once until this is set, so it comes before UpdateLayout. The root view is
    // looked up now because the parents are in place; it stays null outside a ViewComp, and length
    // changes are then not animated.
    mInitialised = true;
    mRootView = findParentComponentOfClass<DeclarativeUI::ViewComp>();
    UpdateLayout();
}

double Flex::NowMs() const
{
    // Nanoseconds to milliseconds, the unit of mAnimationDuration. A clock set in mClock replaces
    // the steady one.
    const std::int64_t ns = mClock ? mClock() : CTiming::SteadyNowNs();
    return static_cast<double>(ns) / 1.0e6;
}

int Flex::GetItemWidth(const NamedChild& entry) const
{
    // The first rule that fits decides: stretching, current size, full fraction, GUI scale,
    // desktop scale, and last a fraction of the container's width.
    const SmartComponent& child = *entry.component;
    if (mSettings.stretchToWidth)
        return getWidth();
    if (!mSizesFromStoredGeometry)
        return child.getWidth();
    // A child declared at full width gets exactly the container's width, even when its fraction is
    // off by rounding. This comes before the scale rules, so forcing the scale does not change
    // such a child.
    if (std::fabs(entry.fw - 1.0) < 0.0001)
        return getWidth();
    const int mode = child.GetPositionMode();
    // Forcing needs both the container's flag and the child's own; the scaled position mode is
    // enough by itself. The const_cast serves just to read the child's settings.
    if ((mForceScaleResize && const_cast<SmartComponent&>(child).GetFlexItem().forceScaleResize) ||
        mode == kScaled)
        return Truncate(GetScale() * entry.aw + 0.5);
    if (mode == kDesktopScaled)
    {
        const double r = GetRenderState() != nullptr ? GetRenderState()->GetDesktopScale() : 1.0;
        // Half of r × aw, rounded: r 1.5 and aw 51 give 77.5 × 0.5 = 38.75, cut to 38.
        return Truncate((r * entry.aw + 1.0) * 0.5);
    }
    // A fraction of the container, rounded: 0.5 of 301 is 150.5 and gives 151.
    return Truncate(getWidth() * entry.fw + 0.5);
}

int Flex::GetItemHeight(const NamedChild& entry) const
{
    // The same order of rules as GetItemWidth, on the stored height, with a stretch flag of its
    // own.
    const SmartComponent& child = *entry.component;
    if (mStretchToHeight)
        return getHeight();
    if (!mSizesFromStoredGeometry)
        return child.getHeight();
    if (std::fabs(entry.fh - 1.0) < 0.0001)
        return getHeight();
    const int mode = child.GetPositionMode();
    if ((mForceScaleResize && const_cast<SmartComponent&>(child).GetFlexItem().forceScaleResize) ||
        mode == kScaled)
        return Truncate(GetScale() * entry.ah + 0.5);
    if (mode == kDesktopScaled)
    {
        const double r = GetRenderState() != nullptr ? GetRenderState()->GetDesktopScale() : 1.0;
        return Truncate((r * entry.ah + 1.0) * 0.5);
    }
    return Truncate(getHeight() * entry.fh + 0.5);
}

juce::FlexItem Flex::MakeFlexItem(const NamedChild& entry) const
{
    SmartComponent& child = *entry.component;
    const SmartComponent::FlexItem& settings = child.GetFlexItem();
    juce::FlexItem item(child);
    item.order = settings.order;
    // A flex of 0 or more leaves the main length to the box and fixes the cross size only. Two
    // children with flex 1 and 2 and no limits or margins share 300 free pixels as 100 and 200. A
    // negative flex fixes both sizes.
    if (settings.flex >= 0)
    {
        item.flexGrow = static_cast<float>(settings.flex);
        if (IsColumn())
            item.width = static_cast<float>(GetItemWidth(entry));
        else
            item.height = static_cast<float>(GetItemHeight(entry));
    }
    else
    {
        item.width = static_cast<float>(GetItemWidth(entry));
        item.height = static_cast<float>(GetItemHeight(entry));
    }
    const int mode = child.GetPositionMode();
    // Limits and margins are stored unscaled and get the factor of the child's mode; in the other
    // modes they count as plain pixels.
    double factor = 1.0;
    if ((mForceScaleResize && settings.forceScaleResize) || mode == kScaled)
        factor = GetScale();
    else if (mode == kDesktopScaled)
        factor = getDesktopScaleFactor();
    // An unset minimum of −1 becomes 0, while an unset maximum stays −1, which the box reads as no
    // limit.
    item.minWidth = std::max(0.0f, Scaled(settings.minWidth, factor));
    item.maxWidth = Scaled(settings.maxWidth, factor);
    item.minHeight = std::max(0.0f, Scaled(settings.minHeight, factor));
    item.maxHeight = Scaled(settings.maxHeight, factor);
    // The item gap is then added, unscaled, to the leading margin, top in a column and left in a
    // row, for the first item too. A left margin of 4 at scale 1.5 with a gap of 8 gives 14.
    item.margin = juce::FlexItem::Margin(ScaledMargin(settings.marginTop, factor),
                                         ScaledMargin(settings.marginRight, factor),
                                         ScaledMargin(settings.marginBottom, factor),
                                         ScaledMargin(settings.marginLeft, factor));
    (IsColumn() ? item.margin.top : item.margin.left) += static_cast<float>(GetItemGap());
    // Overflowing content shrinks, as a flex box's items do by default.
    item.flexShrink = 1.0f;
    // Settings outside 0 to 4 take the first enumerator, with which the item follows the
    // container's alignment.
    item.alignSelf = Enumerator<juce::FlexItem::AlignSelf>(settings.alignSelf, 4);
    return item;
}

void Flex::UpdateLayout()
{
    LayOut(nullptr);
}

void Flex::LayOut(const juce::Component* leaving)
{
    // Placing children resizes them, and their callbacks lead back here; mLayingOut ends that
    // recursion. During an animation the length changes at each tick, and a new layout would
    // interfere with the run. A hidden container is skipped unless told to ignore its own state.
    if (!mInitialised || mLayingOut || (!isVisible() && !mIgnoreOwnVisibleState) || mAnimating)
        return;
    mLayingOut = true;
    juce::FlexBox box;
    box.flexDirection = Enumerator<juce::FlexBox::Direction>(mSettings.direction, 3);
    box.flexWrap = Enumerator<juce::FlexBox::Wrap>(mSettings.wrap, 2);
    const bool column = IsColumn();
    // Main axis and lines swap their settings between row and column, the counterpart of the
    // mapping in ReadFlexAttributes.
    const int justify = column ? mSettings.verticalAlign : mSettings.horizontalAlign;
    // With several lines the empty items would pad only the first and last.
    const bool evenly = justify == kJustifyEvenly && mSettings.wrap == 0;
    box.justifyContent = justify == kJustifyEvenly && !evenly ? Justify::spaceAround : Pick(kJustify, justify);
    box.alignContent = Pick(kContent, column ? mSettings.horizontalAlign : mSettings.verticalAlign);
    box.alignItems = Pick(kItems, mSettings.alignItems);
    // The child passed as leaving may still be listed while it is being deleted, so it is left out
    // by pointer.
    for (const NamedChild& entry : GetNamedChildren())
        if (entry.component != nullptr && entry.component.get() != leaving && IsLaidOut(*entry.component))
            box.items.add(MakeFlexItem(entry));
    // Three children with 100 spare pixels become five items with four gaps of 25, the outer two
    // being the space at the ends. An empty box gets no padding items.
    if (evenly && !box.items.isEmpty())
    {
        box.items.insert(0, juce::FlexItem(0.0f, 0.0f));
        box.items.add(juce::FlexItem(0.0f, 0.0f));
    }
    const bool vertical = mSettings.secondFlag;
    juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    // With the real length the items would shrink or wrap to fit the present size, and the
    // container could not grow. The axis opened up is the one ComputeContentLength measures.
    if (mAdaptToChildren)
        (vertical ? area.setHeight(kUnboundedLength) : area.setWidth(kUnboundedLength));
    box.performLayout(area);
    // Recorded after the layout, with margins already scaled. The padding items have no component
    // and are skipped, so the first and last records are real children.
    mItems.clear();
    for (const juce::FlexItem& item : box.items)
        if (item.associatedComponent != nullptr)
            mItems.push_back({item.associatedComponent, item.margin.right, item.margin.bottom});
    if (mAdaptToChildren)
    {
        const int length = ComputeContentLength();
        const int current = vertical ? getHeight() : getWidth();
        // Nothing is resized when the length already fits, so a settled container does not keep
        // changing its size.
        if (length != current)
        {
            // A positive duration and rate are required because both serve as divisors in the
            // animation. Without a root view, or while its resolution changes, the new length is
            // set at once.
            const bool animated = mAnimateResize && mRootView != nullptr && !mRootView->IsResolutionChanging() &&
                                  mAnimationDuration > 0 && mFramesPerSecond > 0;
            if (animated)
                StartResize(current, length);
            else
                SetContentLength(length);
        }
    }
    // Still inside the guarded part: the flag is cleared last, so resize callbacks from this step
    // do not start another layout.
    FinishChildrenPlacement();
    mLayingOut = false;
}

int Flex::ComputeContentLength() const
{
    // Without items the length is 1, not 0.
    if (mItems.empty())
        return 1;
    const bool vertical = mSettings.secondFlag;
    // Without wrapping one item marks the end, and firstFlag says which. A right edge at 120 with
    // a right margin of 6 gives 127.
    if (mSettings.wrap == 0)
    {
        const LaidOutItem& item = mSettings.firstFlag ? mItems.back() : mItems.front();
        if (item.component == nullptr)
            return 1;
        return vertical ? item.component->getBottom() + Truncate(item.marginBottom) + 1
                        : item.component->getRight() + Truncate(item.marginRight) + 1;
    }
    // With several lines the farthest item can be anywhere, so the laid-out children are searched.
    // An unset margin of −1 counts as 0, and with no child found the result is again 1.
    int farthest = 0;
    for (const NamedChild& entry : GetNamedChildren())
    {
        if (entry.component == nullptr || !IsLaidOut(*entry.component))
            continue;
        SmartComponent& child = *entry.component;
        const SmartComponent::FlexItem& settings = child.GetFlexItem();
        const int edge = vertical ? child.getBottom() + std::max(0, settings.marginBottom)
                                  : child.getRight() + std::max(0, settings.marginRight);
        farthest = std::max(farthest, edge);
    }
    return farthest + 1;
}

void Flex::SetContentLength(int length)
{
    // Changes one axis and passes the other on as it is. Both LayOut and the timer resize through
    // here, so the stored bounds follow each step of an animation.
    const bool vertical = mSettings.secondFlag;
    // The ancestor's next placement would otherwise restore the old size.
    if (SmartComponent* ancestor = findParentComponentOfClass<SmartComponent>())
        ancestor->UpdateChildRelativeBounds(this, getX(), getY(), vertical ? getWidth() : length,
                                            vertical ? length : getHeight());
    if (vertical)
        SetHeight(length);
    else
        SetWidth(length);
}

void Flex::StartResize(int from, int to)
{
    // Set before the first tick, so that layouts asked for in the meantime return early. The
    // caller has checked that the rate is above 0.
    mAnimating = true;
    mAnimationStart = from;
    mAnimationTarget = to;
    // Negative when shrinking: from 300 to 100 it is −200.
    mAnimationDelta = to - from;
    mGrowing = to > from;
    mAnimationStartMs = NowMs();
    // Whole milliseconds: 60 frames per second give a tick each 16 ms.
    startTimer(1000 / mFramesPerSecond);
}

void Flex::timerCallback()
{
    // A tick without a running animation stops the timer and leaves the size alone.
    if (!mAnimating)
    {
        stopTimer();
        return;
    }
    // Progress from the run's start, so coarse or irregular ticks keep the duration.
    const double progress = std::min(1.0, (NowMs() - mAnimationStartMs) / mAnimationDuration);
    // From 300 to 100, an eased value of 0.25 gives −50 + 300 = 250.
    const float eased = ComputeEasing(static_cast<float>(progress), mEasing);
    const int value = Truncate(eased * static_cast<float>(mAnimationDelta)) + mAnimationStart;
    SetContentLength(value);
    // The run ends when the target is reached or passed, in either direction, or when the time is
    // up. An easing curve that overshoots therefore ends at its first crossing.
    if ((mGrowing && value >= mAnimationTarget) || (!mGrowing && value <= mAnimationTarget) || progress >= 1.0)
    {
        // Truncation or overshoot can miss the target by some pixels, so the exact length is set
        // last, while mAnimating still holds off layouts.
        if (value != mAnimationTarget)
            SetContentLength(mAnimationTarget);
        mAnimating = false;
        stopTimer();
    }
}

void Flex::EraseItem(const juce::Component* component)
{
    // mItems holds plain pointers, so a child has to be taken out before it is destroyed;
    // ComputeContentLength would otherwise follow a dead one. A pointer not in the list changes
    // nothing.
    mItems.erase(std::remove_if(mItems.begin(), mItems.end(),
                                [component](const LaidOutItem& item) { return item.component == component; }),
                 mItems.end());
}

void Flex::CancelResizeAnimation()
{
    // The container keeps the length of the last tick, and the next layout measures its change
    // from there.
    if (mAnimating)
    {
        mAnimating = false;
        stopTimer();
    }
}

void Flex::ChildChanged(const juce::Component* leaving)
{
    // Cancelled first, because LayOut returns early while an animation runs and the change would
    // be lost.
    CancelResizeAnimation();
    if (leaving != nullptr)
        LayOut(leaving);
    else
        UpdateLayout();
}

void Flex::setVisible(bool shouldBeVisible)
{
    // The old state is read before the base call changes it, and the layout comes after, since
    // LayOut itself tests isVisible. Setting the same state again costs no layout.
    const bool before = isVisible();
    SmartComponent::setVisible(shouldBeVisible);
    if (shouldBeVisible != before)
        UpdateLayout();
}

void Flex::NotifyVisibilityChanged(bool showing)
{
    const bool before = mWasShowing;
    // Stored before the base class is told, so a repeated notification arriving during that call
    // compares with the new state.
    mWasShowing = showing;
    SmartComponent::NotifyVisibilityChanged(showing);
    if (showing != before)
        UpdateLayout();
}

void Flex::AddNamedChild(SmartComponent* child)
{
    // Registered before the child is added, so its callbacks arrive from the start. A null child
    // is passed on to the base class.
    if (child != nullptr)
        child->AddListener(this);
    SmartComponent::AddNamedChild(child);
}

void Flex::DetachNamedChild(SmartComponent* child)
{
    // Unregistered first, so that changes to the child while it is being detached, or later under
    // its new owner, do not lay out this container.
    if (child != nullptr)
        child->RemoveListener(this);
    SmartComponent::DetachNamedChild(child);
}

SmartComponent* Flex::DetachNamedChildByName(const std::string& name)
{
    // The child is looked up here as well because its listener has to be removed while it is still
    // listed. An unknown name returns null without going to the base class.
    const auto& children = GetNamedChildren();
    const auto found = std::find_if(children.begin(), children.end(),
                                    [&name](const NamedChild& entry) { return entry.name == name; });
    if (found == children.end())
        return nullptr;
    if (found->component != nullptr)
        found->component->RemoveListener(this);
    return SmartComponent::DetachNamedChildByName(name);
}

void Flex::DeleteNamedChild(SmartComponent* child)
{
    // The listener goes first, so the deletion does not call back into a layout, and the record
    // goes while the pointer is still valid. No new layout is started here.
    if (child != nullptr)
        child->RemoveListener(this);
    EraseItem(child);
    SmartComponent::DeleteNamedChild(child);
}

void Flex::DeleteAllNamedChildren()
{
    // Goes through DeleteNamedChild so that each child is unregistered first. The front entry is
    // taken each time, because a deletion shortens the list.
    while (GetNamedChildCount() != 0)
    {
        SmartComponent* first = GetNamedChildAt(0);
        if (first == nullptr)
        {
            // An entry without a component cannot be found by pointer.
            SmartComponent::DeleteAllNamedChildren();
            break;
        }
        DeleteNamedChild(first);
    }
    mItems.clear();
}

void Flex::onSmartComponentResized(SmartComponent* widget)
{
    // A child that resized itself keeps its new size: the items are sized
    // from the stored geometry.
    if (!mLayingOut && widget != nullptr && widget->getParentComponent() == this)
        UpdateChildRelativeBounds(widget, widget->getX(), widget->getY(), widget->getWidth(), widget->getHeight());
    ChildChanged(nullptr);
}

void Flex::onSmartComponentShowingChanged(SmartComponent*, bool)
{
    // When the children's visible state is ignored, showing or hiding one does not change the
    // arrangement.
    if (!mIgnoreVisibleState)
        ChildChanged(nullptr);
}

void Flex::onSmartComponentDeleted(SmartComponent* widget)
{
    // The record is erased before the new layout, and the child is passed on as leaving because it
    // may still be among the named children during this call.
    EraseItem(widget);
    ChildChanged(widget);
}

const AttributesDescription& Flex::GetAttributesDescription() const
{
    namespace Access = FlexAttributeAccessors;
    // Built at the first call and returned by reference afterwards. The accessors receive the
    // holder as an argument and capture just a member pointer, so they work on whichever container
    // is passed in.
    static const AttributesDescription description = [this] {
        AttributesDescription d = SmartComponentDescription();
        d.name = IsColumn() ? "flex-vertical" : "flex-horizontal";
        const auto addInt = [&d](const std::string& name, int value, Access::IntGetter getter,
                                  Access::IntSetter setter) {
            AttributeDescriptor descriptor;
            descriptor.type = AttributeType::kInt;
            descriptor.value = AttributeValue(value);
            descriptor.getter = [getter](const AttributesHolder& holder) { return Access::GetInt(holder, getter); };
            descriptor.setter = [setter](AttributesHolder& holder, const AttributeValue& v) {
                Access::SetInt(holder, v, setter);
            };
            d.Add(name, std::move(descriptor));
        };
        const auto addBool = [&d](const std::string& name, bool value, Access::BoolGetter getter,
                                   Access::BoolSetter setter) {
            AttributeDescriptor descriptor;
            descriptor.type = AttributeType::kBool;
            descriptor.value = AttributeValue(value);
            descriptor.getter = [getter](const AttributesHolder& holder) { return Access::GetBool(holder, getter); };
            descriptor.setter = [setter](AttributesHolder& holder, const AttributeValue& v) {
                Access::SetBool(holder, v, setter);
            };
            d.Add(name, std::move(descriptor));
        };
        // The setters named here store values without laying out by themselves where they are
        // defined in this file, as SetDirection and SetWrap are.
        addInt("direction", 0, &Flex::GetDirection, &Flex::SetDirection);
        addInt("wrap", 0, &Flex::GetWrap, &Flex::SetWrap);
        addInt("vertical-align", 1, &Flex::GetVerticalAlign, &Flex::SetVerticalAlign);
        addInt("align-items", 1, &Flex::GetAlignItems, &Flex::SetAlignItems);
        addInt("horizontal-align", 0, &Flex::GetHorizontalAlign, &Flex::SetHorizontalAlign);
        addBool("ignore-visible-state", false, &Flex::GetIgnoreVisibleState, &Flex::SetIgnoreVisibleState);
        addBool("ignore-own-visible-state", false, &Flex::GetIgnoreOwnVisibleState, &Flex::SetIgnoreOwnVisibleState);
        addBool("force-scale-resize", true, &Flex::GetForceScaleResize, &Flex::SetForceScaleResize);
        addBool("adapt-to-children-length", false, &Flex::GetAdaptToChildrenLength, &Flex::SetAdaptToChildrenLength);
        addBool("animate-resize", false, &Flex::GetAnimateResize, &Flex::SetAnimateResize);
        // The values in this table are separate from the XML fallbacks: 500 here, 200 in
        // ReadFlexAttributes. Changing one does not change the other.
        addInt("animation-duration", 500, &Flex::GetAnimationDuration, &Flex::SetAnimationDuration);
        addInt("easing-type", 2, &Flex::GetEasing, &Flex::SetEasing);
        addInt("animation-frames-per-second", 1000, &Flex::GetFramesPerSecond, &Flex::SetFramesPerSecond);
        return d;
    }();
    return description;
}

} // namespace Corvane::JuceCorvaneLib
