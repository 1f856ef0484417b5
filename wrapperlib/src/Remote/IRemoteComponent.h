#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{
class Slots;
}

namespace Corvane::WrapperLib
{

/** A widget of the editor as the remote console drives it: its name, its
    hovered state, the toolkit's mouse handlers fed a synthetic event (at
    (0, 0), no button, no modifier, from the main mouse source) and its slot
    table. Message thread. */
class IRemoteComponent
{
public:
    virtual ~IRemoteComponent() = default;
    virtual std::string GetName() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetHovered(bool hovered) = 0;
    virtual void Repaint() = 0;
    virtual void SimulateMouseDown() = 0;
    virtual void SimulateMouseUp() = 0;
    /** Null when the widget offers no slots. */
    virtual JuceCorvaneLib::DeclarativeUI::Slots* GetSlots() = 0;
};

} // namespace Corvane::WrapperLib
