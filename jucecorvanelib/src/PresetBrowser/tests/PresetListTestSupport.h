#pragma once

// The preset result list, its header and the drop target built by the UI
// builder over a real browser controller: five user presets written as
// files and indexed as rows, the seven colour tags, a tag list and a
// playlist controller that record, a menu runner that answers.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/PresetBrowser/DefaultColourTags.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserResultListHeader.h"
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"

#include "BrowserControllerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** The tag the browser shows, set by the test; the tags' files and rows
    change as the product's tag list changes them, once the owner is set. */
class FakeTagList : public IBrowserTagList
{
public:
    void Reload(PresetBrowserModel&) override {}
    void RefreshViewLater() override {}
    std::string GetCurrentTagName() const override { return current; }
    void SetCurrentTagName(const std::string& name) override { current = name; }
    bool ChangePresetsOfTag(const std::string& tagName, const std::vector<std::string>& paths, bool add) override
    {
        if (owner == nullptr)
            return false;
        TagsListModel files;
        files.Bind(*owner);
        return files.ChangePresetsOfTag(tagName, paths, add);
    }
    std::string current;
    PresetBrowserController* owner = nullptr;
};

/** A playlist controller that records what the list asks of it. */
class FakePlaylists : public IBrowserPlaylistController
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
    bool IsPlaylistMode() const override { return playlistMode; }
    void LoadNextPreset() override { steps.push_back("next"); }
    void LoadPreviousPreset() override { steps.push_back("previous"); }
    void AddPresetFilesToPlaylist(const std::vector<std::string>& paths, const std::string& playlist) override
    {
        added.emplace_back(playlist, paths);
    }

    bool playlistMode = false;
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, std::vector<std::string>>> added;
};

struct ListRecorder : PresetsResultList::IListener
{
    void OnRowsLiked(const std::unordered_map<int, SBrowserRow>& rows) override { liked.push_back(rows); }
    void OnDeleteRequested(const std::vector<int>& rows) override { deletes.push_back(rows); }
    void OnRowClicked(int row, int kind) override { clicks.emplace_back(row, kind); }
    std::vector<std::unordered_map<int, SBrowserRow>> liked;
    std::vector<std::vector<int>> deletes;
    std::vector<std::pair<int, int>> clicks;
};

/** A drag and drop host around the builder's root, as the editor has. */
struct DragHost : juce::Component, juce::DragAndDropContainer
{
};

inline const std::string kListStyle =
    "font=\"DejaVu Sans\" title-color=\"ff000001\" header-color=\"ff000002\" bar-color=\"ff000003\" "
    "fontsize-title=\"14\" fontsize=\"12\" scrollbar-width=\"8\" row-height=\"30\" padding-x=\"0.05\" "
    "bg-hover-color=\"ff00ff00\" bg-active-color=\"ff0000ff\" text-hover-color=\"ffffff00\" "
    "text-active-color=\"ffffffff\" text-color-grey=\"ff808080\" text-color=\"ffeeeeee\"";

class PresetListTest : public Corvane::Test::BrowserControllerTest
{
protected:
    void SetUp() override
    {
        RegisterBrowserViews();
        CLog::GetInstance().SetCategoryLevel("gui", CLog::kDebug);
        const char* home = std::getenv("XDG_DATA_HOME");
        mSavedHome = home != nullptr ? home : "";
        setenv("XDG_DATA_HOME", (mRoot / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mResources.Path() + "/");
        Resources::GetInstance().SetSharedDataRoot(mResources / "shared");
        // The shared folder an import writes its banks' images to, inside
        // the test's own folder.
        std::filesystem::create_directories(mResources / "shared/Corvane/Shared");
        std::filesystem::create_directories(mResources / "fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, mResources / "fonts/Corvane.ttf");
        host.setSize(400, 600);
        root.setSize(400, 600);
        host.addAndMakeVisible(root);
    }
    void TearDown() override
    {
        MenuRunner::SetRunner({});
        root.DeleteAllNamedChildren();
        builder.reset();
        host.removeChildComponent(&root);
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }

    /** Presets P0..P<n-1> of the user bank B as files and rows, the colour
        tags, and the controller handed to the preset manager; the tag list
        is the given one, else a FakeTagList; the playlist controller the
        test's factory makes, else a FakePlaylists. */
    void MakeBrowser(int count = 5, bool factory = false, std::unique_ptr<IBrowserTagList> tagList = nullptr)
    {
        FakeTagList* fake = nullptr;
        if (tagList == nullptr)
        {
            auto made = std::make_unique<FakeTagList>();
            fake = tags = made.get();
            tagList = std::move(made);
        }
        mTagList = std::move(tagList);
        if (!mMakePlaylistController)
            mMakePlaylistController = [this](PresetBrowserController&) {
                auto made = std::make_unique<FakePlaylists>();
                playlists = made.get();
                return made;
            };
        std::vector<Corvane::Test::FixturePreset> rows;
        const std::string group = factory ? "Factory" : "User";
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "P" + std::to_string(i);
            Corvane::Test::FixturePreset row(name, WritePreset(Corvane::Test::PresetSpec("Trellion 3/" + group + "/B/" + name)));
            row.pack = "B";
            row.factory = factory;
            rows.push_back(row);
            paths.push_back(row.filePath);
        }
        InitOverRows(rows, [this] {
            for (const DefaultColourTag& tag : DefaultColourTags())
                mBrowser->Model().InsertTag(tag.name, tag.displayName, tag.idx, tag.showInMenu, tag.colour);
        });
        browser = mBrowser.get();
        if (fake != nullptr)
            fake->owner = browser;
        mManager.SetPresetBrowserController(std::move(mBrowser));
    }

    PresetBrowserModel& Model() { return browser->Model(); }

    /** Builds the components inside a 400 × 600 root. */
    bool Build(const std::string& components, const std::string& sections = {})
    {
        root.DeleteAllNamedChildren();
        builder.reset();
        const std::string path = mResources.WriteFile(
            "gui_xml/main.xml", "<gui syntax_version=\"2\">" + sections +
                                    "<components x=\"0\" y=\"0\" w=\"400\" h=\"600\">" + components +
                                    "</components></gui>");
        builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&mManager, &midi, &root, 0);
        return builder->BuildUI(path);
    }
    std::string Error() const { return builder->GetLastError(); }
    DeclarativeUI::SmartComponent* Find(const std::string& name) const { return builder->FindComponent(name); }

    /** The list "PRL Body" (400 wide, rows 30 high) in a zoomable view, a
        message popup beside it; null on failure. */
    PresetBrowserResultList* BuildList(const std::string& attributes = {}, const std::string& sections = {})
    {
        const std::string popup =
            "<smartcomponent title=\"P\" x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
            "<message-popup title=\"MessagePopup\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
            "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
            "<smartcomponent title=\"MessagePopup Title Icon\" x=\"300\" y=\"0\" w=\"20\" h=\"20\"/>"
            "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"400\" h=\"100\"/>"
            "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
            "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
            "</message-popup></smartcomponent>";
        if (!Build("<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" attached_comp=\"PRL Body\">"
                   "<presetbrowserresultlist title=\"PRL Body\" check-bounds=\"0\" x=\"0\" y=\"0\" w=\"400\" "
                   "h=\"600\" " + kListStyle + " " + attributes + "/></zoomablecomponent>" + popup,
                   sections))
            return nullptr;
        list = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        if (list != nullptr)
            list->AddListener(&recorder);
        return list;
    }

    /** The rows of the browser's result list, as the browser view fills them. */
    void FillRows()
    {
        std::vector<SBrowserRow>& rows = list->GetRows();
        rows.clear();
        for (const PresetListEntry& entry : Model().results)
            rows.push_back({entry.id.name, "Pad", "Designer", false, entry.id.liked, entry.featured});
        list->OnRowsChanged();
        list->UpdateChildrenBounds();
    }

    std::string mSavedHome;
    DeclarativeUI::Test::FakeMidiConfig midi;
    DragHost host;
    DeclarativeUI::SmartComponent root{"root"};
    std::unique_ptr<DeclarativeUI::Test::TestBuilder> builder;
    PresetBrowserController* browser = nullptr;
    FakeTagList* tags = nullptr;
    FakePlaylists* playlists = nullptr;
    std::vector<std::string> paths;
    PresetBrowserResultList* list = nullptr;
    ListRecorder recorder;
};

} // namespace Corvane::JuceCorvaneLib::Test
