/*
 * Reports presses, drags and releases on a pin to its owner by index. The pin does not move
 * itself: the owner receives the wanted position, and without an owner gestures do nothing.
 */
#include "jucecorvanelib/src/widgets/functionEditor/LooperPin.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

LooperPin::LooperPin(const std::string& name, int index, Owner* owner)
    : SmartComponent(name), mIndex(index), mOwner(owner)
{
    setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

void LooperPin::mouseDown(const juce::MouseEvent&)
{
    // Drag offsets count from the press, so targets build on this position.
    mPressedAt = getPosition();
    if (mOwner != nullptr)
        mOwner->PinPressed(mIndex);
}

void LooperPin::mouseDrag(const juce::MouseEvent& e)
{
    if (mOwner == nullptr)
        return;
    const auto d = e.getOffsetFromDragStart();
    mOwner->PinDragged(mIndex, {mPressedAt.x + d.x, mPressedAt.y + d.y});
}

void LooperPin::mouseUp(const juce::MouseEvent&)
{
    if (mOwner != nullptr)
        mOwner->PinReleased(mIndex);
}

} // namespace Corvane::JuceCorvaneLib
