#pragma once

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistHardware.h"
#include "jucecorvanelib/src/UserPresets/IPlaylistsMenu.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "PlaylistFixture.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvane::Test
{

/** Records what the playlist controller tells the preset manager. */
class RecordingPresetManager : public JuceCorvaneLib::IPresetManager
{
public:
    RecordingPresetManager() : IPresetManager(nullptr) {}

    void RecordUsageEvent(const std::string& category, const std::string& event,
                          const std::optional<nlohmann::json>& content, std::optional<std::int64_t> revision) override
    {
        // The playlist sends texts; other events (a like) send objects.
        const std::string text = !content ? std::string() : content->is_string() ? content->get<std::string>()
                                                                                 : content->dump();
        events.push_back(category + "|" + event + "|" + text + "|" + std::to_string(revision.value_or(-1)));
    }
    void RecordUndoBeforeLoad(std::int32_t slot) override { undoSlots.push_back(slot); }
    void SetPlaylistPosition(float row) override { positions.push_back(row); }

    std::vector<std::string> events;
    std::vector<std::int32_t> undoSlots;
    std::vector<float> positions;
};

/** Every call as "entries", "current:i", "show:i" or "highlight:i". */
class RecordingView : public JuceCorvaneLib::IPlaylistController::IView
{
public:
    void OnEntriesChanged() override { calls.push_back("entries"); }
    void OnCurrentEntryChanged(std::int32_t index) override { calls.push_back("current:" + std::to_string(index)); }
    void OnShowEntry(std::int32_t index) override { calls.push_back("show:" + std::to_string(index)); }
    void OnHighlightChanged(std::int32_t index) override { calls.push_back("highlight:" + std::to_string(index)); }

    std::vector<std::string> calls;
};

/** Every call as "show" or "rebuild:0/1". */
class RecordingMenu : public JuceCorvaneLib::IPlaylistsMenu
{
public:
    void Rebuild(bool refreshed) override { calls.push_back(refreshed ? "rebuild:1" : "rebuild:0"); }
    void ShowCurrent() override { calls.push_back("show"); }

    std::vector<std::string> calls;
};

class FakeHardware : public JuceCorvaneLib::IPlaylistHardware
{
public:
    bool CanShowPresetInfo() const override { return canShow; }
    void ShowPresetInfo(const std::string& label, const std::string& song, const std::string& detail,
                        bool flag) override
    {
        shown.emplace_back(label, song, detail, flag);
    }
    bool IsTSE3Controller() const override { return essential; }
    bool IsPocketa3Controller() const override { return small; }

    bool canShow = false;
    bool essential = false;
    bool small = false;
    std::vector<std::tuple<std::string, std::string, std::string, bool>> shown;
};

/** A playlist controller over the playlist fixture's database and folders,
    with a recording preset manager; the browser's loads are recorded and
    answered by the test. */
class PlaylistControllerFixture : public PlaylistFixture
{
protected:
    /** Posted work runs on this (the message) thread. */
    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }

    PlaylistControllerFixture() { mController = MakeController(); }

    std::unique_ptr<JuceCorvaneLib::PlaylistController> MakeController()
    {
        auto controller = std::make_unique<JuceCorvaneLib::PlaylistController>(mModel, &mManager, mBrowser, true);
        controller->ReadPlaylists();
        return controller;
    }

    /** A playlist with songs of the given names and preset names; returns
        the entries' uuids in row order. The presets are indexed files of the
        user bank "Bank". */
    std::vector<std::string> MakePlaylist(const std::string& name,
                                          const std::vector<std::pair<std::string, std::vector<std::string>>>& songList)
    {
        std::vector<std::string> uuids;
        auto file = Open(name);
        for (const auto& [song, presets] : songList)
        {
            JuceCorvaneLib::JsonData::Song* added = file->AddSong(song, -1);
            EXPECT_NE(added, nullptr) << song;
            const std::string songName = added->name;
            for (const std::string& preset : presets)
            {
                const std::string source = SourcePreset(preset);
                auto target = std::find_if(file->data.songs.begin(), file->data.songs.end(),
                                            [&](const auto& s) { return s.name == songName; });
                EXPECT_TRUE(file->AddPresetToSong(source, *target, -1)) << preset;
                uuids.push_back(target->presets.back().uuid);
            }
        }
        EXPECT_TRUE(file->Save(true));
        return uuids;
    }

    /** The indexed preset file "Trellion 3/User/Bank/<name>" (made once). */
    std::string SourcePreset(const std::string& name)
    {
        const std::string relative = "Trellion 3/User/Bank/" + name;
        const std::string path = Root() + "/" + relative;
        if (std::filesystem::exists(path))
            return path;
        // Playlists list only presets with a type and a subtype.
        JuceCorvaneLib::PresetData record;
        record.id.name = name;
        record.id.pack = "Bank";
        record.id.instrumentType = 2;
        record.id.instrumentVersion = "3";
        record.id.version = "3.0.0";
        record.id.metadata[JuceCorvaneLib::PresetDataId::kTypeKey] = "Pad";
        record.id.metadata[JuceCorvaneLib::PresetDataId::kSubtypeKey] = "Warm";
        record.floatValues["CUTOFF"] = 0.25f;
        EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path, record)) << path;
        EXPECT_NE(mBrowser.AddOrUpdatePreset(record.id, path, 0, true), 0);
        return path;
    }

    /** Runs the work posted so far. */
    void RunPostedMessages()
    {
        bool done = false;
        juce::MessageManager::callAsync([&done] { done = true; });
        for (int pump = 0; pump < 1000 && !done; ++pump)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        ASSERT_TRUE(done);
    }

    /** The current playlist opened and its rows read. */
    void OpenCurrent(const std::string& name)
    {
        mController->SetCurrentPlaylist(name);
        RunPostedMessages();
    }

    RecordingPresetManager mManager;
    std::unique_ptr<JuceCorvaneLib::PlaylistController> mController;
};

} // namespace Corvane::Test
