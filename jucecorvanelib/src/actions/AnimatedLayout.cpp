/*
 * Lays items out in a row or column and moves them to new places over time instead of at once. A
 * visibility change or a resize runs two passes: the first records where the items will stand, the
 * second hands each one to a placer, which either sets its bounds or queues a slide. The queued
 * slides share one timer, and each tick advances them by elapsed time. A smaller container size is
 * held back until a slide ends, and the requested visibilities are applied once the last slide is
 * done.
 */
#include "jucecorvanelib/src/actions/AnimatedLayout.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <climits>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<AnimatedLayout> AnimatedLayout::Create(XmlNode& node, const std::string& title,
                                                       DeclarativeUI::SShared& context)
{
    // The children are read after construction because ReadChildren matches their titles against
    // the layout's items.
    auto layout = std::make_unique<AnimatedLayout>(title, GetLayoutAttribute(node, context));
    layout->ReadChildren(node, "[LAYOUT]", {});
    return layout;
}

AnimatedLayout::AnimatedLayout(const std::string& title, LayoutAttributes attributes)
    : Layout(title, std::move(attributes))
{
}

AnimatedLayout::~AnimatedLayout()
{
    // Stopped here, while the slides and the clock that a tick uses still exist.
    stopTimer();
}

void AnimatedLayout::ReadChildren(XmlNode& node, const char* prefix,
                                  const std::function<void(XmlNode&, const std::string&)>& reader)
{
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string_view name = XMLUtils::NameOf(*child);
        if (name != "smartcomponent")
            CORVANE_THROW(std::string(prefix) + " Unknown node " + std::string(name));
        const XmlAttribute* title = XMLUtils::FindAttribute("title", child, nullptr);
        const XmlAttribute* time = XMLUtils::FindAttribute("time-ms", child, nullptr);
        const XmlAttribute* steps = XMLUtils::FindAttribute("nb-step", child, nullptr);
        // An element lacking one of the three attributes is skipped, which leaves the previous
        // settings in force: 500 ms and 10 steps by default.
        if (title == nullptr || time == nullptr || steps == nullptr)
            continue;
        const std::string titleText(XMLUtils::ValueOf(*title));
        for (const LayoutItem& item : GetItems())
        {
            if (item.component->getName().toStdString() != titleText)
                continue;
            // The settings belong to the layout, not to the item, so the last matching element
            // wins. With children of 200 ms and then 800 ms, both items slide in 800 ms.
            mSlideTime = XMLUtils::GetAttribute<int>("time-ms", child, nullptr, mSlideTime, INT_MAX);
            mStepCount = XMLUtils::GetAttribute<int>("nb-step", child, nullptr, mStepCount, INT_MAX);
            if (reader)
                reader(*child, titleText);
        }
    }
}

int AnimatedLayout::FindChildIndex(const std::string& name) const
{
    const auto& items = GetItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].component->getName().toStdString() == name)
            return static_cast<int>(i);
    return -1;
}

bool AnimatedLayout::onSmartComponentSetVisible(SmartComponent* component, bool visible)
{
    if (!IsListeningToComps())
        return true;
    if (GetTabbedGroup() == nullptr)
    {
        // The request is recorded already: the pass lays out the coming state.
        ResizeLayout(component);
        return true;
    }
    // Inside a tabbed group no pass is run. The result is false only for a request to hide a
    // component that is still visible.
    return visible || !component->isVisible();
}

void AnimatedLayout::onSmartComponentDeleted(SmartComponent* component)
{
    Layout::onSmartComponentDeleted(component);
    // The items are forgotten: their slides go with them.
    mSlides.clear();
    stopTimer();
}

void AnimatedLayout::RunPasses(const std::function<void(SmartComponent*, int, int, int, int)>& placer)
{
    SmartComponent* container = GetContainer();
    if (container == nullptr)
        return;
    // The size along the layout's axis comes from the content, the other one stays as the
    // container has it.
    const bool horizontal = IsHorizontal();
    const int length = horizontal ? GetContentWidth() : GetContentHeight();
    const int width = horizontal ? length : container->getWidth();
    const int height = horizontal ? container->getHeight() : length;
    container->ZDrawable::SetBounds({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    // The stored geometry records where each item will stand.
    int offset = 0;
    for (const LayoutItem& item : GetItems())
    {
        SmartComponent& child = *item.component;
        container->UpdateChildRelativeBounds(&child, horizontal ? offset : child.getX(),
                                             horizontal ? child.getY() : offset, child.getWidth(), child.getHeight());
        // A hidden item gets a position but takes up no room. Widths of 100, 40 (hidden) and 60
        // give the offsets 0, 100 and 100.
        if (child.GetRequestedVisible())
            offset += horizontal ? child.getWidth() : child.getHeight();
    }
    // Sized between the passes, so that a container that grows has its new size before the items
    // are placed in it.
    SetContainerSize(width, height);
    int total = 0;
    // A copy: a placement may resize the container and change the items' sizes.
    const std::vector<LayoutItem> items = GetItems();
    for (const LayoutItem& item : items)
    {
        SmartComponent& child = *item.component;
        placer(&child, horizontal ? total : child.getX(), horizontal ? child.getY() : total, child.getWidth(),
               child.getHeight());
        if (child.GetRequestedVisible())
        {
            total += horizontal ? child.getWidth() : child.getHeight();
            CLOG("gui", CLog::kInfo, horizontal ? "update width of layout " : "update height of layout ", total,
                 " by adding component ", child.getName().toStdString());
        }
    }
}

void AnimatedLayout::ResizeLayout(SmartComponent*)
{
    RunPasses([this](SmartComponent* child, int x, int y, int w, int h) { SetItemBounds(child, x, y, w, h); });
}

void AnimatedLayout::SetItemBounds(SmartComponent* component, int x, int y, int width, int height)
{
    // An item that already stands in its place must not start a slide.
    if (component->getBounds() == juce::Rectangle<int>(x, y, width, height))
        return;
    const int index = FindChildIndex(component->getName().toStdString());
    // Index 0 is the first item, which is placed directly, and −1 is a component that is not in
    // the list. Hidden items and the initial layout do not slide either.
    if (index <= 0 || !component->isVisible() || IsInitialising())
    {
        component->setBounds(x, y, width, height);
        return;
    }
    // The size changes at once; only the position is animated.
    component->setBounds(component->getX(), component->getY(), width, height);
    StartSlide(Slide{component->getX(), component->getY(), x, y, 0, index, 0, 0.0});
}

void AnimatedLayout::StartSlide(const Slide& slide)
{
    stopTimer();
    mSlides.push_back(slide);
    startTimer(1);
}

void AnimatedLayout::SetContainerSize(int width, int height)
{
    SmartComponent* container = GetContainer();
    if (container == nullptr)
        return;
    // One smaller dimension defers both. For a container of 300 by 100, a request for 200 by 120
    // changes nothing yet, and the added height waits together with the reduced width.
    if (!IsInitialising() && (width < container->getWidth() || height < container->getHeight()))
    {
        mPendingWidth = width;
        mPendingHeight = height;
        return;
    }
    container->setBounds(container->getX(), container->getY(), width, height);
}

void AnimatedLayout::StepSlide(Slide& slide, std::int64_t now)
{
    if (slide.startX == slide.targetX && slide.startY == slide.targetY)
    {
        End(slide);
        return;
    }
    // Time since the slide began, not truncated per tick: fast ticks would
    // otherwise lose whole milliseconds each.
    slide.elapsed += static_cast<double>(now - slide.lastTick) / 1.0e6;
    slide.lastTick = now;
    // A slide time of zero gives the fraction 1, which avoids the division and ends the slide on
    // its first tick.
    const double fraction = mSlideTime > 0 ? slide.elapsed / mSlideTime : 1.0;
    const auto interpolate = [fraction](int start, int target) {
        const int v = static_cast<int>((target - start) * fraction + start);
        // The clamp catches a late tick. From 100 to 0 in 500 ms, 250 ms give 50, while 510 ms
        // would give −2 and are held at 0.
        return target >= start ? std::min(v, target) : std::max(v, target);
    };
    const auto& items = GetItems();
    if (slide.index >= 0 && static_cast<std::size_t>(slide.index) < items.size())
    {
        SmartComponent& child = *items[static_cast<std::size_t>(slide.index)].component;
        child.setBounds(interpolate(slide.startX, slide.targetX), interpolate(slide.startY, slide.targetY),
                        child.getWidth(), child.getHeight());
        child.repaint();
    }
    if (slide.elapsed <= mSlideTime && mSlideTime > 0)
    {
        ++slide.steps;
        return;
    }
    // Ended first: resizing the container may start new slides and move the vector.
    End(slide);
    if (mPendingWidth != -1 && mPendingHeight != -1)
    {
        const int width = mPendingWidth;
        const int height = mPendingHeight;
        // Cleared before the container is resized, so that a size deferred during that call is not
        // wiped afterwards.
        mPendingWidth = -1;
        mPendingHeight = -1;
        if (SmartComponent* container = GetContainer())
            container->setBounds(container->getX(), container->getY(), width, height);
    }
}

void AnimatedLayout::timerCallback()
{
    if (mSlides.empty())
        return;
    const std::int64_t now = mClock ? mClock() : CTiming::SteadyNowNs();
    // Walked by index because a step can queue new slides, which would invalidate iterators. The
    // size is read again each round, so these are stepped in the same tick.
    for (std::size_t i = 0; i < mSlides.size(); ++i)
    {
        if (mSlides[i].steps == -1)
            continue;
        // Zero means not started yet: the slide's time runs from its first tick, not from when it
        // was queued.
        if (mSlides[i].lastTick == 0)
            mSlides[i].lastTick = now;
        StepSlide(mSlides[i], now);
    }
    // Ended slides stay in the vector, marked by −1 steps, until none is running, so the loop's
    // positions never shift.
    if (std::any_of(mSlides.begin(), mSlides.end(), [](const Slide& slide) { return slide.steps != -1; }))
        return;
    mSlides.clear();
    stopTimer();
    // The qualified call goes straight to JUCE's setVisible, past any override in SmartComponent.
    for (const LayoutItem& item : GetItems())
        item.component->juce::Component::setVisible(item.component->GetRequestedVisible());
}

} // namespace Corvane::JuceCorvaneLib
