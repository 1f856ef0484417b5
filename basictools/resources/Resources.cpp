/*
 * Builds lists of absolute candidate folders from the module's path, the shared data root and the
 * folders set at run time, and answers lookups with the first candidate that exists on disk. The
 * constructor fixes the module's path, folder and base name, which are read without a lock; the
 * roots and folder lists can change and are guarded by a mutex that is not recursive. Lookups
 * therefore copy what they need under the lock and test the disk after releasing it. A new shared
 * data root marks the built-in search list stale, and the next request for the search folders
 * rebuilds it.
 */
#include "basictools/resources/Resources.h"

#include "basictools/log/CLog.h"
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/KnownFolders.h"
#include "basictools/resources/ModulePaths.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>
#include <stdexcept>

#ifndef TRELLION_SHARED_DATA_ROOT
#define TRELLION_SHARED_DATA_ROOT ""
#endif
#ifndef TRELLION_SYSTEM_LIBRARY_DIR
#define TRELLION_SYSTEM_LIBRARY_DIR "/usr/lib/x86_64-linux-gnu"
#endif
#ifndef TRELLION_LIBRARY_ARCH_FOLDER
#define TRELLION_LIBRARY_ARCH_FOLDER "x86_64-linux"
#endif

namespace Corvane
{

namespace
{
namespace fs = std::filesystem;

constexpr const char* kCategory = "description";

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

/** Lexically normal, with exactly one trailing "/". */
std::string AsFolder(const std::string& folder)
{
    // Normalising is textual, so "/p/res/../Shared" becomes "/p/Shared/" even if a folder on the
    // way does not exist or is a link. An empty text would become "/", so an unset path has to be
    // filtered out before the call.
    std::string text = fs::path(folder).lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

bool Exists(const std::string& path)
{
    return IsAbsolute(path) && GetPathStatus(path) != PathStatus::kMissing;
}

bool IsFolder(const std::string& path)
{
    return IsAbsolute(path) && GetPathStatus(path) == PathStatus::kFolder;
}

/** "lib<base>.so" when present in the folder, else the highest
    "lib<base>.so.<n>[.<n>...]", else "". */
std::string LibraryFileIn(const std::string& folder, const std::string& baseName)
{
    if (!IsFolder(folder))
        return "";
    const std::string plain = "lib" + baseName + ".so";
    if (Exists(folder + plain))
        return plain;
    const std::string prefix = plain + ".";
    std::vector<FolderEntry> entries;
    try
    {
        entries = ListFolderEntries(folder);
    }
    catch (const std::exception&)
    {
        // A folder that cannot be listed counts as one without the library, so the search goes on
        // to the next folder.
        return "";
    }
    std::string best;
    for (const FolderEntry& entry : entries)
    {
        const std::string& name = entry.name;
        // The dot in the prefix and the digits-and-dots test keep out neighbours: for "foo",
        // "libfoo.so.1.2" passes while "libfoo.so.1.bak" and "libfoo.so." are skipped.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.find_first_not_of("0123456789.", prefix.size()) != std::string::npos)
            continue;
        if (best.empty() || NaturalLess(best, name))
            best = name;
    }
    return best;
}

/** The build's root, else the first existing candidate beside the module;
    `tried` names what was looked at, for the log. */
std::string DefaultSharedDataRoot(const std::string& moduleFolder, std::string& tried)
{
    if (TRELLION_SHARED_DATA_ROOT[0] != '\0')
    {
        tried = TRELLION_SHARED_DATA_ROOT;
        return TRELLION_SHARED_DATA_ROOT;
    }
    if (moduleFolder.empty())
        return "";
    std::vector<std::string> candidates;
    for (const char* candidate : {"/../Resources", "/resources"})
    {
        candidates.push_back(fs::path(moduleFolder + candidate).lexically_normal().string());
        if (IsFolder(candidates.back()))
            return candidates.back();
    }
    tried = stlutils::join(", ", candidates);
    return "";
}

std::string WithoutTrailingSeparators(std::string folder)
{
    // The size test keeps "/" itself from shrinking to "".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

Resources::Resources() : Resources(GetCurrentBinaryPath()) {}

// The initialisers rely on the declaration order of the members: mModulePath takes over the
// argument first, and the folder and base name are derived from the member, because the argument
// is moved from by then.
Resources::Resources(std::string modulePath, std::optional<std::string> sharedDataRoot)
    : mModulePath(std::move(modulePath)),
      mModuleFolder(IsAbsolute(mModulePath) ? GetDirectoryOfPath(mModulePath) : std::string()),
      mModuleBaseName(Corvane::GetModuleBaseName(mModulePath))
{
    std::string tried;
    // A given root, even "", replaces the default search altogether. A root that is no folder is
    // kept too; the test below only chooses the log line.
    mSharedDataRoot = WithoutTrailingSeparators(sharedDataRoot ? *sharedDataRoot
                                                               : DefaultSharedDataRoot(mModuleFolder, tried));
    if (sharedDataRoot)
        tried = mSharedDataRoot;
    if (IsFolder(mSharedDataRoot))
        CLOG(kCategory, CLog::kInfo, "[CONF] ProgramData Path : ", mSharedDataRoot);
    else
        CLOG(kCategory, CLog::kInfo, "[CONF] ProgramData not found - Path : ", tried);
}

std::string Resources::GetSharedDataRoot() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSharedDataRoot;
}

void Resources::SetSharedDataRoot(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSharedDataRoot = WithoutTrailingSeparators(folder);
    // Makes the next EnsureInitialised rebuild the folders that depend on the root; those from
    // AddNewResourcesPath are kept apart and survive.
    mInitialised = false;
}

std::string Resources::GetMakerFolder() const
{
    const std::string root = GetSharedDataRoot();
    // Without this test an empty root would give "/Corvane/", a real absolute path.
    return IsAbsolute(root) ? AsFolder(root + "/Corvane") : std::string();
}

// Reads mSharedDataRoot without locking, so the caller must hold mMutex, as EnsureInitialised
// does; calling GetSharedDataRoot here would lock the same mutex twice. For the module
// "/w/build/bin/x.so" the module folder is "/w/build/bin", the parent "/w/build" and the working
// copy "/w", so "/w/data/" is among the results. Existence is not tested here; FindFile does that
// at each lookup.
std::vector<std::string> Resources::BuiltInSearchFolders() const
{
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (IsAbsolute(folder))
            folders.push_back(AsFolder(folder));
    };
    if (IsAbsolute(mModuleFolder))
    {
        const std::string& module = mModuleFolder;
        const std::string parent = GetDirectoryOfPath(module);
        const std::string workingCopy = GetDirectoryOfPath(parent);
        add(module);
        add(module + "/resources");
        // A module close to the top has no parent here: for "/a/x.so" it is "", and without the
        // test "/resources/" would be searched.
        if (IsAbsolute(parent))
        {
            add(parent + "/Resources");
            add(parent + "/resources");
            add(parent);
        }
        if (IsAbsolute(workingCopy))
        {
            add(workingCopy + "/data");
            add(workingCopy + "/resources");
        }
    }
    if (IsAbsolute(mSharedDataRoot) && !mModuleBaseName.empty())
    {
        const std::string product = mSharedDataRoot + "/Corvane/" + mModuleBaseName;
        add(product);
        add(product + "/resources");
    }
    return folders;
}

void Resources::EnsureInitialised()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mInitialised)
        return;
    mBuiltInFolders = BuiltInSearchFolders();
    mInitialised = true;
}

std::vector<std::string> Resources::GetSearchFolders()
{
    // Must come before the lock below: it takes the same mutex, which is not recursive.
    EnsureInitialised();
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> folders = mBuiltInFolders;
    folders.insert(folders.end(), mAddedFolders.begin(), mAddedFolders.end());
    return folders;
}

void Resources::AddNewResourcesPath(const std::string& folder)
{
    CLOG(kCategory, CLog::kInfo, "AddNewResourcesPath : ", folder);
    if (folder.empty())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    mAddedFolders.push_back(folder.back() == '/' ? folder : folder + '/');
}

void Resources::SetResourcesFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mResourcesFolder = folder;
    // An empty folder stays "" and so means unset again; a bare "/" would point lookups at the top
    // of the file system.
    if (!mResourcesFolder.empty() && mResourcesFolder.back() != '/')
        mResourcesFolder += '/';
}

std::string Resources::GetResourcesFolder() const
{
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        folder = mResourcesFolder;
    }
    if (folder.empty())
        CLOG(kCategory, CLog::kError, "Resources Folder not yet defined");
    return folder;
}

bool Resources::FindFile(const std::string& name, std::string& outFolder, bool warn)
{
    const std::vector<std::string> folders = GetSearchFolders();
    std::string resources;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resources = mResourcesFolder;
    }
    return FindFile(name, outFolder, warn, resources, folders);
}

bool Resources::FindFile(const std::string& name, std::string& outFolder, bool warn,
                         const std::string& resourcesFolder, const std::vector<std::string>& searchFolders)
{
    const int missLevel = warn ? CLog::kWarning : CLog::kInfo;
    if (IsAbsolute(name))
    {
        // With outFolder empty, outFolder + name is the full path for absolute and relative names
        // alike.
        outFolder.clear();
        if (Exists(name))
            return true;
        CLOG(kCategory, missLevel, "[CONF] File not found: ", name);
        return false;
    }
    // An empty name would otherwise match the first existing folder itself.
    if (name.empty())
    {
        CLOG(kCategory, missLevel, "[CONF] File not found: ", name);
        return false;
    }

    const std::string relative = ToForwardSlashes(name);

    std::vector<std::string> tried;
    const auto tryFolder = [&](const std::string& folder) {
        // A relative folder would be read against the working directory.
        if (!IsAbsolute(folder))
            return false;
        const std::string base = folder.back() == '/' ? folder : folder + '/';
        const std::string path = base + relative;
        if (!Exists(path))
        {
            tried.push_back(path);
            return false;
        }
        outFolder = base;
        CLOG(kCategory, CLog::kInfo, "[CONF] File found on ", path);
        return true;
    };

    if (tryFolder(resourcesFolder))
        return true;
    for (const std::string& folder : searchFolders)
        if (tryFolder(folder))
            return true;
    CLOG(kCategory, missLevel, "[CONF] File not found on ", tried.empty() ? relative : stlutils::join("\n", tried));
    return false;
}

// Lists the places in order of preference, untested and possibly repeated. It takes mMutex itself,
// so no caller may hold it. The resources folder ends with "/", so "../Shared" is appended
// directly: "/p/a/res/" gives "/p/a/Shared/" first and "/p/Shared/" later. The working copy's
// "data/Shared" stands in only while no absolute resources folder is set.
std::vector<std::string> Resources::SharedCandidates() const
{
    std::string resources;
    std::string root;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resources = mResourcesFolder;
        root = mSharedDataRoot;
    }
    const std::string parent = GetDirectoryOfPath(mModuleFolder);
    const std::string workingCopy = GetDirectoryOfPath(parent);

    std::vector<std::string> candidates;
    const auto add = [&candidates](const std::string& folder) {
        if (IsAbsolute(folder))
            candidates.push_back(AsFolder(folder));
    };
    if (IsAbsolute(resources))
        add(resources + "../Shared");
    else if (IsAbsolute(workingCopy))
        add(workingCopy + "/data/Shared");
    if (IsAbsolute(workingCopy))
    {
        add(workingCopy + "/Shared");
        add(workingCopy + "/../../Shared");
    }
    if (IsAbsolute(resources))
        add(resources + "../../Shared");
    if (IsAbsolute(root))
        add(root + "/Corvane/Shared");
    return candidates;
}

std::string Resources::GetSharedFolder() const
{
    std::string resources;
    std::string root;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        resources = mResourcesFolder;
        root = mSharedDataRoot;
    }
    // An unset folder must become "" rather than go through AsFolder: an empty root would give the
    // absolute "/Corvane/Shared/". Only two of the places in SharedCandidates are tested here.
    for (const std::string& candidate :
         {IsAbsolute(resources) ? AsFolder(resources + "../Shared") : std::string(),
          IsAbsolute(root) ? AsFolder(root + "/Corvane/Shared") : std::string()})
        if (IsFolder(candidate))
            return candidate;
    throw std::runtime_error("ERROR : unable to find Shared folder");
}

std::string Resources::FindFolder(const std::string& baseName) const
{
    std::vector<std::string> folders;
    for (const std::string& shared : SharedCandidates())
        folders.push_back(shared + TRELLION_LIBRARY_ARCH_FOLDER "/");
    folders.push_back(AsFolder(TRELLION_SYSTEM_LIBRARY_DIR));
    // The first folder with a fitting file wins, even if a later one holds a higher version. The
    // system folder comes last, so a copy in a "Shared" folder takes precedence.
    for (const std::string& folder : folders)
        if (!LibraryFileIn(folder, baseName).empty())
            return folder;
    throw std::runtime_error("ERROR : unable to find " + baseName + " folder");
}

std::string Resources::GetDyLibFullPath(const std::string& baseName) const
{
    const std::string folder = FindFolder(baseName);
    return folder + LibraryFileIn(folder, baseName);
}

std::string Resources::GetUserDataRoot()
{
    const std::string base = GetUserBaseFolder("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? std::string() : base + "/Corvane/";
}

std::string Resources::GetUserDataFolder() const
{
    const std::string root = GetUserDataRoot();
    // An empty part gives "" for the whole path: joining anyway would put the files of a module
    // without a name directly in the maker's folder. The root "/h/.local/share/Corvane/" and the
    // base name "Trellion 3" give "/h/.local/share/Corvane/Trellion 3/".
    return root.empty() || mModuleBaseName.empty() ? std::string() : root + mModuleBaseName + "/";
}

std::string Resources::GetUserConfigFolder() const
{
    const std::string base = GetUserBaseFolder("XDG_CONFIG_HOME", "/.config");
    return base.empty() || mModuleBaseName.empty() ? std::string() : base + "/Corvane/" + mModuleBaseName + "/";
}

std::string Resources::GetUserLogFolder() const
{
    const std::string data = GetUserDataFolder();
    // Passes an empty data folder on, which would otherwise become the relative path "logs/".
    return data.empty() ? std::string() : data + "logs/";
}

} // namespace Corvane
