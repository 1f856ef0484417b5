#pragma once

#include "basictools/singleton/CSingleton.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane
{

/** Finds the product's files and folders, the libraries loaded at run time
    and the user's own folders, for the module that holds this code.

    Every folder it gives is absolute, uses "/" and ends with "/" (the shared
    data root alone has no trailing "/"); callers append names. Nothing is
    looked up relative to the process's working directory: a host's working
    directory is arbitrary, and a file planted there must not be read.

    The shared data root holds the maker's folder "Corvane/". By default it
    is the first existing folder among "<module folder>/../Resources" (the
    VST3 bundle's resources folder) and "<module folder>/resources"; the
    build can fix it (TRELLION_SHARED_DATA_ROOT) and SetSharedDataRoot
    replaces it at run time.

    Search folders of FindFile, in order: the module folder, its "resources"
    subfolder, "<module folder>/../Resources", the parent's "resources", the
    parent folder, "data" and "resources" below the folder three levels above
    the module file (a working copy), "<root>/Corvane/<module base name>" and
    its "resources" subfolder, then the folders given to AddNewResourcesPath.

    Thread-safe: every member may be called from any thread. */
class Resources
{
public:
    static Resources& GetInstance() { return CSingleton<Resources>::GetInstance(); }

    /** Resources of this module, with the default shared data root. */
    Resources();
    /** Resources of the module file at `modulePath`; tests root a whole tree
        in a temporary folder this way. */
    explicit Resources(std::string modulePath, std::optional<std::string> sharedDataRoot = std::nullopt);

    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::string& GetModulePath() const { return mModulePath; }
    const std::string& GetModuleBaseName() const { return mModuleBaseName; }

    /** The shared data root, without trailing "/"; "" when none was found. */
    std::string GetSharedDataRoot() const;
    /** Replaces the shared data root; the search folders follow it. */
    void SetSharedDataRoot(const std::string& folder);
    /** "<shared data root>/Corvane/" (the maker's folder), "" without a root. */
    std::string GetMakerFolder() const;

    /** Sets the search folders up once; every lookup calls it first. */
    void EnsureInitialised();
    std::vector<std::string> GetSearchFolders();
    /** Appends a search folder, searched after the built-in ones. */
    void AddNewResourcesPath(const std::string& folder);

    /** Stores the product's resources folder, with a trailing "/". */
    void SetResourcesFolder(const std::string& folder);
    /** The resources folder; "" (and an error line) before one is set. */
    std::string GetResourcesFolder() const;

    /** Looks a file or folder up. An absolute name (starting with "/") is
        tested as it is and `outFolder` becomes "". A relative name ("\" read
        as "/") is tried below the resources folder, then below each search
        folder; the first hit sets `outFolder` to its folder. A miss leaves
        `outFolder` unchanged and is logged at warning when `warn` is set,
        else at info. */
    bool FindFile(const std::string& name, std::string& outFolder, bool warn = false);
    static bool FindFile(const std::string& name, std::string& outFolder, bool warn,
                         const std::string& resourcesFolder, const std::vector<std::string>& searchFolders);

    /** The maker's "Shared" folder: "<resources folder>/../Shared", else
        "<root>/Corvane/Shared". Throws std::runtime_error when neither exists. */
    std::string GetSharedFolder() const;

    /** The folder holding the shared library "lib<base>.so" (or a versioned
        "lib<base>.so.<n>"): the architecture folder of each "Shared"
        candidate, then the system's library folder. Throws
        std::runtime_error "ERROR : unable to find <base> folder". */
    std::string FindFolder(const std::string& baseName) const;
    /** FindFolder(base) + "lib<base>.so", or the highest versioned
        "lib<base>.so.<n>" there when the plain name is absent. */
    std::string GetDyLibFullPath(const std::string& baseName) const;

    /** "$XDG_DATA_HOME/Corvane/" (default "~/.local/share"); "" without a home. */
    static std::string GetUserDataRoot();
    /** GetUserDataRoot() + "<module base name>/": presets, playlists, "tmp". */
    std::string GetUserDataFolder() const;
    /** "$XDG_CONFIG_HOME/Corvane/<module base name>/" (default "~/.config"). */
    std::string GetUserConfigFolder() const;
    /** GetUserDataFolder() + "logs/". */
    std::string GetUserLogFolder() const;

private:
    std::vector<std::string> BuiltInSearchFolders() const;
    std::vector<std::string> SharedCandidates() const;

    const std::string mModulePath;
    const std::string mModuleFolder;
    const std::string mModuleBaseName;

    mutable std::mutex mMutex; // guards everything below
    std::string mSharedDataRoot;
    std::string mResourcesFolder;
    bool mInitialised = false;
    std::vector<std::string> mBuiltInFolders;
    std::vector<std::string> mAddedFolders;
};

} // namespace Corvane
