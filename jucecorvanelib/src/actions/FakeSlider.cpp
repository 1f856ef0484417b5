/*
 * Repaints a slider from the source's images but at its own displayedValue, so the copy can show a
 * different position. Draw picks either one frame of a strip or a single image moved along the
 * track.
 */
#include "jucecorvanelib/src/actions/FakeSlider.h"

#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

FakeSlider::FakeSlider(Slider& source) : SmartComponent(source.getName().toStdString()), mSource(&source) {}

Slider* FakeSlider::GetSource() const
{
    // Null once the source is gone, which Draw checks first.
    return dynamic_cast<Slider*>(mSource.getComponent());
}

void FakeSlider::SyncBounds()
{
    if (mSource != nullptr && mSource->getBounds() != getBounds())
        setBounds(mSource->getBounds());
}

void FakeSlider::Draw(juce::Graphics& g)
{
    const Slider* source = GetSource();
    if (source == nullptr)
        return;
    const int kind = source->GetStyle();
    const int frames = source->GetFrameCount();
    const float v = displayedValue;
    const int w = getWidth();
    const int h = getHeight();
    // A rotary knob is always drawn from a strip, a fader only when it has frames.
    const bool strip = kind == Slider::kRotaryKnob ||
                       ((kind == Slider::kVerticalFader || kind == Slider::kHorizontalFader) && frames >= 1);
    if (strip)
    {
        // With 64 frames, 0.5 gives frame 32, and 1.0 gives 64, clamped to 63. Strip images are
        // requested from 1, hence the +1 below. Zero frames skip the clamp, whose upper bound
        // would be below its lower one.
        const int frame = frames <= 0 ? 0 : std::clamp(static_cast<int>(static_cast<float>(frames) * v), 0, frames - 1);
        const juce::Image image = source->GetStripImage("image", static_cast<std::uint32_t>(frame + 1));
        if (image.isValid())
            g.drawImage(image, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)));
        return;
    }
    if (kind != Slider::kVerticalFader && kind != Slider::kHorizontalFader)
        return;
    const juce::Image image = source->GetImage("image");
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    if (kind == Slider::kVerticalFader)
    {
        // The image is scaled to the full width. A 20x40 image at width 10 is 20 high; in a height
        // of 100, value 0.25 puts it at y = 0.75 * 80 = 60, so 1 is the top.
        const int d = static_cast<int>(static_cast<float>(image.getHeight()) * static_cast<float>(w) /
                                       static_cast<float>(image.getWidth()));
        const int y = static_cast<int>((1.0f - v) * static_cast<float>(h - d));
        g.drawImage(image, juce::Rectangle<float>(0.0f, static_cast<float>(y), static_cast<float>(w),
                                                  static_cast<float>(d)));
        return;
    }
    // Same scheme along x, without the inversion: 0 is the left end.
    const int d = static_cast<int>(static_cast<float>(image.getWidth()) * static_cast<float>(h) /
                                   static_cast<float>(image.getHeight()));
    const int x = static_cast<int>(static_cast<float>(w - d) * v);
    g.drawImage(image,
                juce::Rectangle<float>(static_cast<float>(x), 0.0f, static_cast<float>(d), static_cast<float>(h)));
}

} // namespace Corvane::JuceCorvaneLib
