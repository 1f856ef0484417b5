// The unbound bar slider: vertical drags and the bar drawing.
#include "jucecorvanelib/src/widgets/sliders/IUncontrolledSlider.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

// Edits a value held by the subclass through vertical drags and paints it as a bar. A press takes
// a working copy into mDragValue, each move changes that copy and hands it to SetValue, and
// release reads the value back.
void IUncontrolledSlider::mouseDown(const juce::MouseEvent& e)
{
    mDragging = true;
    mDragValue = GetValue();
    mLastMouseY = e.getScreenY();
}

void IUncontrolledSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!mDragging)
        return;
    const int y = e.getScreenY();
    const int dy = y - mLastMouseY;
    mLastMouseY = y;
    // Screen y grows downwards, so 30 pixels up is dy = -30 and adds 0.3. The clamped result is
    // kept, so turning back at a limit responds at once.
    const float v = std::clamp(mDragValue - static_cast<float>(dy) * 0.01f, mBipolar ? -1.0f : 0.0f, 1.0f);
    SetValue(v);
    mDragValue = v;
    Repaint();
}

void IUncontrolledSlider::mouseUp(const juce::MouseEvent& /*e*/)
{
    mDragging = false;
    mDragValue = GetValue();
}

void IUncontrolledSlider::Draw(juce::Graphics& g)
{
    ZDrawable& drawable = GetCurrentDrawable();
    drawable.DrawBackground(g);
    drawable.DrawText(g);
    const float v = GetValue();
    const float a = std::abs(v);
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    juce::Rectangle<float> bar;
    if (mVertical == 0)
    {
        if (!mBipolar)
            bar = {0.0f, 0.0f, a * W, H};
        else
        {
            const float length = a * 0.5f * W;
            // A negative bar ends at the centre: -0.5 on a width of 100 gives length 25, from 25
            // to 50.
            bar = {v > 0.0f ? W * 0.5f : W * 0.5f - length, 0.0f, length, H};
        }
    }
    else
    {
        if (!mBipolar)
            bar = {0.0f, H - a * H, W, a * H};
        else
        {
            const float length = a * 0.5f * H;
            bar = {0.0f, v > 0.0f ? H * 0.5f - length : H * 0.5f, W, length};
        }
    }
    g.setColour(mBarColour);
    g.fillRect(bar);
    drawable.DrawBorder(g);
    drawable.DrawForeground(g);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
