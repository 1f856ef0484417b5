/*
 * Gives view tests a populated browser and short helpers to drive it. A test calls MakePlaylists()
 * first, which has the inherited code build the browser around a real playlist controller and then
 * fills it through the controller's own calls. After that, menu choices and typed text go in
 * through AnswerMenu() and Enter(), and results come out as plain strings from the rows and load
 * requests, or through signals connected to the test's own variables.
 */
#pragma once

// The playlist editor and the live panel built by the UI builder over a
// real playlist controller: playlist "Live" (song A with P0 and P1, song B
// with P2) and "Studio" (song S with P3), browser loads recorded by the
// fake preset manager, menus and popups answered by the tests.

#include "TagsListTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class PlaylistViewTest : public TagsListTest
{
protected:
    void TearDown() override
    {
        // The browser owns the controller, so the pointer is dropped before the base class tears
        // down.
        controller = nullptr;
        TagsListTest::TearDown();
    }

    void MakePlaylists()
    {
        // Has to be set before MakeTagBrowser(), which builds the browser that calls it.
        mMakePlaylistController = [](PresetBrowserController& owner) {
            return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
        };
        MakeTagBrowser();
        controller = dynamic_cast<PlaylistController*>(browser->GetPlaylistController());
        ASSERT_NE(controller, nullptr);
        for (std::string name : {"Live", "Studio"})
        {
            std::string error;
            // A failed ASSERT leaves only this helper, not the calling test.
            ASSERT_TRUE(controller->CreatePlaylist(name, error, false, {})) << error;
        }
        AddSong("Live", "A", {0, 1});
        AddSong("Live", "B", {2});
        AddSong("Studio", "S", {3});
        // Opened after the songs exist so that the rows include them. Running the posted messages
        // next means a test starts with none pending.
        controller->SetCurrentPlaylist("Live");
        RunPosted();
    }
    void AddSong(const std::string& playlist, const std::string& song, const std::vector<int>& presets)
    {
        std::string error;
        ASSERT_TRUE(controller->AddSong(playlist, song, error, false)) << error;
        IPlaylistController::BrowserPresetList list;
        for (int index : presets)
            list.emplace_back(PresetData(), paths.at(static_cast<std::size_t>(index)));
        // Target -1 puts the presets into the song just added, as P2 landing in B shows, so each
        // song is filled before the next is created.
        controller->InsertBrowserPresets(list, playlist, -1);
    }
    /** The preset names of the rows, songs in brackets. */
    std::vector<std::string> EntryNames() const
    {
        std::vector<std::string> names;
        for (const PlaylistEntry& entry : controller->entries)
            names.push_back(entry.isSong ? "[" + entry.song.name + "]" : entry.preset.presetName);
        return names;
    }
    // Collects the requests since the loader was created, not just the latest, reduced to file
    // names.
    std::vector<std::string> Loads()
    {
        std::vector<std::string> loaded;
        for (const PresetLoadRequest& request : mManager.Loader().requests)
            loaded.push_back(std::filesystem::path(request.path).filename().string());
        return loaded;
    }
    void AnswerMenu(int item, std::vector<std::string>* shown = nullptr)
    {
        // The runner stays in place for later menus and keeps the pointer, so the vector must
        // outlive them.
        MenuRunner::SetRunner([item, shown](juce::PopupMenu& menu, const juce::PopupMenu::Options&,
                                            MenuRunner::Callback done) {
            if (shown != nullptr)
            {
                // Cleared per menu, so the list holds the last one shown. A disabled, ticked item
                // X reads "X (off) (ticked)".
                shown->clear();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                {
                    const juce::PopupMenu::Item& entry = it.getItem();
                    shown->push_back(entry.text.toStdString() + (entry.isEnabled ? "" : " (off)") +
                                     (entry.isTicked ? " (ticked)" : ""));
                }
            }
            done(item);
        });
    }
    void Enter(const std::string& text)
    {
        // The text popup must already be open, and the text has to be in the box before the press
        // confirms it.
        TextInput()->GetTextBox()->SetTextBoxText(text);
        Press(*TextInput(), 0);
    }
    /** Connects a text signal of the component to the list. */
    static void Record(DeclarativeUI::SmartComponent& component, const std::string& name,
                       std::vector<std::string>& into)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSignal(name, entry)) << name;
        // The cast must name the signal's exact type; a signal without a text argument would throw
        // here and needs Count() instead.
        auto* signal = boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.holder);
        // Captured by reference and not disconnected, so the list has to live as long as the
        // component can emit.
        signal->connect([&into](const std::string& text) { into.push_back(text); });
    }
    static void Count(DeclarativeUI::SmartComponent& component, const std::string& name, int& into)
    {
        DeclarativeUI::SignalSlotEntry entry;
        ASSERT_TRUE(component.GetSignal(name, entry)) << name;
        auto* signal = boost::any_cast<boost::signals2::signal<void()>*>(entry.holder);
        signal->connect([&into] { ++into; });
    }

    // Null until MakePlaylists() has run, and not owned here.
    PlaylistController* controller = nullptr;
    DeclarativeUI::OpenGLRenderState scale;
};

} // namespace Corvane::JuceCorvaneLib::Test
