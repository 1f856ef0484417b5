#pragma once

#include "jucecorvanelib/src/PresetBrowser/IActiveFilterList.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPlaylistController.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserTagList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// What the browser controller uses when its owner gives no playlist
// controller, tag list or active-filter strip: a browser of this library
// alone, and the product's browser, which has no active-filter strip.

/** No playlist. */
class NoBrowserPlaylists : public IBrowserPlaylistController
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
class DatabaseTagList : public IBrowserTagList
{
public:
    void Reload(PresetBrowserModel& model) override { tags = model.GetTags(true); }
    void RefreshViewLater() override {}
    std::string GetCurrentTagName() const override { return currentTag; }

    std::vector<TagRow> tags;
    std::string currentTag;
};

/** No strip shows the active filters: keeps the bound view, builds no entries. */
class UnshownActiveFilterList : public IActiveFilterList
{
public:
    void Bind(PresetBrowserController* boundOwner, IActiveFiltersView* bound) override
    {
        owner = boundOwner;
        view = bound;
    }
    IActiveFiltersView* GetView() const override { return view; }
    PresetBrowserController* GetOwner() const override { return owner; }
    void Rebuild() override {}
    void Clear() override {}

private:
    PresetBrowserController* owner = nullptr;
    IActiveFiltersView* view = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
