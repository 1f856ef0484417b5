/*
 * Copies an image's alpha into a row-by-row byte table, so that later lookups need only a bounds
 * check and an index.
 */
#include "jucecorvanelib/src/widgets/ImageAlphaMask.h"

namespace Corvane::JuceCorvaneLib
{

void ImageAlphaMask::Use(const juce::Image& image)
{
    // A null image on a new mask also ends here, with the empty table it already has.
    if (image == mImage && mWidth == image.getWidth() && mHeight == image.getHeight())
        return;
    mImage = image;
    mWidth = image.isValid() ? image.getWidth() : 0;
    mHeight = image.isValid() ? image.getHeight() : 0;
    mAlpha.assign(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), 0);
    // Stays true for an empty image; a single pixel with alpha clears it for good.
    mFullyTransparent = true;
    if (mWidth == 0 || mHeight == 0)
        return;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            const std::uint8_t alpha = data.getPixelColour(x, y).getAlpha();
            mAlpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)] =
                alpha;
            mFullyTransparent = mFullyTransparent && alpha == 0;
        }
}

std::uint8_t ImageAlphaMask::AlphaAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    // At a width of 10, pixel (3, 2) is entry 23.
    return mAlpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
}

} // namespace Corvane::JuceCorvaneLib
