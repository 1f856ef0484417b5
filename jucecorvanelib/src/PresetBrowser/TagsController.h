#pragma once

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;

/** Tags presets from the browser's views: each change goes to the tag's
    file and its database rows at once, through the browser's tag list
    (IBrowserTagList::ChangePresetsOfTag), and the result list is refreshed
    while it shows a tag. Borrows the browser controller (null: does
    nothing). Message thread only. */
class TagsController
{
public:
    explicit TagsController(PresetBrowserController* browser) : mBrowser(browser) {}

    /** False when the tag list did not change the tag. */
    bool AddPresetsToTag(const std::vector<std::string>& paths, const std::string& tag);
    bool RemovePresetsFromTag(const std::vector<std::string>& paths, const std::string& tag);
    /** "Liked" while the browser shows the liked presets, the shown tag
        while it exists, else "". */
    std::string GetCurrentTagName() const;
    /** The tag the browser shows, as it stands ("" outside the tag mode). */
    std::string GetShownTagName() const;
    /** What the user is told when a change of the tag (its shown name)
        could not be saved. */
    static std::string DescribeFailure(const std::string& tag, bool add);
    static constexpr const char* kFailureTitle = "Tag not saved";

    static constexpr int kLikedMode = 1;
    static constexpr int kTagMode = 2;

private:
    bool Change(const std::vector<std::string>& paths, const std::string& tag, bool add);

    PresetBrowserController* mBrowser;
};

} // namespace Corvane::JuceCorvaneLib
