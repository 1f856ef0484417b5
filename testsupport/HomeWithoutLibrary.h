#pragma once

// A user home in which the plug-in has no library: a file stands where its
// data folder should be, so its presets folder cannot be made. The process
// works meanwhile in a folder of its own holding a canary "tmp/canary", as a
// host started from some folder does: whatever the plug-in wrongly writes or
// removes relative to its working folder shows there.

#include "testsupport/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Test
{

class HomeWithoutLibrary
{
public:
    static constexpr const char* kCanary = "tmp/canary";
    static constexpr const char* kCanaryText = "the working folder's own";

    /** moduleBase: the plug-in module's base name (its data folder's name). */
    explicit HomeWithoutLibrary(const std::string& moduleBase)
    {
        mDataFolder = mHome / ("Corvane/" + moduleBase);
        mHome.WriteFile("Corvane/" + moduleBase, "a file where the data folder should be");
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            mOldDataHome = old;
        ::setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
        mWorking.WriteFile(kCanary, kCanaryText);
        mOldWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(mWorking.Path());
    }
    ~HomeWithoutLibrary()
    {
        std::error_code error;
        std::filesystem::current_path(mOldWorkingFolder, error);
        if (mOldDataHome)
            ::setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    HomeWithoutLibrary(const HomeWithoutLibrary&) = delete;
    HomeWithoutLibrary& operator=(const HomeWithoutLibrary&) = delete;

    /** The file in the data folder's place. */
    const std::string& DataFolder() const { return mDataFolder; }
    /** The presets folder the plug-in could not make. */
    std::string PresetsFolder() const { return mDataFolder + "/preset"; }
    const TempFolder& WorkingFolder() const { return mWorking; }

    /** Everything in the working folder but the canary, which must still be
        there unchanged (a line naming it when it is not): empty while the
        plug-in wrote and removed nothing there. */
    std::vector<std::string> WrittenInTheWorkingFolder() const
    {
        std::vector<std::string> found;
        const std::filesystem::path canary = std::filesystem::path(mWorking.Path()) / kCanary;
        std::error_code error;
        if (!std::filesystem::is_regular_file(canary, error) || TempFolder::ReadFile(canary.string()) != kCanaryText)
            found.push_back("(the canary " + std::string(kCanary) + " is gone or changed)");
        for (std::filesystem::recursive_directory_iterator it(mWorking.Path(), error), end; !error && it != end;
             it.increment(error))
        {
            const std::filesystem::path relative = it->path().lexically_relative(mWorking.Path());
            if (relative != "tmp" && relative != kCanary)
                found.push_back(relative.string());
        }
        return found;
    }

private:
    TempFolder mHome;
    TempFolder mWorking;
    std::string mDataFolder;
    std::optional<std::string> mOldDataHome;
    std::filesystem::path mOldWorkingFolder;
};

} // namespace Corvane::Test
