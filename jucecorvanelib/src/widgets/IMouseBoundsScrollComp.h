#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Corvane::JuceCorvaneLib
{

/** A component whose items may be dragged past its visible area: the
    auto-scroll behaviour asks it for the dragged item's component and reads
    the drag state the component reports on every drag step. Message thread
    only. */
class IMouseBoundsScrollComp
{
public:
    virtual ~IMouseBoundsScrollComp() = default;

    /** The component of item index; null when there is none. */
    virtual juce::Component* GetDraggedComponent(int index) = 0;

    void SetDragState(int value, int index, const juce::MouseEvent& event)
    {
        mDragValue = value;
        mDragIndex = index;
        // MouseEvent has const members: the copy is made again, not assigned.
        mLastDragEvent.reset();
        mLastDragEvent.emplace(event);
    }

    int GetDragValue() const { return mDragValue; }
    /** −1 until the first drag step. */
    int GetDragIndex() const { return mDragIndex; }
    const std::optional<juce::MouseEvent>& GetLastDragEvent() const { return mLastDragEvent; }

private:
    int mDragValue = 0;
    int mDragIndex = -1;
    std::optional<juce::MouseEvent> mLastDragEvent;
};

} // namespace Corvane::JuceCorvaneLib
