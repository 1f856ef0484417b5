// The product's editor over a library that cannot be used, built from the
// bundle's files over the product controller in a hostile home per case: a
// directory where the preset database should be (no browser at all), a file
// where the data folder should be (no presets folder). The editor builds
// whole, every sound page works, the browser's places and the console's
// listing say why the library is unavailable, and Save As refuses, naming
// the folder, with the popup left open.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "wrapperlib/src/Remote/RemoteController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;
using JuceCorvaneLib::DeclarativeUI::UnavailableView;

struct HostileHome
{
    const char* name;
    /** Damages the rig's home before the controller starts. */
    std::function<void(const fs::path& dataFolder)> damage;
    /** Whether the library can still be browsed (a controller is made). */
    bool browser;
    /** Part of what the browser's places or a save tell. */
    std::function<std::string(const fs::path& dataFolder)> told;
};

void PrintTo(const HostileHome& home, std::ostream* out)
{
    *out << home.name;
}

class ProductGuiLibrary : public ::testing::TestWithParam<HostileHome>
{
protected:
    SmartComponent* Find(const std::string& name) const
    {
        auto* builder = mRig->Controller().GetEditorUIBuilder();
        return builder != nullptr ? builder->FindComponent(name) : nullptr;
    }
    /** Runs the loop until the condition holds, 30 s at most (a bound for a
        loaded machine, not a timing check). */
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        return true;
    }

    const juce::ScopedJuceInitialiser_GUI mLibrary;
    std::unique_ptr<ProductGuiRig> mRig = std::make_unique<ProductGuiRig>(TRELLION_PLUGIN_BUNDLE);
    const fs::path mDataFolder =
        fs::path(mRig->Folder().Path()) / "user/Corvane" / Resources::GetInstance().GetModuleBaseName();
};

TEST_P(ProductGuiLibrary, TheEditorBuildsWholeItsSoundPagesWorkAndTheBrowsersPlacesSayWhy)
{
    const HostileHome& home = GetParam();
    home.damage(mDataFolder);
    ASSERT_TRUE(mRig->Open()) << "the editor builds, not its error screen";
    JuceCorvaneLib::IPresetManager* presets = mRig->Controller().GetPresetManager();
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(presets->HasPresetBrowserController(), home.browser);
    EXPECT_EQ(mRig->Controller().GetEditorUIBuilder()->GetLastError(), "");
    const std::string told = home.told(mDataFolder);

    // Every page shows when chosen; a list on the Patch page writes its parameter.
    const struct
    {
        float page;
        const char* shown;
    } pages[] = {{0.2f, "Modulation"}, {0.4f, "Effects"}, {0.6f, "Presets Page"},
                 {0.8f, "MIDI Page"},  {1.0f, "Perform Page"}, {0.0f, "Patch Page"}};
    for (const auto& page : pages)
    {
        mRig->SetNormalised("EditorPage", page.page);
        EXPECT_TRUE(PumpUntil([&] { return Find(page.shown) != nullptr && Find(page.shown)->isVisible(); }))
            << page.shown << " shown";
        for (const char* name : {"Patch Page", "Modulation", "Effects", "Presets Page", "MIDI Page", "Perform Page"})
        {
            ASSERT_NE(Find(name), nullptr) << name;
            EXPECT_EQ(Find(name)->isVisible(), std::string(name) == page.shown) << page.page << " " << name;
        }
    }
    auto* list = dynamic_cast<JuceCorvaneLib::Combobox*>(Find("Filter1_Type"));
    ASSERT_NE(list, nullptr);
    JuceCorvaneLib::MenuRunner::Callback choose;
    JuceCorvaneLib::MenuRunner::SetRunner(
        [&](juce::PopupMenu&, const juce::PopupMenu::Options&, JuceCorvaneLib::MenuRunner::Callback callback) {
            choose = std::move(callback);
        });
    list->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, list}));
    JuceCorvaneLib::MenuRunner::SetRunner({});
    ASSERT_TRUE(choose) << "the list opens";
    const float before = mRig->GetNormalised("Filter1_Type");
    choose(before > 0.0f ? 1 : 2);
    EXPECT_TRUE(PumpUntil([&] { return mRig->GetNormalised("Filter1_Type") != before; })) << "the choice made";
    EXPECT_NE(mRig->GetNormalised("Filter1_Type"), before) << "the choice reaches the parameter";

    // The browser's places that show what the library lists (the Presets
    // page, the stage) stand in for it and say why; without a browser the
    // top bar's too.
    std::vector<std::pair<const char*, const char*>> places{{"Preset Browser", "The preset library is unavailable"},
                                                            {"Live Playlist Panel", "Library unavailable"}};
    if (!home.browser)
        places.emplace_back("ToolbarPreset", "Library unavailable");
    for (const auto& [place, headline] : places)
    {
        const auto* unavailable = dynamic_cast<const UnavailableView*>(Find(place));
        ASSERT_NE(unavailable, nullptr) << place << " stands in for the browser";
        EXPECT_EQ(unavailable->GetHeadline(), headline);
        EXPECT_NE(unavailable->GetReason().find(told), std::string::npos) << unavailable->GetReason();
        for (const juce::Component* child : unavailable->getChildren())
            EXPECT_FALSE(child->isVisible()) << child->getName() << " inside " << place;
    }
    // The stage's menu of playlists is off, saying why.
    SmartComponent* playlists = Find("Stage Choose Playlist Menu Button");
    ASSERT_NE(playlists, nullptr);
    EXPECT_FALSE(playlists->isEnabled());
    EXPECT_NE(playlists->GetTooltipSettings().text.find(told), std::string::npos);

    // The console's listing answers why, not an empty list (as its server
    // answers what a command throws).
    {
        RemoteController console(&mRig->Controller(), "product-gui-library-test");
        for (const char* command : {"list", "list_presets"})
        {
            std::string answer;
            try
            {
                answer = console.ParseCommandLine(command);
            }
            catch (const std::exception& e)
            {
                answer = std::string("Error: ") + e.what();
            }
            EXPECT_EQ(answer.rfind("Error: the preset library is unavailable: ", 0), 0u) << command << ": " << answer;
            EXPECT_NE(answer.find(told), std::string::npos) << command << ": " << answer;
        }
    }

    if (!home.browser)
    {
        // The views that tell nothing (popups and dialogs among them) never show.
        for (const char* blank : {"SearchResultDialog", "PresetSavePopup"})
        {
            const auto* unavailable = dynamic_cast<const UnavailableView*>(Find(blank));
            ASSERT_NE(unavailable, nullptr) << blank;
            EXPECT_FALSE(unavailable->isVisible()) << blank;
        }
        return;
    }

    // With a browser but no presets folder, Save As refuses, naming the
    // folder, and its popup stays open with what the user typed.
    SmartComponent* toolbar = Find("ToolbarPreset");
    ASSERT_NE(toolbar, nullptr);
    JuceCorvaneLib::DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "SaveAs");
    SmartComponent* popup = Find("PresetSavePopup");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    auto* name = dynamic_cast<JuceCorvaneLib::TextBox*>(Find("PresetSavePopup Save Preset Name Editor"));
    ASSERT_NE(name, nullptr);
    name->SetTextBoxText("Kept Name");
    SmartComponent* ok = Find("PresetSavePopup Save Buttons Ok");
    ASSERT_NE(ok, nullptr);
    ok->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, ok}));
    ok->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({4.0f, 4.0f, ok}));
    auto* message = dynamic_cast<JuceCorvaneLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(message, nullptr);
    // The refusal is handled once its reason shows.
    EXPECT_TRUE(PumpUntil([&] { return message->isVisible(); })) << "the reason shown";
    EXPECT_TRUE(popup->isVisible()) << "the popup stays open";
    EXPECT_EQ(name->GetText(), "Kept Name");
    ASSERT_NE(message->GetMessageComponent(), nullptr);
    EXPECT_TRUE(message->isVisible()) << "the reason shows above it";
    const std::string shown = message->GetMessageComponent()->GetText();
    EXPECT_NE(shown.find(told), std::string::npos) << shown;
    EXPECT_TRUE(fs::is_regular_file(mDataFolder)) << "nothing was made in its place";
}

INSTANTIATE_TEST_SUITE_P(
    HostileHomes, ProductGuiLibrary,
    ::testing::Values(
        HostileHome{"ADirectoryInTheDatabasesPlace",
                    [](const fs::path& data) { fs::create_directories(data / "preset/db.db3/inside"); }, false,
                    [](const fs::path& data) { return (data / "preset/db.db3").string(); }},
        HostileHome{"AFileInTheDataFoldersPlace",
                    [](const fs::path& data) {
                        fs::remove_all(data);
                        std::ofstream(data) << "a file where the data folder should be";
                    },
                    true,
                    [](const fs::path& data) {
                        return "The presets folder " + (data / "preset").string() + " could not be made";
                    }}),
    [](const ::testing::TestParamInfo<HostileHome>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Corvane::WrapperLib::Test
