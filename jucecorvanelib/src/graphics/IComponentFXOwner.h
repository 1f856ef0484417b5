#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

class ComponentFXStack;
class ZDrawable;

/** What the component effects need of the widget that carries them: its
    toolkit component (listened to, and whose bounds in its parent and
    enablement count), its view scale, the drawable of its current state
    (whose outer and background shapes are shadowed), its hover state, and
    the effect stack it owns. The widget base implements it. */
class IComponentFXOwner
{
public:
    virtual ~IComponentFXOwner() = default;

    virtual juce::Component& GetComponent() = 0;
    /** The view scale; 1 without a view. */
    virtual float GetScale() const = 0;
    /** The drawable of the current state (disabled, hovered or normal). */
    virtual const ZDrawable& GetCurrentDrawable() const = 0;
    virtual bool IsHovered() const = 0;

    /** The owned stack; null when the widget has none. */
    virtual ComponentFXStack* GetFXStack() = 0;
    /** Replaces (and destroys) the owned stack. */
    virtual void SetFXStack(std::unique_ptr<ComponentFXStack> stack) = 0;
};

} // namespace Corvane::JuceCorvaneLib
