#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kCategory = "preset";
namespace fs = std::filesystem;

/** Copies the shipped presets into a fresh folder beside `root` and renames
    it to `root`. Another thread or process that wins the race keeps its copy. */
bool SeedPresetsFolder(const fs::path& root, const fs::path& shipped)
{
    std::error_code ec;
    const fs::path staging = root.parent_path() / (".preset-" + stlutils::MakeRandomHexId("%%%%%%%%"));
    fs::copy(shipped, staging, fs::copy_options::recursive, ec);
    if (!ec)
        fs::rename(staging, root, ec);
    if (ec)
    {
        fs::remove_all(staging, ec);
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
        CLOG(kCategory, CLog::kError, "No user data folder for the presets");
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
    if (!ready)
        ready = fs::create_directories(root, ec) || fs::is_directory(root, ec);
    if (!ready)
    {
        CLOG(kCategory, CLog::kError, "Cannot create the presets folder ", root.string(), ": ", ec.message());
        return {};
    }
    return root.string() + "/";
}

std::string GetDefaultPresetPath(const std::string& name)
{
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    {
        CLOG(kCategory, CLog::kError, "unsafe preset path component: ", name);
        return {};
    }
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    if (userData.empty())
    {
        CLOG(kCategory, CLog::kError, "No user data folder for the default preset");
        return {};
    }
    return userData + "tmp/defaultpreset" + name + ".pref";
}

} // namespace Corvane::JuceCorvaneLib
