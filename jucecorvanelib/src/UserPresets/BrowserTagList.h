#pragma once

#include "jucecorvanelib/src/PresetBrowser/IBrowserTagList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IPresetBrowserController;

/** The preset browser's tag list in the product: the tags of the database,
    the tag the tag browse mode shows, and the tag files kept in step when a
    tagged preset file moves. Message thread. */
class BrowserTagList : public IBrowserTagList
{
public:
    /** The browser whose tag files this list edits; before the first move. */
    void Bind(IPresetBrowserController& owner) { mOwner = &owner; }

    void Reload(PresetBrowserModel& model) override { mTags = model.GetTags(true); }
    void RefreshViewLater() override {}
    std::string GetCurrentTagName() const override { return mCurrentTag; }
    void SetCurrentTagName(const std::string& name) override { mCurrentTag = name; }
    /** The tag file and its rows name the new path; a failure is logged
        and leaves the file as it was. */
    void ReplacePresetPath(const std::string& tagName, const std::string& oldPath,
                           const std::string& newPath) override;

    const std::vector<TagRow>& GetTags() const { return mTags; }

private:
    IPresetBrowserController* mOwner = nullptr;
    std::vector<TagRow> mTags;
    std::string mCurrentTag;
};

} // namespace Corvane::JuceCorvaneLib
