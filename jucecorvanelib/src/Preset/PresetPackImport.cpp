/*
 * Imports a preset pack in two passes: every wanted entry first goes to a staging folder or to the
 * other-content handler, then the presets are parsed and staged under their final layout, and last
 * the carried files are moved to their targets. The order matters, because an image may come
 * before or after its preset in the archive and the preset hook may change the list of carried
 * files. PackReader holds the state of one run. Import turns its exceptions into a result and
 * calls Abandon on failure, so the caller's record list then has its earlier length again.
 */
#include "jucecorvanelib/src/Preset/PresetPackImport.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetPack.h"
#include "ziptool/src/ZipTool.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

void RefuseEntry(const std::string& name)
{
    CLOG(kPresetLog, CLog::kError, "pack entry refused: ", name);
}

/** The folder as an absolute, weakly canonical path without a trailing
    separator; empty for a relative or empty path, which contains nothing. */
fs::path CanonicalRoot(const std::string& folder)
{
    const fs::path path(folder);
    // A relative root would depend on the process's current folder. The empty result makes
    // IsInside answer false for every path.
    if (folder.empty() || !path.is_absolute())
        return {};
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec)
        return {};
    // A trailing separator would leave an empty last component, which no target's component
    // matches, so every file under this root would be refused.
    if (canonical.filename().empty())
        canonical = canonical.parent_path();
    return canonical;
}

/** Whether the path, once "..", "." and symbolic links are resolved, lies
    strictly inside the root. */
bool IsInside(const fs::path& path, const fs::path& root)
{
    if (root.empty())
        return false;
    std::error_code ec;
    // The target usually does not exist yet. weakly_canonical resolves the part that does, links
    // included, and normalises the rest.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    // Compares whole components, not characters: with root "/data/sample",
    // "/data/sample/kit/a.wav" is inside, while "/data/sample2/a.wav" differs at the second name.
    // The root itself leaves no component over and is refused, since a file cannot replace it.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
    return rootEnd == root.end() && pathAt != canonical.end() && !pathAt->empty();
}

// Decides an entry's size limit, whether it goes to disk or memory, and which list takes it.
enum class EntryKind
{
    kPreset,
    kImage,
    kFile,
    kOther
};

/** The kind of every entry, decided from the whole list: "<x>.png" under
    "Presets/" is an image only when the preset "<x>" is in the pack too, so
    a preset whose own name ends in ".png" still imports. */
class EntryPlan
{
public:
    explicit EntryPlan(const std::vector<std::string>& names)
    {
        // First pass: collects every path of exactly four non-empty parts under "Presets", presets
        // and images alike. The second pass can then look up a partner wherever it stands in the
        // archive.
        std::set<std::string> presetLike;
        for (const auto& name : names)
        {
            const std::string path = ToForwardSlashes(name);
            const auto parts = stlutils::Split(path, "/", true);
            if (parts.size() == 4 && parts[0] == PresetPack::kPresetsFolder &&
                std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); }))
                presetLike.insert(path);
        }
        const std::string image = PresetPack::kImageExtension;
        for (const auto& path : presetLike)
        {
            // With "Pad" and "Pad.png" in one bank, the second is the image of the first. With
            // "Pad.png" alone, stripping the extension gives "Pad", which is not in the set, so
            // the entry is a preset.
            const bool isImage = path.size() > image.size() &&
                                 path.compare(path.size() - image.size(), image.size(), image) == 0 &&
                                 presetLike.count(path.substr(0, path.size() - image.size())) != 0;
            mKinds[path] = isImage ? EntryKind::kImage : EntryKind::kPreset;
            if (!isImage)
                ++mPresetCount;
        }
    }

    // Expects forward slashes, as the keys have them. A path under "Presets/" with more or fewer
    // than four parts is not in the map and becomes other content.
    EntryKind KindOf(const std::string& path) const
    {
        const auto it = mKinds.find(path);
        if (it != mKinds.end())
            return it->second;
        const std::string files = std::string(PresetPack::kFilesFolder) + "/";
        return path.size() > files.size() && path.rfind(files, 0) == 0 ? EntryKind::kFile : EntryKind::kOther;
    }

    std::size_t PresetCount() const { return mPresetCount; }

private:
    std::map<std::string, EntryKind> mKinds;
    std::size_t mPresetCount = 0;
};

/** The space left on the file system that holds the folder (or its nearest
    existing parent). */
std::uint64_t FileSystemSpace(const std::string& folder)
{
    std::error_code ec;
    // The folder may not have been created yet, so the walk goes up until something exists. The
    // root is its own parent, which ends the loop; an empty path, a relative one without an
    // existing part, or a failed query gives 0.
    for (fs::path at(folder); !at.empty(); at = at.parent_path())
    {
        if (fs::exists(at, ec))
        {
            const fs::space_info space = fs::space(at, ec);
            return ec ? 0 : space.available;
        }
        if (at == at.parent_path())
            break;
    }
    return 0;
}

/** A pack too large for its limits or for the disk. */
struct PackTooLarge
{
};

/** One import from start to end. Every entry streams to the import's
    staging folder as it is read, so at most one entry (presets and other
    content) is ever held in memory; presets are parsed, hooked and staged
    one at a time afterwards, and carried files are moved into place from
    there. */
class PackReader
{
public:
    // Keeps references to all three arguments, so they must outlive the reader. The length of
    // `records` on entry marks where this import's own records begin.
    PackReader(const std::string& path, std::vector<PresetData>& records, const ImportOptions& options)
        : mPath(path), mRecords(records), mFirstRecord(records.size()), mOptions(options)
    {
    }

    bool Run()
    {
        if (GetPathStatus(mPath) != PathStatus::kFile)
        {
            CLOG(kPresetLog, CLog::kError, "can only import regular files : ", mPath);
            return false;
        }
        const std::vector<zip::EntryInfo> entries = zip::ListEntryInfos(mPath);
        if (entries.size() > PresetPack::kMaxEntries)
        {
            CLOG(kPresetLog, CLog::kError, "Cannot import pack ", mPath, ": ", entries.size(), " entries, at most ",
                 PresetPack::kMaxEntries);
            return false;
        }
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back(entry.name);
        // Needs the complete name list, so the kinds are settled before the first byte of content
        // is read.
        const EntryPlan plan(names);
        // The folders come first: the space check asks about mStaging and mFilesRoot, which
        // PrepareFolders sets.
        if (!PrepareFolders() || !FitsBeforeReading(plan, entries))
            return false;

        // One step for each entry, one more for each preset and one for the end: 5 entries with 2
        // presets make 8.
        mTotal = names.size() + plan.PresetCount() + 1;
        zip::ForEachEntry(mPath, PresetPack::kMaxEntries, PresetPack::kMaxFileBytes + 1,
                          [&](const std::string& name, std::istream& content) {
                              ReadEntry(plan, name, content);
                              Progress();
                          });
        // Starts only when all entries are read, so mImages and mFiles are complete when a preset
        // looks for its image and its hook sees the files.
        for (const auto& preset : mPresets)
        {
            StagePreset(preset);
            Progress();
        }
        // Must run after the hooks, which may change mFiles, and before either removal below, as
        // the files are moved out of the entry folder.
        WriteFiles();
        // With no preset staged no placement follows to clear the folder.
        if (mRecords.size() == mFirstRecord)
            PresetPack::RemoveStagingFolder(mStaging);
        else
            RemoveEntryFolder();
        Progress();
        CLOG(kPresetLog, CLog::kInfo, "Imported ", mRecords.size() - mFirstRecord, " presets from pack ", mPath);
        return true;
    }

    /** Takes back what a failed import staged and appended. */
    void Abandon()
    {
        // Empty when PrepareFolders failed, and then no folder is touched. Names already added to
        // the caller's failed list stay there.
        if (!mStaging.empty())
            PresetPack::RemoveStagingFolder(mStaging);
        mRecords.erase(mRecords.begin() + static_cast<std::ptrdiff_t>(mFirstRecord), mRecords.end());
    }

    void ReportTooLarge() const { CLOG(kPresetLog, CLog::kError, "Pack too large: ", mPath); }

private:
    /** A preset entry waiting on disk, unparsed. */
    struct PendingPreset
    {
        std::string entryName;
        std::string rawPath;
    };

    bool PrepareFolders()
    {
        mFilesRoot = mOptions.filesRoot;
        if (mFilesRoot.empty())
        {
            const std::string userData = Resources::GetInstance().GetUserDataFolder();
            if (!userData.empty())
                mFilesRoot = userData + "sample/";
        }
        // An empty files root becomes an empty canonical root, so without a user data folder only
        // the caller's extra roots can accept a file.
        mAllowedRoots.push_back(CanonicalRoot(mFilesRoot));
        for (const auto& root : mOptions.allowedRoots)
            mAllowedRoots.push_back(CanonicalRoot(root));

        const std::string staging = mOptions.stagingFolder.empty() ? GetImportStagingFolder() : mOptions.stagingFolder;
        // Checked before anything is deleted or created. This also stops the import when
        // GetImportStagingFolder returned "" for lack of a presets folder.
        if (!PresetPack::IsStagingFolder(staging))
        {
            CLOG(kPresetLog, CLog::kError, "Cannot import pack ", mPath, ": no staging folder (", staging, ")");
            return false;
        }
        PresetPack::RemoveStagingFolder(staging); // what an earlier import left
        // Named so that no instrument's folder of staged presets can be it.
        mEntryFolder = (fs::path(staging) / ".pack-entries").string();
        std::error_code ec;
        fs::create_directories(mEntryFolder, ec);
        if (ec)
        {
            CLOG(kPresetLog, CLog::kError, "Cannot create staging folder ", staging, ": ", ec.message());
            return false;
        }
        // Set last, so Abandon acts only on a folder this import has prepared.
        mStaging = staging;
        return true;
    }

    /** What the entries state they unpack to, against the total limit and
        the space of the disks they are written to. */
    bool FitsBeforeReading(const EntryPlan& plan, const std::vector<zip::EntryInfo>& entries) const
    {
        std::uint64_t all = 0;
        std::uint64_t carried = 0;
        for (const auto& entry : entries)
        {
            const std::string path = ToForwardSlashes(entry.name);
            // Skips the same entries ReadEntry skips. The two tests must stay in step, or the sums
            // would count content that is never unpacked, or miss some that is.
            if (entry.isFolder || path.empty() || path.back() == '/' || !zip::IsSafeEntryName(entry.name))
                continue;
            const EntryKind kind = plan.KindOf(path);
            if (kind == EntryKind::kOther && !mOptions.otherContent)
                continue;
            // Carried files count twice, because they are staged first and placed later: 100 MB of
            // presets and 300 MB of files need 400 MB at the staging folder and 300 MB at the
            // files root.
            all += entry.declaredSize;
            if (kind == EntryKind::kFile)
                carried += entry.declaredSize;
        }
        const auto space = [this](const std::string& folder) {
            return mOptions.availableSpace ? mOptions.availableSpace(folder) : FileSystemSpace(folder);
        };
        // Without a files root the built-in measure gives 0, which still lets a pack without
        // carried files through.
        if (all <= PresetPack::kMaxTotalBytes && all <= space(mStaging) && carried <= space(mFilesRoot))
            return true;
        ReportTooLarge();
        return false;
    }

    /** The entry's file name, with the reason when one is given. */
    void Fail(const std::string& entryName, const std::string& reason = {})
    {
        if (mOptions.failedNames != nullptr)
            mOptions.failedNames->push_back(GetFileNameOfPath(entryName) + (reason.empty() ? "" : " (" + reason + ")"));
    }

    void Progress()
    {
        ++mDone;
        // The count is capped at the total, so the callback never sees more steps done than there
        // are.
        if (mOptions.progress)
            mOptions.progress(std::min(mDone, mTotal), mTotal);
    }

    /** Counts the bytes an entry unpacked to; past the total limit the
        import stops, whatever the entries stated. */
    void Count(std::uint64_t bytes)
    {
        mUnpacked += bytes;
        if (mUnpacked > PresetPack::kMaxTotalBytes)
            throw PackTooLarge{};
    }

    // Handles one entry during the first pass. A refused or damaged entry is only left out and the
    // import goes on; an exception from Count or from writing the staged file ends it.
    void ReadEntry(const EntryPlan& plan, const std::string& name, std::istream& content)
    {
        if (!zip::IsSafeEntryName(name))
        {
            RefuseEntry(name);
            return;
        }
        const std::string path = ToForwardSlashes(name);
        if (path.empty() || path.back() == '/')
            return; // a folder, or no name at all
        const EntryKind kind = plan.KindOf(path);
        if (kind == EntryKind::kOther && !mOptions.otherContent)
            return;

        // Presets and images share the smaller limit; carried files and other content get the
        // larger one.
        const bool small = kind == EntryKind::kPreset || kind == EntryKind::kImage;
        const std::uint64_t limit = small ? PresetPack::kMaxPresetBytes : PresetPack::kMaxFileBytes;
        PresetPack::ReadResult read = PresetPack::ReadResult::kRead;
        std::string bytes;
        std::string rawPath;
        std::uint64_t size = 0;
        if (kind == EntryKind::kOther)
        {
            read = PresetPack::ReadEntry(content, limit, bytes);
            size = bytes.size();
        }
        else
        {
            // Staged entries are named by a running number, so names from the pack play no part in
            // the path and two entries cannot meet in one file.
            rawPath = mEntryFolder + "/" + std::to_string(mEntryCount++);
            read = PresetPack::CopyEntryToFile(content, limit, rawPath, size);
        }
        if (read != PresetPack::ReadResult::kRead)
        {
            CLOG(kPresetLog, CLog::kError,
                 read == PresetPack::ReadResult::kTooLarge ? "pack entry too large: " : "pack entry damaged: ", name);
            // Only a lost preset reaches the caller's list. A lost image leaves its preset
            // importable, and a lost file is just logged.
            if (kind == EntryKind::kPreset)
                Fail(path);
            return;
        }
        Count(size);

        switch (kind)
        {
        case EntryKind::kPreset:
            mPresets.push_back({path, rawPath});
            break;
        case EntryKind::kImage:
            // The key is the image's path without ".png", which is exactly the entry name of its
            // preset.
            mImages[path.substr(0, path.size() - std::string(PresetPack::kImageExtension).size())] = rawPath;
            break;
        case EntryKind::kFile:
            // Cuts off "Files/", five letters and the slash: "Files/kit/kick.wav" becomes
            // "kit/kick.wav". The contents stay empty, which tells WriteFiles to use the staged
            // file.
            mFiles.push_back({path.substr(std::string(PresetPack::kFilesFolder).size() + 1), {}, rawPath});
            break;
        case EntryKind::kOther:
            mOptions.otherContent(name, bytes);
            break;
        }
    }

    // Takes one preset from raw entry to staged file. Each refusal lists the preset as failed and
    // returns, so a record joins mRecords only when its file is in the staging folder.
    void StagePreset(const PendingPreset& preset)
    {
        PresetData record;
        try
        {
            PresetArchive::Read(ReadFileToString(preset.rawPath, PresetPack::kMaxPresetBytes), record);
        }
        catch (const std::exception& e)
        {
            CLOG(kPresetLog, CLog::kError, "Cannot read preset ", preset.entryName, " of pack ", mPath, ": ", e.what());
            Fail(preset.entryName);
            return;
        }
        // Runs before the name checks, since the hook may change the identity. It is outside the
        // try above, so an exception from it ends the whole import, while an unreadable archive
        // costs one preset.
        if (mOptions.presetHook)
            mOptions.presetHook(record, mFiles);
        // A save's rules: a name it refuses would be listed now and lost at
        // the next rebuild.
        const int nameCode = ValidateItemName(record.id.name);
        // The bank is checked only when the name passed, so one reason is reported at a time.
        const int bankCode = nameCode == 0 ? ValidateItemName(record.id.pack) : 0;
        if (nameCode != 0 || bankCode != 0)
        {
            const std::string reason = nameCode != 0 ? GetItemNameErrorMessage("preset", nameCode)
                                                     : GetItemNameErrorMessage("bank", bankCode);
            CLOG(kPresetLog, CLog::kError, "Preset ", preset.entryName, " of pack ", mPath, " refused: ", reason);
            Fail(preset.entryName, reason);
            return;
        }

        // Uses the user tree under the staging folder. The set holds full paths, so equal names in
        // different banks do not collide, and the first of two presets that share a path wins.
        const std::string staged = PresetPack::GetPresetPath(mStaging, record.id, false);
        if (staged.empty() || !mStaged.insert(staged).second)
        {
            CLOG(kPresetLog, CLog::kError, "Cannot place preset ", preset.entryName, " of pack ", mPath,
                 staged.empty() ? "" : ": another preset of the pack has its name");
            Fail(preset.entryName);
            return;
        }
        if (!PresetData::WritePresetFile(staged, record))
        {
            Fail(preset.entryName);
            return;
        }
        // Looked up by the name in the pack and placed by the staged path, so the image follows a
        // preset its hook has renamed. A failure here costs the image, not the preset.
        const auto image = mImages.find(preset.entryName);
        if (image != mImages.end() && !PresetPack::PlaceFile(image->second, staged + PresetPack::kImageExtension, true))
            CLOG(kPresetLog, CLog::kError, "Cannot stage the image of preset ", preset.entryName);
        mRecords.push_back(std::move(record));
    }

    void WriteFiles()
    {
        for (auto& file : mFiles)
        {
            const fs::path relative(ToForwardSlashes(file.relativePath));
            // A hook may give an absolute path, which is used as it stands; either form must then
            // lie inside one of the allowed roots.
            const fs::path target = relative.is_absolute() ? relative : fs::path(mFilesRoot) / relative;
            const bool allowed = !file.relativePath.empty() && target.is_absolute() &&
                                 std::any_of(mAllowedRoots.begin(), mAllowedRoots.end(),
                                             [&](const fs::path& root) { return IsInside(target, root); });
            if (!allowed)
            {
                RefuseEntry(file.relativePath);
                continue;
            }
            // A hook's own bytes replace the staged ones.
            const bool written = file.contents.empty() ? PresetPack::PlaceFile(file.stagedPath, target.string(), true)
                                                       : PresetPack::PlaceFile(WriteContents(file), target.string(), true);
            if (!written)
            {
                CLOG(kPresetLog, CLog::kError, "Cannot write carried file ", target.string(), " of pack ", mPath);
                continue;
            }
            // The last member stays empty because the staged file has been moved; the caller gets
            // the final path and any bytes the hook supplied.
            if (mOptions.extraFiles != nullptr)
                mOptions.extraFiles->push_back({target.string(), std::move(file.contents), {}});
        }
    }

    /** The hook's bytes of a file, staged beside its pack bytes. */
    std::string WriteContents(const FileToImport& file)
    {
        // Draws from the same counter as ReadEntry, so it cannot overwrite a pack entry that still
        // waits to be placed. On failure the empty path makes PlaceFile fail, and the caller logs
        // it.
        const std::string path = mEntryFolder + "/" + std::to_string(mEntryCount++);
        return WriteFileAtomically(path, file.contents) ? path : std::string();
    }

    /** The entries no preset, image or file took are not kept. */
    void RemoveEntryFolder()
    {
        std::error_code ec;
        fs::remove_all(mEntryFolder, ec);
    }

    const std::string& mPath;
    std::vector<PresetData>& mRecords;
    // Marks the first record of this import: Run counts from here and Abandon cuts back to here.
    const std::size_t mFirstRecord;
    const ImportOptions& mOptions;

    std::string mFilesRoot;
    std::vector<fs::path> mAllowedRoots;
    std::string mStaging;
    std::string mEntryFolder;
    std::size_t mEntryCount = 0;
    std::uint64_t mUnpacked = 0;
    std::vector<PendingPreset> mPresets;
    std::map<std::string, std::string> mImages; // preset entry name -> staged image
    // Filled by ReadEntry, open to changes by the preset hook, and used up by WriteFiles.
    std::vector<FileToImport> mFiles;
    std::set<std::string> mStaged;
    std::size_t mDone = 0;
    std::size_t mTotal = 0;
};
} // namespace

bool Import(const std::string& path, std::vector<PresetData>& records, const ImportOptions& options)
{
    // Lives outside the try, so the handlers and the clean-up below can still use it after an
    // exception.
    PackReader reader(path, records, options);
    try
    {
        if (reader.Run())
            return true;
    }
    catch (const PackTooLarge&)
    {
        reader.ReportTooLarge();
    }
    catch (const std::exception& e)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot import pack ", path, ": ", e.what());
    }
    catch (...)
    {
        CLOG(kPresetLog, CLog::kError, "Cannot import pack ", path);
    }
    // Reached when Run returned false as well as after each handler, so every failure takes the
    // same way back.
    reader.Abandon();
    return false;
}

bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<std::string>& failedNames,
            const OtherContentHandler& otherContent)
{
    // Options left at their defaults switch their feature off: this form reports failed names and
    // passes on other content, but has no hook, progress or file list.
    ImportOptions options;
    options.failedNames = &failedNames;
    options.otherContent = otherContent;
    return Import(path, records, options);
}

bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<FileToImport>& extraFiles,
            const ImportProgress& progress)
{
    ImportOptions options;
    options.extraFiles = &extraFiles;
    options.progress = progress;
    return Import(path, records, options);
}

bool Import(const std::string& path, std::vector<PresetData>& records, std::vector<PresetDataId>& identities,
            const ImportPresetHook& presetHook)
{
    ImportOptions options;
    options.presetHook = presetHook;
    // On failure Import cuts the list back to this length, so the loop adds no identities then.
    const std::size_t first = records.size();
    const bool imported = Import(path, records, options);
    for (std::size_t i = first; i < records.size(); ++i)
        identities.push_back(records[i].id);
    return imported;
}

std::string GetImportStagingFolder()
{
    // Plain characters: a thread-local string would hold the module loaded
    // until the thread ends.
    static thread_local std::array<char, 17> id{};
    // The array starts as zeros and at most 16 characters are copied, so the last byte still ends
    // the string. Each thread keeps its id: a second import on the same thread uses the same
    // folder and clears it first, so staged presets must be placed before then.
    if (id[0] == '\0')
        stlutils::MakeRandomHexId("%%%%%%%%%%%%%%%%").copy(id.data(), id.size() - 1);
    const std::string root = GetPresetsFolder();
    return root.empty() ? std::string() : root + PresetPack::kStagingPrefix + id.data() + "/";
}

} // namespace Corvane::JuceCorvaneLib
