#pragma once

#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserTagList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// What the browser controller uses of the playlist controller, the tag list
// and the active-filter strip when its owner gives none: no playlists, the
// tags of the database, no filter strip.

/** No playlist. */
class BrowserPlaylistsStandIn : public IBrowserPlaylistController
{
public:
    void LoadPlaylists() override {}
    std::size_t GetPlaylistCount() const override { return 0; }
    std::string GetPlaylistName(std::size_t) const override { return {}; }
    void OpenPlaylist(const std::string&, std::int32_t) override {}
    std::size_t GetEntryCount() const override { return 0; }
    std::size_t GetSongCount() const override { return 0; }
    void SetCurrentSong(std::int32_t) override {}
    bool SelectEntryInCurrentSong(std::int32_t) override { return false; }
    void SetHighlightIndex(std::int32_t) override {}
    bool IsPlaylistMode() const override { return false; }
};

/** The tags shown in menus, read from the database; no view to refresh. */
class TagListStandIn : public IBrowserTagList
{
public:
    void Reload(PresetBrowserModel& model) override { tags = model.GetTags(true); }
    void RefreshViewLater() override {}
    std::string GetCurrentTagName() const override { return currentTag; }

    std::vector<TagRow> tags;
    std::string currentTag;
};

/** Keeps its owner and view; builds no entries. */
class ActiveFilterListStandIn : public IActiveFilterList
{
public:
    void Bind(PresetBrowserController* browser, IActiveFiltersView* bound) override
    {
        owner = browser;
        view = bound;
    }
    IActiveFiltersView* GetView() const override { return view; }
    void Rebuild() override { ++rebuilds; }
    void Clear() override {}

    PresetBrowserController* owner = nullptr;
    IActiveFiltersView* view = nullptr;
    int rebuilds = 0;
};

} // namespace Corvane::JuceCorvaneLib
