// SamplesManager: the samples of presets that leave the machine (pack
// export, hardware devices) or arrive with an imported pack.

#include "wrapperlib/src/actions/SamplesManager.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "jucecorvanelib/src/Preset/FileToExport.h"
#include "jucecorvanelib/src/Preset/FileToImport.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/VST3/ShellManagers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Corvane::WrapperLib
{

namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::FileToExport;
using JuceCorvaneLib::FileToImport;
using JuceCorvaneLib::ISamplesManager;
using JuceCorvaneLib::PresetData;
using AudioSample = ISamplesManager::AudioSample;

constexpr const char* kCategory = "preset";

/** The sample a preset holds under the name; none when it has no value or
    the value reads as an empty path. */
std::optional<AudioSample> ReadSample(const PresetData& preset, const std::string& name)
{
    const auto it = preset.stringValues.find(name);
    if (it == preset.stringValues.end())
        return std::nullopt;
    AudioSample sample = ISamplesManager::DeserializeAudioSample(it->second);
    if (sample.GetPath().empty())
        return std::nullopt;
    return sample;
}

/** The sample with a new path and status 0 becomes the preset's value. */
void RewriteSample(PresetData& preset, const std::string& name, AudioSample sample, const fs::path& path)
{
    sample.SetPath(ToGenericUtf8(path));
    sample.status = 0;
    preset.SetStringValue(name, ISamplesManager::SerializeAudioSample(sample));
}

/** A sample's path: files written on Windows separate folders with "\". */
fs::path SamplePathOf(const AudioSample& sample)
{
    return ToSamplePath(ToForwardSlashes(sample.GetPath()));
}

/** The text when it is one plain path element, else "" (left out). Pack
    names and export subfolders come from presets and product files and
    must not lead anywhere else. */
fs::path PlainComponent(const std::string& text)
{
    if (text.empty() || text == "." || text == ".." || text.find_first_of("/\\") != std::string::npos)
        return {};
    return ToSamplePath(text);
}

const std::string& ItemOrEmpty(const std::vector<std::string>& items, std::size_t index)
{
    static const std::string kNone;
    return index < items.size() ? items[index] : kNone;
}

/** "User" (or "Factory") / export subfolder / pack name / the file name. */
fs::path PlacedPath(const char* bank, const std::string& subfolder, const std::string& pack, const fs::path& file)
{
    fs::path path(bank);
    for (const fs::path& part : {PlainComponent(subfolder), PlainComponent(pack)})
        if (!part.empty())
            path /= part;
    return path / file.filename();
}

bool IsAcceptedSampleFile(const fs::path& path, const std::vector<std::string>& extensions)
{
    return IsRegularFile(path) &&
           std::find(extensions.begin(), extensions.end(), LowerCaseExtension(path)) != extensions.end();
}

/** The sample of a preset that leaves the machine: none when the preset
    has none or its extension is ignored. */
std::optional<AudioSample> OutgoingSample(const PresetData& preset, const std::string& name,
                                          const SampleExportSettings& settings)
{
    std::optional<AudioSample> sample = ReadSample(preset, name);
    if (sample && SamplesManager::FindIgnoredExtension(settings.ignoredExtensions, SamplePathOf(*sample).extension()) !=
                      settings.ignoredExtensions.end())
        return std::nullopt;
    return sample;
}

/** Where an outgoing sample is read from (file, folder it was found in):
    an absolute one where it lies, a relative one from the first folder
    holding it, from inside that folder. Anything but a sample file is
    logged and gives none: presets come from anywhere, and what they name
    must not take other files along. */
std::optional<std::pair<fs::path, fs::path>> SourceOf(const AudioSample& sample, const std::vector<fs::path>& folders,
                                                      const std::vector<std::string>& extensions)
{
    const fs::path t = SamplePathOf(sample);
    if (IsAbsolutePath(t))
    {
        if (IsAcceptedSampleFile(t, extensions))
            return std::make_pair(t, fs::path());
    }
    else
    {
        for (const fs::path& folder : folders)
        {
            if (folder.empty())
                continue;
            const fs::path source = folder / t;
            if (IsInsideFolder(source, folder) && IsAcceptedSampleFile(source, extensions))
                return std::make_pair(source, folder);
        }
    }
    CLOG(kCategory, CLog::kError, "[SamplesManager] sample not exported: ", sample.GetPath());
    return std::nullopt;
}

bool IsFirstElement(const fs::path& path, const char* name)
{
    return !path.empty() && !IsAbsolutePath(path) && *path.begin() == name;
}

/** A relative path that stays below its folder once normalised. */
bool IsContainedRelative(const fs::path& normal)
{
    return !normal.empty() && !IsAbsolutePath(normal) && !normal.has_root_name() && *normal.begin() != "..";
}

/** The file holds the carried bytes: those in memory, or else those waiting
    in the import's staging folder. */
bool HasContents(const fs::path& path, const FileToImport& file)
{
    if (file.contents.empty() && !file.stagedPath.empty())
        return FilesHaveSameContents(path.u8string(), file.stagedPath);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size == file.contents.size() &&
           ReadFileToString(path.u8string(), file.contents.size()) == file.contents;
}

/** Sample files by extension: one of these already in place is used as it is. */
bool IsSampleExtension(const fs::path& path)
{
    static const std::array<const char*, 4> kExtensions = {".wav", ".cora", ".corx", ".sfz"};
    const std::string extension = path.extension().u8string();
    return std::any_of(kExtensions.begin(), kExtensions.end(), [&](const char* e) { return extension == e; });
}

std::string NormalText(const std::string& path)
{
    return ToGenericUtf8(LexicallyNormal(ToSamplePath(ToForwardSlashes(path))));
}
} // namespace

fs::path SamplesManager::MakeNumberedPath(const fs::path& path, int number)
{
    fs::path numbered = path;
    numbered.replace_filename(path.stem().u8string() + "_" + std::to_string(number) + path.extension().u8string());
    return numbered;
}

std::vector<std::string>::const_iterator SamplesManager::FindIgnoredExtension(const std::vector<std::string>& items,
                                                                              const fs::path& extension)
{
    return std::find_if(items.begin(), items.end(),
                        [&](const std::string& item) { return ToSamplePath(item) == extension; });
}

void SamplesManager::CollectSamplesForExport(PresetData& preset, std::vector<FileToExport>& files,
                                             const SampleExportSettings& settings)
{
    const std::vector<fs::path> folders = {ToSamplePath(settings.factoryFolder), ToSamplePath(settings.userFolder)};
    for (std::size_t i = 0; i < settings.sampleParams.size(); ++i)
    {
        const std::string& name = settings.sampleParams[i];
        const std::optional<AudioSample> sample = OutgoingSample(preset, name, settings);
        if (!sample)
            continue;
        const fs::path t = SamplePathOf(*sample);
        const std::string text = ToGenericUtf8(t);
        if (!IsAbsolutePath(t) &&
            std::any_of(settings.ignoredFolders.begin(), settings.ignoredFolders.end(), [&](const std::string& folder) {
                return !folder.empty() && text.find(folder) != std::string::npos;
            }))
            continue;
        const auto source = SourceOf(*sample, folders, settings.extensions);
        if (!source)
            continue;

        const fs::path destination =
            IsFirstElement(t, "Factory")
                ? t
                : PlacedPath("User", ItemOrEmpty(settings.exportSubfolders, i), preset.id.pack, t);
        RewriteSample(preset, name, *sample, destination);
        files.push_back({source->first.u8string(), ToGenericUtf8(destination), source->second.u8string()});
    }
}

void SamplesManager::PlaceImportedSamples(PresetData& preset, std::vector<FileToImport>& files,
                                          const SampleExportSettings& settings)
{
    if (settings.userFolder.empty())
        return; // nowhere to put them
    const fs::path root = ToSamplePath(settings.userFolder);
    for (std::size_t i = 0; i < settings.sampleParams.size(); ++i)
    {
        const std::string& name = settings.sampleParams[i];
        const std::optional<AudioSample> sample = ReadSample(preset, name);
        if (!sample)
            continue;
        const std::string wanted = NormalText(sample->GetPath());
        const auto carried = std::find_if(files.begin(), files.end(), [&](const FileToImport& file) {
            return NormalText(file.relativePath) == wanted;
        });
        if (carried == files.end())
            continue;
        const auto refuse = [&](const std::string& path) {
            CLOG(kCategory, CLog::kError, "[SamplesManager] refused imported sample ", path);
            files.erase(carried);
        };
        // Written only where it stays inside the user folder.
        const auto place = [&](const fs::path& target) {
            if (IsInsideFolder(target, root))
                carried->relativePath = target.u8string();
            else
                refuse(carried->relativePath);
        };
        fs::path relative = ToSamplePath(wanted);
        if (!IsContainedRelative(relative))
        {
            refuse(carried->relativePath);
            continue;
        }

        fs::path target = root / relative;
        if (!PathExists(target))
        {
            if (IsFirstElement(relative, "Factory"))
            {
                place(target);
                continue;
            }
            const fs::path moved = PlacedPath(preset.id.factory ? "Factory" : "User",
                                              ItemOrEmpty(settings.exportSubfolders, i), preset.id.pack, relative);
            if (moved == relative)
            {
                place(target);
                continue;
            }
            target = root / moved;
            RewriteSample(preset, name, *sample, moved);
            if (!PathExists(target))
            {
                place(target);
                continue;
            }
            relative = moved;
        }

        // Something is in the way: use it when it is the same file or a sample.
        if (IsRegularFile(target) && (HasContents(target, *carried) || IsSampleExtension(target)))
        {
            files.erase(carried);
            continue;
        }
        int number = 1;
        bool reused = false;
        for (;; ++number)
        {
            const fs::path numbered = MakeNumberedPath(target, number);
            if (!PathExists(numbered))
                break;
            if (IsRegularFile(numbered) && HasContents(numbered, *carried))
            {
                reused = true;
                break;
            }
        }
        const fs::path numbered = MakeNumberedPath(relative, number);
        RewriteSample(preset, name, *sample, numbered);
        if (reused)
            files.erase(carried);
        else
            place(root / numbered);
    }
}

void SamplesManager::CollectSamplesForHardware(PresetData& preset, std::vector<FileToExport>& files,
                                               const SampleExportSettings& settings)
{
    const fs::path base = fs::canonical(ToSamplePath(settings.factoryFolder));
    const std::vector<fs::path> folders = {base, ToSamplePath(settings.userFolder)};
    for (const std::string& name : settings.sampleParams)
    {
        const std::optional<AudioSample> sample = OutgoingSample(preset, name, settings);
        if (!sample)
            continue;
        const auto source = SourceOf(*sample, folders, settings.extensions);
        if (!source)
            continue;
        fs::path destination = SamplePathOf(*sample);
        if (IsAbsolutePath(destination))
        {
            destination = PlacedPath("User", {}, preset.id.pack, destination);
            RewriteSample(preset, name, *sample, destination);
        }
        FileToExport file{source->first.u8string(), ToGenericUtf8(destination),
                          (source->second.empty() ? base : source->second).u8string()};
        const bool listed = std::any_of(files.begin(), files.end(), [&](const FileToExport& other) {
            return other.sourcePath == file.sourcePath && other.destinationPath == file.destinationPath &&
                   other.baseFolder == file.baseFolder;
        });
        if (!listed)
            files.push_back(std::move(file));
    }
}

void SamplesManager::SendToHardware(IOutputHWManager* hardware, PresetData& preset, std::vector<FileToExport>& targets,
                                    const SampleExportSettings& settings, const std::string& text, bool flag)
{
    CollectSamplesForHardware(preset, targets, settings);
    if (hardware != nullptr)
        hardware->SendPresetWithSamples(preset, targets, text, flag);
}

} // namespace Corvane::WrapperLib
