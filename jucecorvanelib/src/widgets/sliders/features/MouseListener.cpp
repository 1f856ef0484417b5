#include "jucecorvanelib/src/widgets/sliders/features/MouseListener.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
void Call(const MouseListener::Callback& callback, const juce::MouseEvent& e)
{
    if (callback)
        callback(e);
}
} // namespace

void MouseListener::mouseEnter(const juce::MouseEvent& e)
{
    Call(onMouseEnter, e);
}

void MouseListener::mouseExit(const juce::MouseEvent& e)
{
    Call(onMouseExit, e);
}

void MouseListener::mouseDown(const juce::MouseEvent& e)
{
    Call(onMouseDown, e);
}

void MouseListener::mouseDrag(const juce::MouseEvent& e)
{
    Call(onMouseDrag, e);
}

void MouseListener::mouseUp(const juce::MouseEvent& e)
{
    Call(onMouseUp, e);
}

} // namespace Corvane::JuceCorvaneLib
