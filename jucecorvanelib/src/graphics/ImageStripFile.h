#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** Reads frame `index` (from 0) of an image strip file: the frames of one
    animated control packed into one ".zstr" file. Layout, little-endian:
    "ZSTR", 4 reserved bytes, the frame count N, the frame width and height
    (signed), then N offsets (unsigned 32 bits) of complete PNG, JPEG or GIF
    images. Only the header, one offset and that frame are read.

    Any failure gives the null image. An unreadable file, a truncated header
    and an index out of range are logged (category "gui", error); a wrong
    magic and frame data no decoder knows are not. */
juce::Image ReadImageStripEntry(const std::string& path, std::uint32_t index);

} // namespace Corvane::JuceCorvaneLib
