#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserModel;

/** The browser controller's list of tags: reloaded from the database after
    a population, its bound view refreshed on the message thread, the
    current tag of the tag browse mode, and the changes of the tags' files
    the browser's views ask for. */
class IBrowserTagList
{
public:
    virtual ~IBrowserTagList() = default;
    /** Reads the tags from Tags_V2 (on the message thread). */
    virtual void Reload(PresetBrowserModel& model) = 0;
    /** Posts a refresh of the bound view to the message thread; nothing
        when no view is bound. */
    virtual void RefreshViewLater() = 0;
    /** The tag whose presets the tag browse mode shows. */
    virtual std::string GetCurrentTagName() const = 0;
    virtual void SetCurrentTagName(const std::string& /*name*/) {}
    /** Adds (or removes) the preset files (full paths) in the tag's file and
        its rows; false when the tag was not changed, which the list logs.
        Without tag files (a browser of this library alone) nothing
        changes. */
    virtual bool ChangePresetsOfTag(const std::string& /*tagName*/, const std::vector<std::string>& /*paths*/,
                                    bool /*add*/)
    {
        return false;
    }
    /** The tag's file follows a preset file that moved (full paths). */
    virtual void ReplacePresetPath(const std::string& /*tagName*/, const std::string& /*oldPath*/,
                                   const std::string& /*newPath*/)
    {
    }
    /** The tag's file follows preset files that moved together (old and
        new full paths), written once. */
    virtual void ReplacePresetPaths(const std::string& tagName,
                                    const std::vector<std::pair<std::string, std::string>>& moves)
    {
        for (const auto& [oldPath, newPath] : moves)
            ReplacePresetPath(tagName, oldPath, newPath);
    }
    /** The view highlights the tag ("" clears the highlight). */
    virtual void HighlightTag(const std::string& /*displayName*/) {}
};

} // namespace Corvane::JuceCorvaneLib
