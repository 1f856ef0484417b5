/*
 * Finds or makes the presets root under the user data folder and fills it from the shipped
 * presets. GetPresetsFolder seeds a missing root with one rename, while InstallFactoryContent adds
 * lacking files one at a time to a root that is already there. When no root can be made, the
 * reason goes into a process-wide record guarded by a mutex, and DescribeMissingPresetsFolder
 * turns it into text for the user. Failures come back as an empty string or false.
 */
#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

namespace Corvane::JuceCorvaneLib
{

namespace
{
namespace fs = std::filesystem;

/** A folder the plug-in cannot use is a lasting state, not an event:
    warned about once per folder and process. */
void WarnOncePerFolder(const std::string& folder, const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> warned;
    {
        // The insert tells whether the folder is new, so test and entry are one step under the
        // lock, and of two threads with the same folder one logs. The lock ends with this block,
        // before the log call.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!warned.insert(folder).second)
            return;
    }
    CLOG(kPresetLog, CLog::kWarning, text);
}

/** The last presets folder that could not be made, with the system's reason. */
struct FolderFailure
{
    std::mutex mutex;
    std::string folder;
    std::string reason;
};

FolderFailure& LastFailure()
{
    static FolderFailure failure;
    return failure;
}

void RecordFailure(const std::string& folder, const std::string& reason)
{
    FolderFailure& failure = LastFailure();
    const std::lock_guard<std::mutex> lock(failure.mutex);
    failure.folder = folder;
    failure.reason = reason;
}

/** Copies one file to a sibling temporary and links it into place: the
    target appears whole or not at all, and an existing file (made meanwhile)
    is never replaced. */
bool PlaceNewFile(const fs::path& source, const fs::path& target, std::string& error)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The temporary sits in the target's own folder because a hard link cannot cross file systems;
    // the random part keeps two installers from sharing one name.
    const fs::path temporary =
        target.parent_path() / ("." + target.filename().string() + ".part-" + stlutils::MakeRandomHexId("%%%%%%%%"));
    if (!ec)
        fs::copy_file(source, temporary, ec);
    if (ec)
    {
        error = ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    // link fails with EEXIST where a rename would replace the target, so a file someone else has
    // put there counts as placed and stays as it is.
    const bool placed = ::link(temporary.c_str(), target.c_str()) == 0 || errno == EEXIST;
    if (!placed)
        error = std::strerror(errno);
    fs::remove(temporary, ec);
    return placed;
}

/** Copies the shipped presets into a fresh folder beside `root` and renames
    it to `root`. Another thread or process that wins the race keeps its copy. */
bool SeedPresetsFolder(const fs::path& root, const fs::path& shipped)
{
    std::error_code ec;
    // Staging shares root's parent so that the rename stays on one file system and shows the root
    // with its whole content at once. GetPresetsFolder makes that parent beforehand.
    const fs::path staging = root.parent_path() / (".preset-" + stlutils::MakeRandomHexId("%%%%%%%%"));
    fs::copy(shipped, staging, fs::copy_options::recursive, ec);
    if (!ec)
        fs::rename(staging, root, ec);
    if (ec)
    {
        fs::remove_all(staging, ec);
        // The rename also fails when another process has already put a filled root there; once the
        // staging copy is gone, that root counts as success.
        return fs::is_directory(root, ec);
    }
    return true;
}
} // namespace

std::string GetPresetsFolder()
{
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    if (userData.empty())
    {
        WarnOncePerFolder("", "No user data folder: the presets are not available, the instrument starts with "
                              "its built-in settings");
        return {};
    }
    const fs::path root = fs::path(userData) / "preset";
    std::error_code ec;
    if (fs::is_directory(root, ec))
        return root.string() + "/";

    fs::create_directories(root.parent_path(), ec);
    std::string shippedFolder;
    bool ready = false;
    if (Resources::GetInstance().FindFile("preset", shippedFolder) && fs::is_directory(shippedFolder + "preset", ec))
        ready = SeedPresetsFolder(root, fs::path(shippedFolder) / "preset");
    // Kept apart from ec, which the is_directory call would overwrite, so the system's reason
    // survives for the message. create_directories gives false for a folder that is already there,
    // hence the second test.
    std::error_code created;
    if (!ready)
        ready = fs::create_directories(root, created) || fs::is_directory(root, ec);
    if (!ready)
    {
        const std::string reason = created ? created.message() : std::string("it is not a folder");
        RecordFailure(root.string(), reason);
        WarnOncePerFolder(root.string(), "Cannot create the presets folder " + root.string() + ": " + reason +
                                             "; the instrument starts with its built-in settings");
        return {};
    }
    return root.string() + "/";
}

std::string DescribeMissingPresetsFolder()
{
    // This call tries to make the folder again, so the record read below is fresh. It must come
    // before the lock: RecordFailure takes the same mutex, which is not recursive.
    if (!GetPresetsFolder().empty())
        return {};
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    if (userData.empty())
        return "There is no user data folder: neither XDG_DATA_HOME nor HOME names an absolute folder";
    const std::string folder = (fs::path(userData) / "preset").string();
    FolderFailure& failure = LastFailure();
    const std::lock_guard<std::mutex> lock(failure.mutex);
    const std::string reason = failure.folder == folder && !failure.reason.empty() ? failure.reason
                                                                                   : std::string("it is not a folder");
    return "The presets folder " + folder + " could not be made: " + reason;
}

bool InstallFactoryContent(const std::string& presetsRoot, const std::string& product)
{
    if (presetsRoot.empty() || product.empty())
        return false;
    const fs::path root(presetsRoot);
    const fs::path featured = root / product / kFeaturedPresetsFile;
    std::error_code ec;
    // A present featured file ends the call at once, so other files deleted since are not brought
    // back.
    if (fs::exists(featured, ec))
        return true;
    std::string shippedFolder;
    if (!Resources::GetInstance().FindFile("preset", shippedFolder) ||
        !fs::is_directory(shippedFolder + "preset", ec))
    {
        CLOG(kPresetLog, CLog::kInfo, "No factory presets shipped");
        return false;
    }
    const fs::path shipped = fs::path(shippedFolder) / "preset";
    const fs::path shippedFeatured = shipped / product / kFeaturedPresetsFile;
    std::string error;
    bool ok = true;
    for (fs::recursive_directory_iterator it(shipped, ec), end; ok && !ec && it != end; it.increment(ec))
    {
        if (!it->is_regular_file(ec) || it->path() == shippedFeatured)
            continue;
        const fs::path target = root / it->path().lexically_relative(shipped);
        if (!fs::exists(target, ec))
            ok = PlaceNewFile(it->path(), target, error);
    }
    if (ec)
    {
        ok = false;
        error = ec.message();
    }
    // The featured file last: until it is there, the next start installs again.
    if (ok && fs::exists(shippedFeatured, ec))
        ok = PlaceNewFile(shippedFeatured, featured, error);
    if (!ok)
    {
        WarnOncePerFolder(presetsRoot, "Cannot install the factory presets into " + presetsRoot + ": " + error +
                                           "; the instrument starts with its built-in settings");
        return false;
    }
    CLOG(kPresetLog, CLog::kNotice, "Factory presets installed into ", presetsRoot);
    // Tests the file rather than ok: when the shipped folder has no featured file for this
    // product, the other files are in place, yet the result is false and a later call walks the
    // folder again.
    return fs::exists(featured, ec);
}

std::string GetDefaultPresetPath(const std::string& name)
{
    // The length 3 makes the NUL part of the set; without it the string would end before the NUL.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    {
        CLOG(kPresetLog, CLog::kError, "unsafe preset path component: ", name);
        return {};
    }
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    if (userData.empty())
    {
        CLOG(kPresetLog, CLog::kError, "No user data folder for the default preset");
        return {};
    }
    // Plain joining, so the user data folder must end in a separator. The name "B" gives
    // "tmp/defaultpresetB.pref" below it.
    return userData + "tmp/defaultpreset" + name + ".pref";
}

} // namespace Corvane::JuceCorvaneLib
