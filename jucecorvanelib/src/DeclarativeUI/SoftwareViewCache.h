#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The picture of a view that paints in software, kept whole as an OpenGL
    context keeps its component image: what changed is painted into it (the
    toolkit's repaints invalidate their areas), and the window's exposures
    (a menu or another window closing over the editor) are drawn from it
    without painting a widget again. Every paint of the window is a frame,
    reported to onFrame with the pixels it painted anew (0 for a copy). The toolkit uses it when the component is painted
    as a child (the root view in the base view), and the component owns it.
    Message thread only. */
class SoftwareViewCache : public juce::CachedComponentImage
{
public:
    using FrameReport = std::function<void(std::int64_t paintedPixels)>;

    SoftwareViewCache(juce::Component& owner, FrameReport onFrame);

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override { mImage = juce::Image(); }

    /** Bytes of the kept picture. */
    std::size_t GetBytes() const;

private:
    juce::Component& mOwner;
    FrameReport mOnFrame;
    juce::Image mImage;
    juce::RectangleList<int> mValid;
    float mScale = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
