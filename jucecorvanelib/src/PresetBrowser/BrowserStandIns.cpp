/*
 * Seeds the browser's tag model with the default colour tags and supplies a playlist file that
 * reports each song as absent and discards whatever it is given.
 */
#include "jucecorvanelib/src/PresetBrowser/BrowserStandIns.h"

#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

namespace Corvane::JuceCorvaneLib
{

namespace
{
class LegacyPlaylistFileStandIn : public ILegacyPlaylistFile
{
public:
    bool HasSong(const std::string&) const override { return false; }
    void AddSong(const std::string&) override {}
    void AddPresetsToSong(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override {}
    void Save() override {}
};
} // namespace

void PopulationHooksStandIn::InitTagFiles(PresetBrowserController& browser)
{
    PresetBrowserModel& model = browser.Model();
    for (const DefaultColourTag& tag : DefaultColourTags())
    {
        // The lookup by name comes first so that a tag already in the model keeps its own display
        // name, colour and position, and a second call adds no duplicates.
        if (model.GetTagKey(tag.name).empty())
            model.InsertTag(tag.name, tag.displayName, tag.idx, tag.showInMenu, tag.colour);
    }
}

std::unique_ptr<ILegacyPlaylistFile> PopulationHooksStandIn::OpenPlaylistFile(PresetBrowserController&,
                                                                              const std::string&, const std::string&)
{
    return std::make_unique<LegacyPlaylistFileStandIn>();
}

} // namespace Corvane::JuceCorvaneLib
