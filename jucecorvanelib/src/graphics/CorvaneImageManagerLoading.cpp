// The image manager's loading: image files, strip frames (packed or
// numbered), SVG drawables and header-only sizes, with the load-time counter.

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "jucecorvanelib/src/Utils/TextChecks.h"
#include "jucecorvanelib/src/graphics/ImageFileInfo.h"
#include "jucecorvanelib/src/graphics/ImageStripFile.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"

#include <chrono>
#include <limits>
#include <optional>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "gui";

// A function-local static gives lookups that return a const reference something that outlives the
// call when there is no image to hand out.
const juce::Image& NullImage()
{
    static const juce::Image null;
    return null;
}

/** Microseconds since construction, on a steady clock. */
class Stopwatch
{
public:
    std::int64_t ElapsedMicroseconds() const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - mStart)
            .count();
    }

private:
    // The initializer starts the clock, so declaring a Stopwatch also starts it.
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

bool EndsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}
} // namespace

void CorvaneImageManager::AddLoadTime(std::int64_t microseconds)
{
    // The sum is formed in 64 bits and then capped, so the 32-bit counter sticks at its maximum
    // instead of turning negative: 2147483000 plus 1000 is stored as 2147483647.
    const std::int64_t total = static_cast<std::int64_t>(mLoadTime) + microseconds;
    mLoadTime = static_cast<std::int32_t>(
        std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

// A name ending in ']' asks for one frame of a strip and goes through GetImageFromStrip; other
// names are read as files through JUCE's own image cache. Failures come back as a null image,
// though exceptions other than std::logic_error reach the caller.
juce::Image CorvaneImageManager::LoadImage(const std::string& name)
{
    CLOG(kCategory, CLog::kInfo, "[CorvaneImageManager] Load image from file ", name);
    const std::string path = GetImagePath(name);
    if (path.empty())
        return {};
    const Stopwatch watch;
    if (!EndsWith(name, ']'))
    {
        // An unresolved relative name would be read against the working directory.
        juce::Image image = juce::File::isAbsolutePath(path) ? juce::ImageCache::getFromFile(juce::File(path))
                                                              : juce::Image();
        AddLoadTime(watch.ElapsedMicroseconds());
        return image;
    }
    // The last '[' counts, so earlier brackets stay part of the strip name: "a[1][2]" is frame 2
    // of strip "a[1]".
    const std::size_t open = name.rfind('[');
    if (open == std::string::npos)
    {
        CLOG(kCategory, CLog::kError,
             "[CorvaneImageManager] Cannot load specific image from strip file defined as \"", name,
             "\" : missing [ ");
        return {};
    }
    const auto cannotLoad = [&name] {
        CLOG(kCategory, CLog::kError, "[CorvaneImageManager] Cannot load specific image from strip file defined as ",
             name);
        return juce::Image();
    };
    const std::size_t close = name.find(']', open);
    // For "knob.png[12]" open is 8 and close is 11, so two characters, "12", are parsed.
    const std::optional<int> frame =
        ReadIntegerText(name.substr(open + 1, close == std::string::npos ? close : close - open - 1));
    // Negative numbers must stop here, because the cast to unsigned below would turn -1 into
    // 4294967295.
    if (!frame || *frame < 0)
        return cannotLoad();
    try
    {
        juce::Image image = GetImageFromStrip(name.substr(0, open), static_cast<std::uint32_t>(*frame));
        AddLoadTime(watch.ElapsedMicroseconds());
        return image;
    }
    catch (const std::logic_error&)
    {
        return cannotLoad();
    }
}

// Loads under the expanded name but stores under the name as given, which is the key
// GetCachedImage looks up.
void CorvaneImageManager::ReloadImage(const std::string& name)
{
    if (name.empty())
        return;
    const std::string replaced = ReplacePlaceholders(name);
    try
    {
        juce::Image image = LoadImage(replaced);
        // The map is touched only after the load, so an exception from LoadImage leaves an earlier
        // entry as it was.
        ImageCacheEntry& entry = mImages[name];
        entry.width = image.getWidth();
        entry.height = image.getHeight();
        entry.image = std::move(image);
    }
    catch (const std::exception&)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "image was not found : ", replaced, "(", name, ")");
    }
}

// Looks up only and never loads. An entry may hold a size without pixels, so callers test the
// image for validity.
const juce::Image& CorvaneImageManager::GetCachedImage(const std::string& name)
{
    const auto found = mImages.find(name);
    return found != mImages.end() ? found->second.image : NullImage();
}

// With useCache a known entry answers without touching the file. On failure width and height keep
// the caller's values.
bool CorvaneImageManager::GetImageSize(const std::string& path, int& width, int& height, bool useCache)
{
    if (useCache)
    {
        const auto found = mImages.find(path);
        if (found != mImages.end())
        {
            width = found->second.width;
            height = found->second.height;
            return true;
        }
    }
    const ImageSizeResult size = ReadImageFileSize(GetImagePath(path));
    if (!size.valid)
        return false;
    if (useCache)
    {
        // This may create an entry whose image is still null; it then serves size queries until
        // ReloadImage fills in the pixels.
        ImageCacheEntry& entry = mImages[path];
        entry.width = size.width;
        entry.height = size.height;
    }
    width = size.width;
    height = size.height;
    return true;
}

// Compares file names without their folders, so entries of the same file name in different folders
// all go.
void CorvaneImageManager::ClearCacheForPath(const std::string& path)
{
    const std::string fileName = GetFileNameOfPath(path);
    // The iterator advances through erase's return value, since the erased one can no longer be
    // incremented.
    for (auto it = mImages.begin(); it != mImages.end();)
        it = GetFileNameOfPath(it->first) == fileName ? mImages.erase(it) : std::next(it);
}

// A strip is packed when its own extension says so or when a packed file exists beside the given
// path's name; otherwise its frames are separate numbered files.
bool CorvaneImageManager::UsesPackedStrip(const std::string& path)
{
    return GetExtension(path) == ".zstr" || FindExistingFile(GetStripFilePath(path)).has_value();
}

// Frames are decoded on demand and kept per strip. The returned reference points into that strip's
// frames, so it must not be held across a ReloadImageStrip of the same strip.
const juce::Image& CorvaneImageManager::GetImageFromStrip(const std::string& stripName, std::uint32_t frame)
{
    auto found = mStrips.find(stripName);
    if (found == mStrips.end())
    {
        // This registers the strip and its expanded path without decoding anything.
        ReloadImageStrip(stripName);
        found = mStrips.find(stripName);
        if (found == mStrips.end())
            return NullImage();
    }
    StripEntry& strip = found->second;
    const auto decoded = strip.frames.find(frame);
    if (decoded != strip.frames.end())
        return decoded->second;

    std::string tried;
    juce::Image image;
    if (UsesPackedStrip(strip.path))
    {
        tried = GetStripFilePath(strip.path);
        // Frames are numbered from 1 in names but from 0 inside the packed file, so frame 3 reads
        // index 2.
        image = LoadImageFromStripFile(tried, frame - 1);
    }
    else
    {
        // The number goes before the extension: frame 3 of "knob.png" is "knob3.png".
        tried = RemoveExtension(strip.path) + std::to_string(frame) + GetExtension(strip.path);
        image = LoadImage(tried);
    }
    // A failed frame is not stored, so the next request tries the file again.
    if (!image.isValid())
    {
        CLOG_LOCATED(kCategory, CLog::kError, "image was not found : ", tried, "(", stripName, ")");
        return NullImage();
    }
    return strip.frames.insert_or_assign(frame, std::move(image)).first->second;
}

// Drops the decoded frames and expands the path anew; each frame is loaded again when
// GetImageFromStrip next asks for it.
void CorvaneImageManager::ReloadImageStrip(const std::string& stripName)
{
    try
    {
        StripEntry& strip = mStrips[stripName];
        strip.path = ReplacePlaceholders(stripName);
        strip.frames.clear();
    }
    catch (const std::exception&)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "image was not found : ", ReplacePlaceholders(stripName), "(",
                     stripName, ")");
    }
}

juce::Image CorvaneImageManager::LoadImageFromStripFile(const std::string& path, std::uint32_t index)
{
    CLOG(kCategory, CLog::kInfo, "[CorvaneImageManager] Load image from strip file ", path);
    const std::string resolved = GetImagePath(path);
    if (resolved.empty())
        return {};
    const Stopwatch watch;
    // The index is part of the key, so frames of one file get separate entries in JUCE's image
    // cache.
    const juce::int64 hash = juce::String(resolved + ":" + std::to_string(index)).hashCode64();
    juce::Image image = juce::ImageCache::getFromHashCode(hash);
    if (!image.isValid())
    {
        image = ReadImageStripEntry(resolved, index);
        if (image.isValid())
            juce::ImageCache::addImageToCache(image, hash);
    }
    AddLoadTime(watch.ElapsedMicroseconds());
    return image;
}

// A packed strip has one size in its header and the frame number is ignored; with numbered files
// the size comes from that frame's own file.
bool CorvaneImageManager::GetStripFrameSize(const std::string& stripName, std::uint32_t frame, int& width,
                                            int& height)
{
    const std::string file = UsesPackedStrip(stripName)
                                 ? GetStripFilePath(stripName)
                                 : RemoveExtension(stripName) + std::to_string(frame) + GetExtension(stripName);
    const ImageSizeResult size = ReadImageFileSize(GetImagePath(file));
    if (!size.valid)
        return false;
    width = size.width;
    height = size.height;
    return true;
}

// The manager keeps ownership through mDrawables; callers get a plain pointer that may be null.
juce::Drawable* CorvaneImageManager::GetDrawable(const std::string& name)
{
    const auto found = mDrawables.find(name);
    if (found != mDrawables.end())
        return found->second.get();
    try
    {
        const std::string path = GetImagePath(name);
        if (path.empty())
            return nullptr;
        // juce::File expects an absolute path, so a relative one becomes an empty File and takes
        // the not-found route below.
        const juce::File file = juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
        if (file == juce::File() || !file.existsAsFile())
            throw std::runtime_error("no file " + path);
        std::unique_ptr<juce::Drawable> drawable;
        if (const std::unique_ptr<juce::XmlElement> document = juce::parseXML(file))
            if (document->hasTagName("svg"))
                drawable = juce::Drawable::createFromSVG(*document);
        // A file that is not valid XML or has no "svg" root is stored as null, so later calls
        // return null without parsing again. A missing file throws before this and is looked for
        // again next time.
        auto& stored = mDrawables[name];
        stored = std::move(drawable);
        return stored.get();
    }
    catch (const std::exception&)
    {
        CLOG_LOCATED(kCategory, CLog::kError, "drawable image was not found : ", name);
        return nullptr;
    }
}

} // namespace Corvane::JuceCorvaneLib
