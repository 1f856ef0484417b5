#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The pixel size of an image file; width and height mean nothing unless
    valid. */
struct ImageSizeResult
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool valid = false;
};

/** The size of a PNG, JPEG, GIF or image strip file (the strip's frame size)
    from its first 24 bytes, or for a JPEG from a walk over its segments up to
    the first start-of-frame marker; nothing is decoded. Invalid for SVG files,
    relative paths, files shorter than 24 bytes and any other format. */
ImageSizeResult ReadImageFileSize(const std::string& path);

/** Whether no pixel has a non-zero alpha; a null image counts as fully
    transparent. Stops at the first visible pixel. */
bool IsImageFullyTransparent(const juce::Image& image);

} // namespace Corvane::JuceCorvaneLib
