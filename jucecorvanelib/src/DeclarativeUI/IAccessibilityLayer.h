#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** What a component's keyboard handling needs of the accessibility layers'
    manager: the first or last component of all layers, and the component a
    shortcut key selects. */
class IAccessibilityLayersManager
{
public:
    virtual ~IAccessibilityLayersManager() = default;
    /** Null when the layers hold no component. */
    virtual SmartComponent* GetFirstOrLastComponent(bool first) = 0;
    /** The component mapped to the key press (code with modifiers); null when
        none. */
    virtual SmartComponent* FindComponentForKey(const juce::KeyPress& key) = 0;
};

/** One accessibility layer as a component in it sees it. The layer is a
    listener of its components: a focus-gained call moves its current
    position to that component. */
class IAccessibilityLayer : public ISmartComponentListener
{
public:
    using ISmartComponentListener::ISmartComponentListener;

    /** The next component of the walk through the layers from this layer's
        current position, in the direction; null when there is none. */
    virtual SmartComponent* GetNextComponent(bool forward) = 0;
    virtual IAccessibilityLayersManager* GetManager() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
