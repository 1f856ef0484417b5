#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISampleMemory.h"
#include "jucecorvanelib/src/DeclarativeUI/ParamTooltipManager.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <functional>
#include <memory>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SShared;

/** The makers of the shared objects of a GUI whose classes live in the widget
    libraries: the message bar, the tooltip bubble, the parameter tooltip
    manager, the colour picker window and the sample memories. Those libraries
    set them at start-up; until one is set the builder falls back to a plain
    component (message bar, bubble) or builds nothing (the others). */
struct SharedComponentCreators
{
    std::function<std::unique_ptr<SmartComponent>(XmlNode& element, SShared& context)> messageManager;
    std::function<std::unique_ptr<SmartComponent>()> tooltipBubble;
    std::function<std::unique_ptr<ParamTooltipManager>(SmartComponent& messageManager)> paramTooltipManager;
    std::function<std::unique_ptr<juce::Component>()> colourSelector;
    std::function<std::unique_ptr<ISampleMemory>(XmlNode& element, SShared& context, bool swappable)> sampleMemory;

    static SharedComponentCreators& Get()
    {
        static SharedComponentCreators creators;
        return creators;
    }
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
