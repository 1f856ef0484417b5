#pragma once

// Tiny image files for the image manager's tests: PNG bytes of one colour,
// image strip files (whole or damaged), and a resources tree of the test's
// own with an image manager over it.

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** A PNG file of one colour. */
inline std::string PngBytes(juce::Colour colour, int width = 4, int height = 3)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

inline void AppendLittleEndian32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/** A strip file: the header with the frame size, then the frames. Each
    offset entry names the frame of that index in `frames`. */
inline std::string StripBytes(const std::vector<std::string>& frames, std::int32_t width, std::int32_t height,
                              const std::vector<std::size_t>& offsetFrames)
{
    std::string bytes = "ZSTR";
    AppendLittleEndian32(bytes, 0);
    AppendLittleEndian32(bytes, static_cast<std::uint32_t>(offsetFrames.size()));
    AppendLittleEndian32(bytes, static_cast<std::uint32_t>(width));
    AppendLittleEndian32(bytes, static_cast<std::uint32_t>(height));
    std::vector<std::uint32_t> starts;
    std::uint32_t next = static_cast<std::uint32_t>(bytes.size() + 4 * offsetFrames.size());
    for (const std::string& frame : frames)
    {
        starts.push_back(next);
        next += static_cast<std::uint32_t>(frame.size());
    }
    for (std::size_t index : offsetFrames)
        AppendLittleEndian32(bytes, starts.at(index));
    for (const std::string& frame : frames)
        bytes += frame;
    return bytes;
}

/** A strip whose frame i is a PNG of colours[i]. */
inline std::string StripOf(const std::vector<juce::Colour>& colours, std::int32_t width = 4, std::int32_t height = 3)
{
    std::vector<std::string> frames;
    std::vector<std::size_t> order;
    for (const juce::Colour colour : colours)
    {
        order.push_back(frames.size());
        frames.push_back(PngBytes(colour, width, height));
    }
    return StripBytes(frames, width, height, order);
}

/** The colour of an image's first pixel; transparent black for the null image. */
inline juce::Colour FirstPixel(const juce::Image& image)
{
    return image.isValid() ? image.getPixelAt(0, 0) : juce::Colour();
}

/** A resources tree "<tmp>/res/" (below a module "<tmp>/a/b/bin/module.so"),
    an image manager over it, and the log lines of "gui" and "description"
    down to info. */
class ImageTree
{
public:
    ImageTree() : mResources(mFolder / "a/b/bin/module.so", mFolder / "data")
    {
        mResources.SetResourcesFolder(Root());
        CLog::GetInstance().SetCategoryLevel("gui", CLog::kInfo);
        CLog::GetInstance().SetCategoryLevel("description", CLog::kInfo);
    }

    /** "<tmp>/res" without a trailing "/". */
    std::string Root() const { return mFolder / "res"; }
    /** Writes a file below the resources folder; its absolute path. */
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        return mFolder.WriteFile("res/" + relative, bytes);
    }
    const ::Corvane::Test::TempFolder& Folder() const { return mFolder; }
    Resources& GetResources() { return mResources; }
    CorvaneImageManager& Manager() { return mManager; }
    ::Corvane::Test::CapturingLogSink& Log() { return mLog; }

    /** The messages of the lines logged since the last call. */
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> messages = mLog.Messages();
        mLog.Clear();
        return messages;
    }

private:
    ::Corvane::Test::TempFolder mFolder;
    Resources mResources;
    CorvaneImageManager mManager{mResources};
    ::Corvane::Test::CapturingLogSink mLog;
};

} // namespace Corvane::JuceCorvaneLib::Test
