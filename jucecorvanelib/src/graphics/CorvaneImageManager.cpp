// The image manager's names: placeholders, resolution through the resource
// folders, the lookup that widgets store, strip file names and cache control.

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/ConstantExpansion.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

/** The text without a trailing "[...]" suffix. */
std::string CutBracketedSuffix(std::string text)
{
    // Only the last bracket pair goes, whatever it holds: "knob.zstr[3]" becomes "knob.zstr" and
    // "a[1][2]" becomes "a[1]". A closing bracket without an opening one leaves the text alone.
    if (!text.empty() && text.back() == ']')
    {
        const std::size_t open = text.rfind('[');
        if (open != std::string::npos)
            text.erase(open);
    }
    return text;
}
} // namespace

CorvaneImageManager::CorvaneImageManager() : CorvaneImageManager(Resources::GetInstance()) {}

// The resources are held by reference and must outlive the manager.
CorvaneImageManager::CorvaneImageManager(Resources& resources) : mResources(resources) {}

CorvaneImageManager::~CorvaneImageManager() = default;

std::string CorvaneImageManager::ReplacePlaceholders(const std::string& name) const
{
    return stlutils::ReplaceConstantNames(name, mPlaceholders);
}

std::string CorvaneImageManager::GetImagePath(const std::string& name)
{
    const std::string text = ToForwardSlashes(CutBracketedSuffix(ReplacePlaceholders(name)));
    if (text.empty() || IsAbsolutePath(text))
        return text;
    std::string folder;
    // The folder is joined without a separator, so it has to arrive with its own.
    if (mResources.FindFile(text, folder, true))
        return folder + text;
    return text;
}

// Unlike GetImagePath, this has no shortcut for absolute names: they go through the finder too, so
// a returned path is one it has found.
std::optional<std::string> CorvaneImageManager::FindExistingFile(const std::string& name)
{
    const std::string text = ToForwardSlashes(CutBracketedSuffix(ReplacePlaceholders(name)));
    std::string folder;
    if (text.empty() || !mResources.FindFile(text, folder, false))
        return std::nullopt;
    return folder + text;
}

bool CorvaneImageManager::FindImageFile(const std::string& name, std::string& fullName, bool isStrip,
                                        bool warnIfMissing)
{
    const std::string replaced = ReplacePlaceholders(name);
    const auto lookUp = [&](const std::string& file, bool warn) {
        std::string folder;
        if (!mResources.FindFile(file, folder, warn))
            return false;
        // The result keeps the placeholders because it serves as a cache key:
        // ReloadPlaceholderImages recognises affected entries by them. The case check needs the
        // real path, so it uses the replaced text instead.
        fullName = folder + name;
        CheckPath(folder + ToForwardSlashes(file));
        return true;
    };
    const std::string extension = GetExtension(replaced);
    if (isStrip)
    {
        // The packed file is tried first, and silently, since the numbered files may still answer.
        // For those, "knob.png" is looked up as "knob1.png"; failing that, the plain name is tried
        // below.
        if (extension == ".zstr" && lookUp(GetStripFilePath(replaced), false))
            return true;
        if (lookUp(RemoveExtension(replaced) + "1" + extension, warnIfMissing))
            return true;
    }
    return lookUp(CutBracketedSuffix(replaced), warnIfMissing);
}

std::string CorvaneImageManager::GetStripFilePath(const std::string& name) const
{
    if (GetExtension(name) == ".zstr")
        return ReplacePlaceholders(name);
    std::string base = RemoveExtension(name);
    // Separators left at the end are dropped so that a folder-like base names a file beside it:
    // "strips/knob/" gives "strips/knob.zstr".
    while (!base.empty() && (base.back() == '/' || base.back() == '\\'))
        base.pop_back();
    return ReplacePlaceholders(base + ".zstr");
}

void CorvaneImageManager::SetSizePlaceholder(const std::string& value)
{
    // The map must hold the new value before the reload, which resolves names through it. Setting
    // the same value again stops at the comparison and costs no decoding.
    mPlaceholders[kSizePlaceholder] = value;
    if (value == mSizeValue)
        return;
    mSizeValue = value;
    ReloadPlaceholderImages();
}

void CorvaneImageManager::SetSharedPlaceholder()
{
    std::string candidate;
    try
    {
        candidate = mResources.GetSharedFolder();
    }
    catch (const std::runtime_error&)
    {
        // Neither shared folder exists: the resources folder's sibling, unchecked.
        const std::string parent = GetDirectoryOfPath(mResources.GetResourcesFolder());
        if (!parent.empty())
            candidate = parent + "/Shared";
    }
    // Trailing slashes go, but a lone "/" stays. An empty or unchanged result leaves the earlier
    // placeholder in force.
    while (candidate.size() > 1 && candidate.back() == '/')
        candidate.pop_back();
    if (candidate.empty() || candidate == mSharedValue)
        return;
    mSharedValue = candidate;
    mPlaceholders[kSharedPlaceholder] = candidate;
}

void CorvaneImageManager::ReloadPlaceholderImages()
{
    const auto holdsPlaceholder = [](const std::string& name) {
        return name.find(kSizePlaceholder) != std::string::npos || name.find(kSharedPlaceholder) != std::string::npos;
    };
    for (auto& [name, entry] : mImages)
    {
        // Entries without a decoded image are passed over, so this loads only what was loaded
        // before. Assigning in place keeps the keys, and with them the placeholders for the next
        // change.
        if (!entry.image.isValid() || !holdsPlaceholder(name))
            continue;
        entry.image = LoadImage(ReplacePlaceholders(name));
        entry.width = entry.image.getWidth();
        entry.height = entry.image.getHeight();
    }
    for (auto& [name, strip] : mStrips)
    {
        if (!holdsPlaceholder(name))
            continue;
        strip.path = ReplacePlaceholders(name);
        // Strip frames are not decoded here, only dropped; they are read again when next asked
        // for.
        strip.frames.clear();
    }
    // Comes last, because the toolkit's cache can release the old images only once the entries
    // above have let go of them.
    juce::ImageCache::releaseUnusedImages();
}

void CorvaneImageManager::Reset()
{
    // The toolkit's image cache is not touched here, so a later load may still be served from it;
    // ClearImageCaches also releases its unused images.
    mLoadTime = 0;
    mImages.clear();
    mStrips.clear();
    CaseChecker::Reset();
}

std::size_t CorvaneImageManager::BytesOf(const juce::Image& image)
{
    if (!image.isValid())
        return 0;
    // Formats other than RGB and ARGB count one byte per pixel, and row padding is left out: 100
    // by 50 in ARGB gives 20000. The sides are widened before multiplying so that large images do
    // not overflow int.
    const std::size_t pixel = image.getFormat() == juce::Image::RGB ? 3 : image.getFormat() == juce::Image::ARGB ? 4 : 1;
    return static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight()) * pixel;
}

std::size_t CorvaneImageManager::GetCachedBytes() const
{
    std::size_t bytes = 0;
    // Images are counted per entry, so pixels shared by two names count twice.
    for (const auto& entry : mImages)
        bytes += BytesOf(entry.second.image);
    for (const auto& strip : mStrips)
        for (const auto& frame : strip.second.frames)
            bytes += BytesOf(frame.second);
    return bytes;
}

void CorvaneImageManager::ClearImageCaches()
{
    mImages.clear();
    mStrips.clear();
    juce::ImageCache::releaseUnusedImages();
}

bool CorvaneImageManager::ResolveImage(const std::string& name, std::string& outKey)
{
    // The key keeps a "[n]" suffix although the lookup cuts it, so PreloadImage can still tell
    // which frame is wanted.
    return FindImageFile(name, outKey, false, true);
}

} // namespace Corvane::JuceCorvaneLib
