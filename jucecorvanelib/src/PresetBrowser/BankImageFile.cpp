/*
 * Prepares and stores the picture of a bank, and tells which bank names are reserved. The
 * functions share no state, and storing does not crop, so a caller that wants a square picture
 * passes the result of CutCentredSquare.
 */
#include "jucecorvanelib/src/PresetBrowser/BankImageFile.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"

#include "basictools/path/FileTools.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr std::uint32_t kPresetPlayerType = 60;
}

bool IsReservedBankName(const std::string& bank)
{
    return bank == "Factory" || bank == "Vintage Factory" ||
           bank == GetInstrumentTypeName(kPresetPlayerType) + " Factory";
}

juce::Image CutCentredSquare(const juce::Image& image)
{
    if (!image.isValid())
        return {};
    // An image of 300 x 200 gives side 200 at x = 50, y = 0; an odd difference rounds down.
    const int side = std::min(image.getWidth(), image.getHeight());
    if (side <= 0)
        return {};
    // The clipped image shares its pixels with the source; the copy detaches it.
    return image.getClippedImage({(image.getWidth() - side) / 2, (image.getHeight() - side) / 2, side, side})
        .createCopy();
}

bool StoreBankImage(const std::string& path, const juce::Image& image, std::string& error)
{
    if (!image.isValid())
    {
        std::error_code failure;
        // A file that is already absent is no error, so the call still returns true.
        std::filesystem::remove(std::filesystem::u8path(path), failure);
        if (failure)
            error = failure.message();
        return !failure;
    }
    juce::MemoryOutputStream png;
    if (!juce::PNGImageFormat().writeImageToStream(image, png))
    {
        error = "the image could not be encoded as PNG";
        return false;
    }
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path(), failure);
    if (!WriteFileAtomically(path, std::string_view(static_cast<const char*>(png.getData()), png.getDataSize())))
    {
        error = "the file could not be written";
        return false;
    }
    return true;
}

} // namespace Corvane::JuceCorvaneLib
