#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The alpha channel of one image, read once: a widget's hit test and its
    hover fill ask it on every mouse move and paint without scanning the
    image's pixels again. Follows the image it was last given (images with
    the same pixel data are the same image). GUI thread only. */
class ImageAlphaMask
{
public:
    /** Reads the image's alpha unless it is the one already read. */
    void Use(const juce::Image& image);
    /** The alpha (0-255) at a pixel of the image; 0 outside it. */
    std::uint8_t AlphaAt(int x, int y) const;
    /** No pixel of the image has any alpha. */
    bool IsFullyTransparent() const { return mFullyTransparent; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

private:
    juce::Image mImage;
    std::vector<std::uint8_t> mAlpha;
    int mWidth = 0;
    int mHeight = 0;
    bool mFullyTransparent = true;
};

} // namespace Corvane::JuceCorvaneLib
