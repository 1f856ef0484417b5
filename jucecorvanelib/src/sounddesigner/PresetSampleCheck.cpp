/*
 * Walks the sample slots of a preset's instrument and brings each stored path in line with the
 * factory tree. A path passes the text and location checks before any file is looked up or copied
 * under it. A sample already in the factory tree is left as it is; otherwise the first folder of
 * its path decides between copying the file in and searching the tree for a file of that name.
 * Problems gather in the returned report, and only a rewritten slot sets the modified flag.
 */
#include "jucecorvanelib/src/sounddesigner/PresetSampleCheck.h"

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/Samples/SampleHelper.h"

#include "basictools/log/CLog.h"

#include <filesystem>
#include <system_error>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
namespace fs = std::filesystem;
constexpr const char* kPresetSampleCheckCategory = "sample";

/** A preset's sample path may only name a file below its tree. */
bool IsSafeSamplePath(const std::string& path)
{
    // Backslashes are refused, so '/' is the one separator the later code has to handle.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    // Compares whole path elements: "a/../b.wav" is refused, while "a..b.wav" passes.
    for (const fs::path& part : fs::u8path(path))
    {
        if (part == ".." || part == ".")
            return false;
    }
    return true;
}

/** The file's resolved place stays inside the resolved tree. */
bool StaysInside(const std::string& tree, const std::string& file)
{
    // Compares resolved paths because a symbolic link can lead out of the tree without any ".." in
    // the text. With the tree /s/F, a file resolving to /s/F/Kit/a.wav gives "Kit/a.wav" and
    // passes; one resolving to /s/G/a.wav gives "../G/a.wav" and fails. A path that cannot be
    // resolved also fails.
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::u8path(tree), error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(fs::u8path(file), error);
    if (error)
        return false;
    const fs::path inside = target.lexically_relative(root);
    return !inside.empty() && *inside.begin() != "..";
}

// Exact, case-sensitive match on the first element of a sample path.
bool IsFactoryFolder(const std::string& first)
{
    return first == "Factory" || first == "Corvane" || first == "VizadoveDizeru";
}

void Store(PresetData& preset, const std::string& param, const ISamplesManager::AudioSample& sample)
{
    preset.stringValues[param] = ISamplesManager::SerializeAudioSample(sample);
}
} // namespace

std::string CheckPresetSamples(PresetData& preset, bool& modified, const SampleFolders& folders)
{
    // Reset before the early returns, so the caller never reads an old value.
    modified = false;
    SampleHelper helper;
    try
    {
        if (!GetSampleHelper(static_cast<int>(preset.id.instrumentType), helper))
            return {};
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetSampleCheckCategory, CLog::kError, "Sample check skipped: ", e.what());
        return {};
    }
    std::error_code error;
    if (folders.factory.empty() || !fs::is_directory(fs::u8path(folders.factory), error))
        return {};

    const std::string& name = preset.id.name;
    std::string report;
    for (const SampleHelper::Slot& slot : helper.samples)
    {
        // Looked up with find, so a slot the preset does not store is skipped and not added to the
        // map.
        const auto stored = preset.stringValues.find(slot.param);
        if (stored == preset.stringValues.end())
            continue;
        ISamplesManager::AudioSample sample = ISamplesManager::DeserializeAudioSample(stored->second);
        const std::string path = sample.GetPath();
        if (path.empty())
            continue;
        // Handled before the path checks: a preview slot is emptied whatever its path holds.
        if (slot.preview == 1)
        {
            CLOG(kPresetSampleCheckCategory, CLog::kWarning, "Preview slot not empty for preset ", name, " : removing ", path,
                 " from slot.");
            ISamplesManager::AudioSample empty;
            empty.status = -1;
            Store(preset, slot.param, empty);
            modified = true;
            continue;
        }
        const std::string factoryFile = folders.factory + path;
        const std::string userFile = folders.user + path;
        // The user tree is checked only if there is one; with an empty folder, userFile would be
        // the bare relative path.
        if (!IsSafeSamplePath(path) || !StaysInside(folders.factory, factoryFile) ||
            (!folders.user.empty() && !StaysInside(folders.user, userFile)))
        {
            report += "Refused sample path for preset " + name + " : " + path + "\n";
            continue;
        }
        if (fs::exists(fs::u8path(factoryFile), error))
            continue;

        // "Kit/a.wav" gives "Kit"; a path without '/' gives the whole file name.
        const std::string first = path.substr(0, path.find('/'));
        const bool userExists = !folders.user.empty() && fs::is_regular_file(fs::u8path(userFile), error);
        // The stored path already names the place in the factory tree, so only the file is copied;
        // the preset and the modified flag stay as they are.
        if (IsFactoryFolder(first))
        {
            if (!userExists)
            {
                report += "Missing Factory Sample : " + userFile + " not existing for preset " + name + "\n";
                continue;
            }
            std::error_code copyError;
            fs::create_directories(fs::u8path(factoryFile).parent_path(), copyError);
            if (!copyError)
                fs::copy_file(fs::u8path(userFile), fs::u8path(factoryFile), copyError);
            if (copyError)
                CLOG(kPresetSampleCheckCategory, CLog::kError, "Error when trying to copy sample : ", userFile, " in ", factoryFile,
                     " \nError: ", copyError.message());
            LogFactorySampleCopy(path, name, helper.samplesFolder, factoryFile);
            continue;
        }

        // Only the file name is searched for, so the sample may lie in a different folder of the
        // factory tree than in the user tree.
        const fs::path wanted = fs::u8path(path).filename();
        fs::recursive_directory_iterator end;
        fs::recursive_directory_iterator start(fs::u8path(folders.factory), error);
        // A tree that cannot be opened becomes an empty range, which ends as "not found" below.
        if (error)
            start = end;
        const auto found = FindFileInTree(start, end, wanted.u8string());
        if (found == end)
        {
            report += "User Sample in preset : " + name + " not found in Factory : " + path + "\n";
            continue;
        }
        // Turns the match back into a path below the tree: with factory "/s/F/", "/s/F/Kit/a.wav"
        // becomes "Kit/a.wav". The generic form has '/' separators, as stored paths do.
        std::string relative = found->path().generic_u8string();
        const std::size_t at = relative.find(folders.factory);
        if (at != std::string::npos)
            relative.erase(at, folders.factory.size());
        // An equal name is not enough when both files can be compared: a different size leaves the
        // slot untouched.
        if (userExists)
        {
            const auto userSize = fs::file_size(fs::u8path(userFile), error);
            const auto factorySize = fs::file_size(fs::u8path(folders.factory + relative), error);
            if (userSize != factorySize)
            {
                report += "Sample " + path + " found but file not corresponding to the one in Factory for preset " +
                          name + "\n";
                continue;
            }
        }
        else
        {
            report += "Fail to find non Factory sample : " + userFile + " for preset " + name + "\n";
        }
        LogUserSampleInFactory(name, path, relative);
        sample.SetPath(relative);
        sample.status = 0;
        Store(preset, slot.param, sample);
        modified = true;
    }
    if (!report.empty())
        CLOG(kPresetSampleCheckCategory, CLog::kError, report);
    return report;
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
