#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISampleMemory.h"
#include "jucecorvanelib/src/DeclarativeUI/ITooltipRegistry.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IViewControlled;
class SShared;

/** The makers of the shared objects of a GUI: the message bar, the tooltip
    bubble, the parameter and text tooltip managers, the colour picker window
    and the sample memories. A product may replace them at start-up; until
    one is set the builder makes the widget library's own, which it hands
    over through TagFamilies. */
struct SharedComponentCreators
{
    std::function<std::unique_ptr<SmartComponent>(XmlNode& element, SShared& context)> messageManager;
    std::function<std::unique_ptr<juce::Component>()> tooltipBubble;
    std::function<std::unique_ptr<ITooltipRegistry<IViewControlled>>(SmartComponent& messageManager)>
        paramTooltipManager;
    /** The display is the tooltip bubble or the message bar. */
    std::function<std::unique_ptr<ITooltipRegistry<SmartComponent>>(juce::Component* display)> textTooltipManager;
    std::function<std::unique_ptr<juce::Component>()> colourSelector;
    std::function<std::unique_ptr<ISampleMemory>(XmlNode& element, SShared& context, bool swappable)> sampleMemory;

    static SharedComponentCreators& Get()
    {
        static SharedComponentCreators creators;
        return creators;
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
