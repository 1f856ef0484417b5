/*
 * Turns a view's request to tag or untag presets into one change of the browser's tag list, then
 * reloads the shown results if a tag is on display. Adding and removing share one path and differ
 * only in a flag. The name lookups check the browser's mode first, and a null browser yields false
 * or an empty name.
 */
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

bool TagsController::AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tag)
{
    return Change(paths, tag, true);
}

bool TagsController::RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tag)
{
    return Change(paths, tag, false);
}

bool TagsController::Change(const std::vector<std::string>& paths, const std::string& tag, bool add)
{
    if (mBrowser == nullptr || paths.empty())
        return false;
    const bool saved = mBrowser->GetTagList().ChangePresetsOfTag(tag, paths, add);
    // Runs after a failed change too; only the returned flag tells the caller how the save went.
    if (mBrowser->GetBrowserMode() == kTagMode)
        mBrowser->RefreshPresetList();
    return saved;
}

std::string TagsController::DescribeFailure(const std::string& tag, bool add)
{
    return std::string(add ? "The preset could not be tagged " : "The tag could not be taken off the preset: ") +
           "\"" + tag + "\": its file or the preset library could not be written. Nothing was changed.";
}

std::string TagsController::GetShownTagName() const
{
    if (mBrowser == nullptr || mBrowser->GetBrowserMode() != kTagMode)
        return {};
    return mBrowser->GetTagList().GetCurrentTagName();
}

std::string TagsController::GetCurrentTagName() const
{
    if (mBrowser == nullptr)
        return {};
    if (mBrowser->GetBrowserMode() == kLikedMode)
        return "Liked";
    const std::string shown = GetShownTagName();
    if (shown.empty())
        return {};
    // The shown name can outlive its tag, so it counts only while the model still lists it.
    for (const TagRow& row : mBrowser->Model().GetTags(false))
        if (row.name == shown)
            return shown;
    return {};
}

} // namespace Corvane::JuceCorvaneLib
