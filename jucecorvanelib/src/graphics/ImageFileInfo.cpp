/*
 * Finds an image's pixel size by reading header fields instead of decoding, and tests a loaded
 * image for visible pixels. ReadImageFileSize loads the first 24 bytes, recognises the format by
 * its signature and reads width and height at that format's fixed offsets, in its byte order. Only
 * JPEG needs further reads, because its size sits behind segments of varying length. Failures
 * return a result with valid false, and nothing is logged.
 */
#include "jucecorvanelib/src/graphics/ImageFileInfo.h"

#include <array>
#include <cstring>
#include <fstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
using Bytes = std::array<std::uint8_t, 24>;

std::int32_t BigEndian16(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(p[0]) << 8 | p[1];
}
std::int32_t LittleEndian16(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(p[1]) << 8 | p[0];
}
std::int32_t BigEndian32(const std::uint8_t* p)
{
    // The shifts are done unsigned because a top byte of 0x80 or more would reach the sign bit;
    // such a size comes out negative.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
                                     static_cast<std::uint32_t>(p[2]) << 8 | p[3]);
}
std::int32_t LittleEndian32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
                                     static_cast<std::uint32_t>(p[1]) << 8 | p[0]);
}

bool IsStartOfFrame(std::uint8_t marker)
{
    switch (marker)
    {
    // 0xC4, a Huffman table, and 0xCC, arithmetic coding conditioning, lie in the same range but
    // start no frame, so a plain range test would misread them.
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC9: case 0xCA: case 0xCB:
        return true;
    default:
        return false;
    }
}

/** Walks the segments from offset 2 (whose first bytes are in `head`) to the
    first start-of-frame marker. */
ImageSizeResult ReadJpegSize(std::ifstream& file, std::int64_t fileSize, const Bytes& head)
{
    std::array<std::uint8_t, 12> window{};
    std::memcpy(window.data(), head.data() + 2, window.size());
    std::int64_t position = 2;
    while (!IsStartOfFrame(window[1]))
    {
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 puts the next marker at 20. Each step is at least 2, so the walk ends at the file's
        // end at the latest.
        position += BigEndian16(&window[2]) + 2;
        if (fileSize < position + 12)
            return {};
        file.seekg(position);
        file.read(reinterpret_cast<char*>(window.data()), static_cast<std::streamsize>(window.size()));
        if (file.gcount() != static_cast<std::streamsize>(window.size()) || window[0] != 0xFF)
            return {};
    }
    // Marker, length (2), precision, height (2), width (2).
    return {BigEndian16(&window[7]), BigEndian16(&window[5]), true};
}
} // namespace

ImageSizeResult ReadImageFileSize(const std::string& path)
{
    const std::string svg = ".svg";
    if (path.size() >= svg.size() && path.compare(path.size() - svg.size(), svg.size(), svg) == 0)
        return {};
    // A relative path would be read against the host's working directory.
    if (path.empty() || path[0] != '/')
        return {};
    // Opened at the end so that tellg gives the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::int64_t fileSize = static_cast<std::int64_t>(file.tellg());
    file.seekg(0);
    Bytes head{};
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (file.gcount() != static_cast<std::streamsize>(head.size()))
        return {};

    static constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return ReadJpegSize(file, fileSize, head);
    // The offsets used from here on stay within the 24 bytes read; the furthest, the PNG height,
    // takes bytes 20 to 23.
    if (std::memcmp(head.data(), "GIF", 3) == 0)
        return {LittleEndian16(&head[6]), LittleEndian16(&head[8]), true};
    if (std::memcmp(head.data(), kPngSignature, 8) == 0 && std::memcmp(&head[12], "IHDR", 4) == 0)
        return {BigEndian32(&head[16]), BigEndian32(&head[20]), true};
    if (std::memcmp(head.data(), "ZSTR", 4) == 0)
        return {LittleEndian32(&head[12]), LittleEndian32(&head[16]), true};
    return {};
}

bool IsImageFullyTransparent(const juce::Image& image)
{
    if (!image.isValid())
        return true;
    // Without an alpha channel each pixel is opaque.
    if (!image.hasAlphaChannel())
        return false;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

} // namespace Corvane::JuceCorvaneLib
