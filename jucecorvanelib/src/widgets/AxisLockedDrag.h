#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class IViewControlled;
}

/** The drag of the shape and filter screens: nothing moves until the
    pointer has gone more than 15 pixels from the press on one axis; that
    axis is then locked, and every later move goes to one axis, chosen again
    with a bias towards the locked one. Each drag target's edit gesture opens
    at its first write of the drag and closes at the release. Message thread
    only. */
class AxisLockedDrag
{
public:
    struct Move
    {
        bool horizontal = false;
        /** Pixels along the chosen axis: right and up are positive. */
        int delta = 0;
    };

    void Press(juce::Point<int> position);
    /** The move of the pointer at position; none while no axis is locked. */
    std::optional<Move> Drag(juce::Point<int> position);
    /** Pixels up since the last position, which becomes position: the
        free vertical drag of the shape screens. */
    int DragVertically(juce::Point<int> position);
    /** Writes the parameter's normalised value plus delta / perUnit, clamped
        to 0 … 1, as a GUI edit; -1 writes nothing. */
    void Write(DeclarativeUI::IViewControlled& view, int paramId, int delta, float perUnit, bool refresh);
    /** Clears the locks and closes the gestures of the drag. */
    void Release(DeclarativeUI::IViewControlled& view);

    bool IsHorizontalLocked() const { return mHorizontal; }
    bool IsVerticalLocked() const { return mVertical; }
    juce::Point<int> GetLastPosition() const { return mLast; }

    static constexpr int kThreshold = 15;

private:
    juce::Point<int> mLast;
    bool mHorizontal = false;
    bool mVertical = false;
    std::vector<int> mEdited;
};

} // namespace Corvane::JuceCorvaneLib
