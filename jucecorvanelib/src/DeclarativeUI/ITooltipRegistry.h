#pragma once

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** What the builder and the widgets ask of a help display: widgets are
    registered with the object that knows their help (T). The widget library
    implements it; the builder owns one through this interface. Message
    thread only. */
template <typename T>
class ITooltipRegistry
{
public:
    virtual ~ITooltipRegistry() = default;

    /** Registers the widget once; a second call changes nothing. */
    virtual void Register(SmartComponent* component, T* source) = 0;
    /** Forgets the component, as if it had been deleted. */
    virtual void Unregister(SmartComponent* component) = 0;
    /** Stops the refresh and hides the current widget's help after delayMs. */
    virtual void HideTooltip(int delayMs) = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
