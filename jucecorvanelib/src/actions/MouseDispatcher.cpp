/*
 * Passes the mouse events of a covering mask on to the components registered as its targets,
 * chosen by the button held. The three mouse handlers share one loop, which picks the targets of
 * each pressed button and converts the event to their coordinates. Targets are held weakly, while
 * the mask is a raw pointer that its deletion report clears, and the loop tests it before each
 * delivery.
 */
#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

std::unique_ptr<MouseDispatcher> MouseDispatcher::Create(XmlNode& node, const std::string& title,
                                                         DeclarativeUI::SShared& context)
{
    const std::string maskName = context.GetRequiredAttribute("mask-name", &node, nullptr, {});
    const auto mask = context.components.find(maskName);
    if (mask == context.components.end() || mask->second == nullptr)
        CORVANE_THROW("Maskcomponent " + maskName + " not found for MouseDispatcher " + title);
    auto dispatcher = std::make_unique<MouseDispatcher>(title, mask->second);
    // Every child must be a "smartcomponent" naming an existing component; anything else throws
    // and no dispatcher is returned.
    for (XmlNode* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string tag(XMLUtils::NameOf(*child));
        if (tag != "smartcomponent")
            CORVANE_THROW("[MOUSE DISPATCHER] Unknown node " + tag);
        const std::string name = context.GetRequiredAttribute("title", child, nullptr, {});
        const std::string kind = context.GetRequiredAttribute("event_type", child, nullptr, {});
        const auto found = context.components.find(name);
        if (found == context.components.end() || found->second == nullptr)
            CORVANE_THROW("The MouseDispatcher target component " + name + " has not been found.");
        // Only "right_click" selects the right button; any other event_type value counts as left.
        dispatcher->AddTarget(found->second, kind == "right_click" ? kRight : kLeft);
    }
    return dispatcher;
}

MouseDispatcher::MouseDispatcher(const std::string& title, SmartComponent* mask)
    : ISmartComponentListener(title), mMask(mask)
{
    if (mMask != nullptr)
        mMask->AddListener(this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMask != nullptr)
        mMask->RemoveListener(this);
}

// No check for duplicates: a target added for both buttons gets two calls when both are down.
void MouseDispatcher::AddTarget(SmartComponent* target, ButtonKind kind)
{
    mTargets.push_back({target, kind});
}

// Also serves releases, because JUCE keeps the released button set in the modifiers of a mouse-up
// event.
template <typename Send>
void MouseDispatcher::ForEachTarget(const juce::MouseEvent& e, Send send)
{
    for (const ButtonKind kind : {kRight, kLeft})
    {
        const bool down = kind == kRight ? e.mods.isRightButtonDown() : e.mods.isLeftButtonDown();
        if (!down)
            continue;
        // A copy: a target's handler may change the list.
        const std::vector<Target> targets = mTargets;
        for (const Target& target : targets)
        {
            // A handler may have deleted the mask, whose event is being forwarded, so the
            // remaining targets are dropped.
            if (mMask == nullptr)
                return;
            // The safe pointers in the copy turn null when an earlier handler deletes a target.
            // Positions are converted: with a mask at x 50 and a target at x 80 in one parent, 40
            // in the mask becomes 10 in the target.
            if (target.kind == kind && target.component != nullptr)
                send(*target.component, e.getEventRelativeTo(target.component.getComponent()));
        }
    }
}

void MouseDispatcher::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mMask)
        return;
    ForEachTarget(e, [](SmartComponent& target, const juce::MouseEvent& event) { target.mouseDown(event); });
}

void MouseDispatcher::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mMask)
        return;
    ForEachTarget(e, [](SmartComponent& target, const juce::MouseEvent& event) { target.mouseUp(event); });
}

void MouseDispatcher::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    if (component != mMask)
        return;
    ForEachTarget(e, [this](SmartComponent& target, const juce::MouseEvent& event) {
        // Passing false raises the component without taking keyboard focus.
        target.toFront(false);
        target.mouseDrag(event);
        // The mask must end up on top again to keep covering the targets; the test is needed
        // because the drag handler may have deleted it.
        if (mMask != nullptr)
            mMask->toFront(false);
    });
}

void MouseDispatcher::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != mMask)
        return;
    mMask = nullptr;
    // Clearing is harmless during a delivery, since the loop walks its own copy.
    mTargets.clear();
}

} // namespace Corvane::JuceCorvaneLib
