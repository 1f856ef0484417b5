/*
 * Decodes one picture out of a strip file that packs encoded images behind a table of offsets.
 * ReadImageStripEntry checks the magic, reads the image count, looks up the entry's offset, seeks
 * there and lets FindFormat choose the decoder. The failures it detects give a null image; a
 * foreign magic, a failed seek to the image and unrecognised data do so without a log line from
 * here.
 */
#include "jucecorvanelib/src/graphics/ImageStripFile.h"

#include "basictools/log/CLog.h"

#include <array>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "gui";
constexpr std::int64_t kOffsetTableStart = 20;

bool ReadUInt32(juce::InputStream& stream, std::uint32_t& value)
{
    std::array<std::uint8_t, 4> bytes{};
    if (stream.read(bytes.data(), 4) != 4)
        return false;
    // Built byte by byte, so the file's little-endian order is read alike on every host: 14 00 00
    // 00 gives 20.
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

/** The decoder that recognises the data at the stream's position, which
    every probe leaves where it was. */
juce::ImageFileFormat* FindFormat(juce::InputStream& stream, juce::PNGImageFormat& png, juce::JPEGImageFormat& jpeg,
                                  juce::GIFImageFormat& gif)
{
    const std::int64_t start = stream.getPosition();
    for (juce::ImageFileFormat* format : {static_cast<juce::ImageFileFormat*>(&png),
                                          static_cast<juce::ImageFileFormat*>(&jpeg),
                                          static_cast<juce::ImageFileFormat*>(&gif)})
    {
        const bool understood = format->canUnderstand(stream);
        // A probe may consume bytes, so the position is restored before the next probe and before
        // the caller decodes.
        stream.setPosition(start);
        // The pointer refers to one of the caller's decoders, which must outlive its use.
        if (understood)
            return format;
    }
    return nullptr;
}
} // namespace

juce::Image ReadImageStripEntry(const std::string& path, std::uint32_t index)
{
    const auto fail = [&path](const std::string& reason) {
        CLOG(kCategory, CLog::kError, "Failed to read image strip file '", path, "': ", reason);
        return juce::Image();
    };
    // A relative path would be read against the host's working directory.
    if (!juce::File::isAbsolutePath(path))
        return fail("not an absolute path");
    juce::FileInputStream stream{juce::File(path)};
    if (stream.failedToOpen())
        return fail(stream.getStatus().getErrorMessage().toStdString());

    char magic[4] = {};
    if (stream.read(magic, 4) != 4)
        return fail("truncated header");
    if (std::memcmp(magic, "ZSTR", 4) != 0)
        return {};
    std::uint32_t reserved = 0;
    std::uint32_t count = 0;
    if (!ReadUInt32(stream, reserved) || !ReadUInt32(stream, count))
        return fail("truncated header");
    // A count of 0 refuses every index.
    if (index >= count)
    {
        CLOG(kCategory, CLog::kError, "Trying to read bad strip index ", index, " in file '", path, "' containing ",
             count, " images.");
        return {};
    }
    // Each table entry is a 4-byte offset: index 2 is at 20 + 8 = 28. The 64-bit product cannot
    // overflow for any 32-bit index.
    const std::int64_t entry = kOffsetTableStart + 4 * static_cast<std::int64_t>(index);
    if (stream.getPosition() != entry)
        stream.setPosition(entry);
    std::uint32_t offset = 0;
    if (!ReadUInt32(stream, offset))
        return fail("truncated header");

    // The offset counts from the start of the file, not from the table.
    if (!stream.setPosition(offset))
        return {};
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;
    juce::ImageFileFormat* format = FindFormat(stream, png, jpeg, gif);
    return format != nullptr ? format->decodeImage(stream) : juce::Image();
}

} // namespace Corvane::JuceCorvaneLib
