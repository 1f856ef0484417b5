/*
 * Keeps a component's picture in an image and repaints the parts marked as changed. The toolkit's
 * invalidate calls take areas out of mValid; the next paint fills those gaps, marks the whole
 * bounds valid and draws the image to the window. A new size or scale discards the picture. The
 * frame callback runs last, with the area painted.
 */
#include "jucecorvanelib/src/DeclarativeUI/SoftwareViewCache.h"

#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SoftwareViewCache::SoftwareViewCache(juce::Component& owner, FrameReport onFrame)
    : mOwner(owner), mOnFrame(std::move(onFrame))
{
}

void SoftwareViewCache::paint(juce::Graphics& g)
{
    mScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Rectangle<int> bounds = mOwner.getLocalBounds();
    const juce::Rectangle<int> pixels = bounds * mScale;
    // Also true after releaseResources, which drops the image but leaves mValid for this branch to
    // clear.
    if (mImage.isNull() || mImage.getBounds() != pixels)
    {
        // At least one pixel each way, which also keeps the divisions below from dividing by zero.
        mImage = juce::Image(mOwner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, juce::jmax(1, pixels.getWidth()),
                             juce::jmax(1, pixels.getHeight()), !mOwner.isOpaque());
        mValid.clear();
    }
    std::int64_t painted = 0;
    if (!mValid.containsRectangle(bounds))
    {
        juce::RectangleList<int> invalid(bounds);
        invalid.subtract(mValid);
        // Counted in component units, before scaling.
        for (const juce::Rectangle<int>& area : invalid)
            painted += static_cast<std::int64_t>(area.getWidth()) * area.getHeight();
        juce::Graphics image(mImage);
        juce::LowLevelGraphicsContext& context = image.getInternalContext();
        context.addTransform(juce::AffineTransform::scale(mScale));
        // Valid parts are clipped out, so painting cannot touch them.
        for (const juce::Rectangle<int>& valid : mValid)
            context.excludeClipRectangle(valid);
        if (!mOwner.isOpaque())
        {
            // Replaces old pixels with transparent ones; blending over them would leave traces.
            context.setFill(juce::Colours::transparentBlack);
            context.fillRect(bounds, true);
            context.setFill(juce::Colours::black);
        }
        mOwner.paintEntireComponent(image, true);
    }
    mValid = bounds;
    g.setColour(juce::Colours::black.withAlpha(mOwner.getAlpha()));
    // Uses the real size ratio: 100 units kept in 150 pixels draw at about 0.667.
    g.drawImageTransformed(mImage,
                           juce::AffineTransform::scale(static_cast<float>(bounds.getWidth()) /
                                                            static_cast<float>(mImage.getWidth()),
                                                        static_cast<float>(bounds.getHeight()) /
                                                            static_cast<float>(mImage.getHeight())),
                           false);
    if (mOnFrame)
        mOnFrame(painted);
}

bool SoftwareViewCache::invalidateAll()
{
    mValid.clear();
    return true;
}

bool SoftwareViewCache::invalidate(const juce::Rectangle<int>& area)
{
    mValid.subtract(area);
    return true;
}

std::size_t SoftwareViewCache::GetBytes() const
{
    if (!mImage.isValid())
        return 0;
    // Bytes per pixel, without row padding.
    const std::size_t pixel = mImage.getFormat() == juce::Image::RGB ? 3 : 4;
    return static_cast<std::size_t>(mImage.getWidth()) * static_cast<std::size_t>(mImage.getHeight()) * pixel;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
