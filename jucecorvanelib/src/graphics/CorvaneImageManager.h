#pragma once

#include "jucecorvanelib/src/graphics/IImageSource.h"

#include "basictools/path/CaseChecker.h"
#include "basictools/singleton/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvane
{
class Resources;
}

namespace Corvane::JuceCorvaneLib
{

/** Turns the image names of the GUI XML into files and decoded images.

    Names are looked up below the product's resources folder and the search
    folders (never against the working directory); a name starting with "/"
    is absolute. The placeholders "__SIZE__" (the GUI resolution's folder)
    and "__SHARED__" (the maker's shared folder) are replaced first. A name
    ending in "[n]" names frame n (from 1) of a strip: a packed ".zstr" file
    when one exists, else the numbered files "<name>n.<ext>".

    Images are served from three levels: the image cache (per name, as the
    caller wrote it), the decoded strip frames (per strip and frame), and the
    toolkit's image cache (per file, and per strip file and index). SVG
    drawables are kept for the life of the manager. Every load adds its
    duration to a microsecond counter that the GUI build reports.

    No lookup throws for a missing or bad file (false, the null image or
    none); only the path-case check throws, out of FindImageFile.

    One manager per process, created on first use. GUI thread only. */
class CorvaneImageManager : public CaseChecker, public IImageSource
{
public:
    static constexpr const char* kSizePlaceholder = "__SIZE__";
    static constexpr const char* kSharedPlaceholder = "__SHARED__";

    static CorvaneImageManager& GetInstance() { return CSingleton<CorvaneImageManager>::GetInstance(); }
    static bool IsCreated() { return CSingleton<CorvaneImageManager>::IsCreated(); }
    static void DestroyInstance() { CSingleton<CorvaneImageManager>::DestroyInstance(); }

    /** A manager over the process's resource folders. */
    CorvaneImageManager();
    /** A manager over the given resource folders (tests root their own). */
    explicit CorvaneImageManager(Resources& resources);
    ~CorvaneImageManager() override;

    CorvaneImageManager(const CorvaneImageManager&) = delete;
    CorvaneImageManager& operator=(const CorvaneImageManager&) = delete;

    // -- Names and placeholders (CorvaneImageManager.cpp) --------------------

    /** The full path of the file behind a name: placeholders replaced, a
        bracketed suffix cut, then resolved through the resource folders. An
        unresolvable name comes back as it stands then (the finder logs the
        folders it tried). */
    std::string GetImagePath(const std::string& name);
    /** Looks the file up: for a strip, its packed file (".zstr" names) or its
        first numbered file; else the name without its bracketed suffix. On
        success fullName is the folder followed by the name exactly as given
        (placeholders and suffix kept) and the path's case is checked (its
        CException passes to the caller). */
    bool FindImageFile(const std::string& name, std::string& fullName, bool isStrip, bool warnIfMissing);
    /** The packed strip file of a name: the name itself for ".zstr" names,
        else the name without extension (and trailing separators) + ".zstr";
        placeholders replaced. */
    std::string GetStripFilePath(const std::string& name) const;

    /** Sets "__SIZE__"; a new value reloads the cached images and strips
        whose names hold a placeholder. */
    void SetSizePlaceholder(const std::string& value);
    /** Sets "__SHARED__" to the maker's shared folder; reloads nothing. */
    void SetSharedPlaceholder();
    const std::string& GetSizeValue() const { return mSizeValue; }
    const std::string& GetSharedValue() const { return mSharedValue; }

    // -- Images, strips, drawables and sizes (CorvaneImageManagerLoading.cpp)

    /** Loads an image file through the toolkit's image cache, or frame n of
        a strip for a name ending in "[n]"; the null image when it fails. Not
        kept in the image cache. */
    juce::Image LoadImage(const std::string& name);
    /** Loads the name (placeholders replaced) into the image cache, creating
        or replacing its entry; nothing for an empty name. */
    void ReloadImage(const std::string& name);
    /** The cached image of a name; the null image without an entry. */
    const juce::Image& GetCachedImage(const std::string& name) override;
    /** The size of an image file (placeholders replaced, resolved), from the
        image cache's entry when useCache is set; with useCache a read size is
        stored there (created with a null image when absent). */
    bool GetImageSize(const std::string& path, int& width, int& height, bool useCache);
    /** Drops every cached image whose file name is the file name of path. */
    void ClearCacheForPath(const std::string& path);

    /** Frame `frame` (from 1) of a strip, decoded once and kept; a frame that
        cannot be read is logged and tried again on the next call. */
    const juce::Image& GetImageFromStrip(const std::string& stripName, std::uint32_t frame);
    /** Resets the strip's entry: its path follows the placeholders again and
        its decoded frames are dropped. */
    void ReloadImageStrip(const std::string& stripName);
    /** Frame `index` (from 0) of a packed strip file, through the toolkit's
        image cache. */
    juce::Image LoadImageFromStripFile(const std::string& path, std::uint32_t index);
    /** The frame size of a strip: from the packed file's header, else from
        the numbered file of that frame. False when it cannot be read. */
    bool GetStripFrameSize(const std::string& stripName, std::uint32_t frame, int& width, int& height);

    /** The SVG drawable of a name, kept by the manager (a file that is no
        SVG document is remembered as none); none when it cannot be read. */
    juce::Drawable* GetDrawable(const std::string& name);

    // -- Cache control --------------------------------------------------------

    /** Zeroes the load time, empties the image and strip caches and forgets
        the checked paths; drawables and placeholders stay. */
    void Reset() override;
    /** Empties the image and strip caches and lets the toolkit's image cache
        release what nobody else holds (the GUI's teardown). */
    void ClearImageCaches();
    /** Bytes of the decoded images and strip frames the caches hold. */
    std::size_t GetCachedBytes() const;
    /** Bytes of an image's pixels (none for the null image). */
    static std::size_t BytesOf(const juce::Image& image);
    /** Microseconds spent loading images since creation or Reset. */
    std::int32_t GetLoadTime() const { return mLoadTime; }

    // -- IImageSource ---------------------------------------------------------
    bool ResolveImage(const std::string& name, std::string& outKey) override;
    void PreloadImage(const std::string& key) override { ReloadImage(key); }

private:
    struct ImageCacheEntry
    {
        juce::Image image;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };
    struct StripEntry
    {
        std::string path;
        std::map<std::uint32_t, juce::Image> frames;
    };

    std::string ReplacePlaceholders(const std::string& name) const;
    /** The absolute path of a name (placeholders replaced, suffix cut) when
        the file exists, without warning about a miss. */
    std::optional<std::string> FindExistingFile(const std::string& name);
    /** Whether the path names a packed strip: a ".zstr" name, or a packed
        file that exists beside the numbered files. */
    bool UsesPackedStrip(const std::string& path);
    void ReloadPlaceholderImages();
    void AddLoadTime(std::int64_t microseconds);

    Resources& mResources;
    std::int32_t mLoadTime = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::unordered_map<std::string, ImageCacheEntry> mImages;
    std::unordered_map<std::string, StripEntry> mStrips;
    std::string mSizeValue;
    std::string mSharedValue;
    std::map<std::string, std::string> mPlaceholders;
};

} // namespace Corvane::JuceCorvaneLib
