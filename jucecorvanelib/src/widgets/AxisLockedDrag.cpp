/*
 * Turns pointer positions into pixel steps along one axis and writes them to parameters as edits.
 * A drag runs as Press, then Drag or DragVertically with Write for the moves, then Release. mLast
 * carries the position from call to call, and mEdited holds the ids whose gesture is open, so that
 * Release ends each one once.
 */
#include "jucecorvanelib/src/widgets/AxisLockedDrag.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <cstdlib>

namespace Corvane::JuceCorvaneLib
{

void AxisLockedDrag::Press(juce::Point<int> position)
{
    mLast = position;
}

std::optional<AxisLockedDrag::Move> AxisLockedDrag::Drag(juce::Point<int> position)
{
    if (!mHorizontal && !mVertical)
    {
        if (std::abs(position.x - mLast.x) > kThreshold)
            mHorizontal = true;
        else if (std::abs(position.y - mLast.y) > kThreshold)
            mVertical = true;
        else
            return std::nullopt;
        // The pixels spent on reaching the threshold are dropped: the move that locks returns a
        // delta of 0.
        mLast = position;
    }
    const int dx = position.x - mLast.x;
    const int dy = mLast.y - position.y;
    // Locked horizontally, dx 5 against dy 6 stays horizontal. Locked vertically, dy 5 needs a dx
    // of at least 7 to switch.
    const int bias = mHorizontal ? -1 : 2;
    const bool horizontal = std::abs(dx) >= std::abs(dy) + bias;
    mHorizontal = horizontal;
    mVertical = !horizontal;
    mLast = position;
    return Move{horizontal, horizontal ? dx : dy};
}

int AxisLockedDrag::DragVertically(juce::Point<int> position)
{
    const int dy = mLast.y - position.y;
    mLast = position;
    return dy;
}

void AxisLockedDrag::Write(DeclarativeUI::IViewControlled& view, int paramId, int delta, float perUnit,
                           bool refresh)
{
    // -1 would address the first bound parameter: an undeclared target
    // writes nothing rather than another setting.
    if (paramId == -1)
        return;
    IParameterController& controller = view.GetParameterController(paramId);
    if (std::find(mEdited.begin(), mEdited.end(), paramId) == mEdited.end())
    {
        controller.BeginEdit();
        mEdited.push_back(paramId);
    }
    // With perUnit 200, a delta of 10 adds 0.05.
    const float value = std::clamp(controller.GetValue() + static_cast<float>(delta) / perUnit, 0.0f, 1.0f);
    view.SetParamNormValue(paramId, value, refresh);
}

void AxisLockedDrag::Release(DeclarativeUI::IViewControlled& view)
{
    mHorizontal = false;
    mVertical = false;
    for (const int paramId : mEdited)
        view.GetParameterController(paramId).EndEdit();
    mEdited.clear();
}

} // namespace Corvane::JuceCorvaneLib
