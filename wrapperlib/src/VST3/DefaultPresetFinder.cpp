/*
 * Finds the preset an instrument starts with and reads a preset file into a record. The search
 * takes the user's default first, then a matching entry of the featured list, then the first
 * visible file of a factory folder, and gives an empty string when it finds none. Loading accepts
 * an absolute path or one below the presets root, parses the content and then applies the
 * compatibility updates. The search fails silently, while a failed load is logged and returns
 * false.
 */
#include "wrapperlib/src/VST3/DefaultPresetFinder.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kPresetPlayerType = 60;
/** The largest featured-presets list that is read. */
constexpr std::size_t kMaxFeaturedFileBytes = std::size_t{32} << 20;

bool Exists(const std::filesystem::path& path)
{
    // The error_code overload keeps a file system error from throwing; a path that cannot be
    // checked counts as absent.
    std::error_code ec;
    return std::filesystem::exists(path, ec) && !ec;
}

std::vector<std::string> SplitComponents(const std::string& path)
{
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size())
    {
        // Without a further "/", find gives npos and min turns it into the path's size, which ends
        // the loop after this part. Empty parts are dropped: "A//b" gives "A" and "b", and a
        // leading "/" adds nothing.
        const auto end = std::min(path.find('/', start), path.size());
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

/** The first regular file of the folder, in directory order, whose name does
    not begin with "." (a one-character name is taken as it is). */
std::string FirstVisibleFile(const std::filesystem::path& folder)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) || ec)
        return {};
    // The order of a directory iterator is unspecified, so with several files the choice may
    // differ between file systems. An error while advancing ends the walk with an empty result.
    for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
    {
        const std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (!std::filesystem::is_regular_file(entry->path(), typeError) || typeError)
            continue;
        if (name.size() > 1 && name.front() == '.')
            continue;
        return name;
    }
    return {};
}

bool CanOpen(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}
} // namespace

std::string FindDefaultPresetPath(const std::string& product, const std::string& presetsRoot,
                                  const std::string& featuredFileName, const std::string& bank)
{
    if (product.empty())
        return {};
    // An instrument has one user default preset, whatever the bank.
    const std::string userDefault = JuceCorvaneLib::GetDefaultPresetPath("");
    if (!userDefault.empty() && Exists(userDefault))
        return userDefault;
    // Below the root the caller was given, absolute: never the working folder's.
    if (presetsRoot.empty() || presetsRoot.front() != '/')
        return {};

    std::error_code ec;
    const std::filesystem::path featured =
        std::filesystem::weakly_canonical(presetsRoot + "/" + product + "/" + featuredFileName, ec);
    // A missing list ends the search here, and so does one that cannot be parsed below. The
    // factory folder is tried only after a list was read and no entry matched.
    if (ec || !Exists(featured))
        return {};
    auto document = std::make_unique<XmlDocument>();
    if (!ParseXmlFile(featured.string(), *document, nullptr, kMaxFeaturedFileBytes))
        return {};
    const XmlNode* root = document->Root();
    const bool presetPlayer = product == JuceCorvaneLib::GetInstrumentFullName(kPresetPlayerType, true);
    for (const XmlNode* item = FindXmlChild(root, "item"); item != nullptr; item = NextXmlSibling(item))
    {
        const std::string path = GetRequiredXmlAttribute(item, "path");
        // For this one product the first item wins, whatever product or bank its path names.
        if (presetPlayer)
            return path;
        const std::vector<std::string> components = SplitComponents(path);
        if (components.size() < 2 || components[0] != product)
            continue;
        // Without a bank, product and file are enough: "Synth/a" matches product "Synth". With
        // bank "Soft" the path needs a third part: "Synth/Soft/a" matches, "Synth/Soft" does not.
        if (bank.empty() || (components.size() >= 3 && components[1] == bank))
            return path;
    }

    // Product "Synth" with bank "Soft" gives "Synth/Factory/Soft/" and the file name. The result
    // is relative to the presets root, which LoadDefaultPresetFile puts in front again.
    const std::string bankFolder = bank.empty() ? "Factory" : bank;
    const std::string name = FirstVisibleFile(presetsRoot + "/" + product + "/Factory/" + bankFolder + "/");
    return name.empty() ? std::string() : product + "/Factory/" + bankFolder + "/" + name;
}

bool LoadDefaultPresetFile(const std::string& path, const std::string& presetsRoot,
                           JuceCorvaneLib::PresetData& record)
{
    if (path.empty())
    {
        CLOG("init", CLog::kError, "Load default preset failed - init preset path empty");
        return false;
    }
    // A relative path names a file below the presets root, never one below
    // the working directory of whatever host happens to load us.
    std::string tried = path;
    const bool relative = !std::filesystem::path(path).is_absolute();
    // With a root given, an absolute path is kept only if it opens. Otherwise it is also tried
    // below the root: "/Synth/a" with root "/p" becomes "/p//Synth/a".
    if (!presetsRoot.empty() && (relative || !CanOpen(tried)))
        tried = presetsRoot + "/" + path;
    std::string content;
    // A file that cannot be opened counts as missing, whatever the reason. The later branch
    // handles files that open but are too large or fail while being read.
    const FileReadResult read = CanOpen(tried) ? ReadWholeFile(tried, JuceCorvaneLib::PresetData::kMaxFileBytes, content)
                                               : FileReadResult::kMissing;
    if (read == FileReadResult::kMissing)
    {
        CLOG("init", CLog::kError, "Load preset failed [File not found] ", CLog::Var("initPresetPath", path),
             CLog::Var("path", tried), CLog::Var("presetDBFolder", presetsRoot));
        return false;
    }
    if (read != FileReadResult::kRead)
    {
        CLOG("init", CLog::kError, "Read preset failed : ",
             read == FileReadResult::kTooLarge ? "the file is too large" : "the file cannot be read", " ",
             CLog::Var("initPresetPath", path), CLog::Var("path", tried));
        return false;
    }
    // Exceptions from parsing stop here and become false. Nothing resets the record after a
    // failure, so its content counts only when this function returns true.
    try
    {
        JuceCorvaneLib::PresetArchive::Read(content, record);
    }
    catch (const std::exception& e)
    {
        CLOG("init", CLog::kError, "Read preset failed : ", e.what(), " ", CLog::Var("initPresetPath", path),
             CLog::Var("path", tried));
        return false;
    }
    record.ApplyCompatibilityUpdates();
    return true;
}

} // namespace Corvane::WrapperLib
