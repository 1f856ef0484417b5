#include "jucecorvanelib/src/Tutorials/TutorialFiles.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Corvane::JuceCorvaneLib
{

namespace fs = std::filesystem;

void CollectTutorialFiles(const std::string& folder, std::vector<TutorialFile>& files)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
    {
        const std::string path = it->path().generic_string();
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".xml") != 0)
            continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const bool listed =
            std::any_of(files.begin(), files.end(), [&path](const TutorialFile& file) { return file.second == path; });
        if (listed)
            continue;
        const std::string fileName = it->path().filename().string();
        files.emplace_back(fileName.substr(0, fileName.size() - 4), path);
    }
}

std::string GetTutoDisplayTitle(const std::string& name)
{
    const std::vector<std::string> parts = stlutils::Split(name, "_");
    if (parts.empty())
        return name;
    // "03_Filters": a first part that is wholly a number orders the tutorial.
    const bool numbered = ReadIntegerText(std::string_view(parts[0]), INT_MIN, INT_MAX).has_value();
    if (!numbered)
        return parts[0];
    return parts.size() > 1 ? parts[1] : name;
}

std::vector<TutoCategory> GroupTutorialsByCategory(const std::vector<Tutorial>& tutorials)
{
    std::vector<TutoCategory> groups;
    for (const Tutorial& tutorial : tutorials)
    {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&tutorial](const TutoCategory& c) { return c.name == tutorial.category; });
        if (group == groups.end())
            group = groups.insert(groups.end(), TutoCategory{tutorial.category, {}});
        group->tutorials.push_back(tutorial.name);
    }
    return groups;
}

std::string ResolveTutorialPreset(const std::string& presetsRoot, const std::string& value)
{
    if (value.empty())
        return {};
    std::string relative = value;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code error;
    if (!presetsRoot.empty())
    {
        // Files written on Windows begin the value with a separator: it is
        // relative to the root all the same.
        const std::string trimmed = relative.substr(relative.find_first_not_of('/') == std::string::npos
                                                        ? relative.size()
                                                        : relative.find_first_not_of('/'));
        const fs::path below = fs::path(presetsRoot) / trimmed;
        if (!trimmed.empty() && fs::exists(below, error))
            return below.generic_string();
    }
    if (fs::exists(fs::path(relative), error))
        return fs::path(relative).generic_string();
    return {};
}

} // namespace Corvane::JuceCorvaneLib
