// The MIDI configuration toolbar built from GUI files: its name display, the
// configuration menu, the save popup, the dialogs and files, and the
// assignment records it publishes.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/Midi/CorvaneToolbarMidiConfig.h"
#include "jucecorvanelib/src/Midi/tests/MidiAssignmentWidgetSupport.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/exception/CException.h"
#include "testsupport/CapturingLogSink.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::MidiTest
{
namespace
{

const std::string kToolbar =
    "<toolbar_midiconfig title=\"Toolbar\" extension=\"tmidi\" x=\"0\" y=\"0\" w=\"400\" h=\"30\">"
    "<button title=\"Toolbar_MidiConfig_MidiMenu\" x=\"0\" y=\"0\" w=\"30\" h=\"30\"/>"
    "<smartcomponent title=\"Toolbar_MidiConfig_ConfigName\" x=\"40\" y=\"0\" w=\"200\" h=\"30\"/>"
    "</toolbar_midiconfig>"
    "<smartcomponent title=\"MidiSavePopup\" x=\"0\" y=\"100\" w=\"400\" h=\"200\" visible=\"0\">"
    "<smartcomponent title=\"MidiConfig_Save Title\" text=\"Save MIDI Config\" x=\"0\" y=\"0\" w=\"400\" h=\"20\"/>"
    "<smartcomponent title=\"Save MidiConfig Name Label\" text=\"Name\" x=\"0\" y=\"30\" w=\"400\" h=\"20\"/>"
    "<textbox title=\"Save MidiConfig Name Editor\" editable=\"1\" x=\"0\" y=\"60\" w=\"400\" h=\"20\"/>"
    "<button title=\"MidiConfig Save Buttons Ok\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MidiConfig Save Buttons Cancel\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MidiConfig Save Buttons Discard\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</smartcomponent>"
    "<message-popup title=\"MessagePopup\" x=\"0\" y=\"300\" w=\"400\" h=\"200\">"
    "<smartcomponent title=\"MessagePopup Title\" x=\"0\" y=\"0\" w=\"300\" h=\"20\"/>"
    "<smartcomponent title=\"MessagePopup Message\" x=\"0\" y=\"40\" w=\"400\" h=\"100\"/>"
    "<button title=\"MessagePopup Buttons 1\" x=\"0\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 2\" x=\"100\" y=\"160\" w=\"90\" h=\"30\"/>"
    "<button title=\"MessagePopup Buttons 3\" x=\"200\" y=\"160\" w=\"90\" h=\"30\"/>"
    "</message-popup>";

constexpr int kSelectorParam = 42;

class MidiConfigToolbarTest : public MidiWidgetTest
{
protected:
    void SetUp() override
    {
        MidiWidgetTest::SetUp();
        manager.SetFolders(MidiConfigManager::Folders{mFiles / "resources", mFiles / "user", mFiles / "shared", ""});
        CorvaneToolbarMidiConfig::SetChooser([this](const CorvaneToolbarMidiConfig::ChooserRequest& request,
                                                    CorvaneToolbarMidiConfig::ChooserAnswer answer) {
            requests.push_back(request);
            answer(chosenFile);
        });
        CorvaneToolbarMidiConfig::SetPoster([this](std::function<void()> work) { posted.push_back(std::move(work)); });
    }
    void TearDown() override
    {
        CorvaneToolbarMidiConfig::SetChooser({});
        CorvaneToolbarMidiConfig::SetPoster({});
        MidiWidgetTest::TearDown();
    }
    CorvaneToolbarMidiConfig* BuildToolbar(const std::string& extra = {})
    {
        if (!Build(kToolbar + extra))
            return nullptr;
        popup = Get<MessagePopup>("MessagePopup");
        return Get<CorvaneToolbarMidiConfig>("Toolbar");
    }
    std::string Shown() const { return Get("Toolbar_MidiConfig_ConfigName")->GetText(); }
    TextBox& Editor() const { return *Get<TextBox>("Save MidiConfig Name Editor"); }
    /** Presses the message popup's button by its slot. */
    void Answer(int slot) { popup->GetButtonSlot(slot).callback(); }
    std::string PopupMessage() const { return popup->GetMessageComponent()->GetText(); }

    Corvane::Test::TempFolder mFiles;
    MessagePopup* popup = nullptr;
    juce::File chosenFile;
    std::vector<CorvaneToolbarMidiConfig::ChooserRequest> requests;
    std::vector<std::function<void()>> posted;
};

struct Decoded
{
    std::int32_t param, controller, channel;
    float min, max;
    std::uint8_t relative, zero;
};

Decoded Decode(const std::vector<std::uint8_t>& bytes)
{
    Decoded d{};
    std::memcpy(&d.param, bytes.data(), 4);
    std::memcpy(&d.controller, bytes.data() + 4, 4);
    std::memcpy(&d.channel, bytes.data() + 8, 4);
    std::memcpy(&d.min, bytes.data() + 12, 4);
    std::memcpy(&d.max, bytes.data() + 16, 4);
    d.relative = bytes[20];
    d.zero = bytes[21];
    return d;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MidiConfigToolbarTest, NameShowsTheCurrentConfigurationMarkedWhenModified)
{
    ASSERT_NE(BuildToolbar(), nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));
    EXPECT_EQ(Shown(), "Live");
    manager.SetMIDICCMinMax(0.2f, 0.8f, 7, 0, false);
    EXPECT_EQ(Shown(), "Live*");
}

TEST_F(MidiConfigToolbarTest, ConfigurationMenuFollowsTheCurrentConfiguration)
{
    MenuAnswers menus;
    for (const char* name : {"Generic", "Pocketa 3", "Tastera", "Empty"})
    {
        MidiAssignmentConfig factory = MakeConfig(name, true, {});
        manager.StoreMIDIConfig(MidiConfigKey{name, true}, factory, false);
    }
    MidiAssignmentConfig live = MakeConfig("Live", false, {});
    manager.StoreMIDIConfig(MidiConfigKey{"Live", false}, live, false);
    manager.Install(MakeConfig("Generic", true, {{7, 1, 5}}));
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);

    Corvane::Test::CapturingLogSink log;
    const int midiLevel = CLog::GetInstance().GetCategoryLevel("midi");
    CLog::GetInstance().SetCategoryLevel("midi", CLog::kNotice);
    toolbar->OpenConfigMenu();
    CLog::GetInstance().SetCategoryLevel("midi", midiLevel);
    EXPECT_TRUE(log.Contains("[Current midi config] CC7-Ch1:P5"));
    EXPECT_FALSE(menus.Find("Save Current Config")->enabled);
    EXPECT_FALSE(menus.Find("Delete Current Config")->enabled);
    EXPECT_FALSE(menus.Find("Set User Config As Default")->enabled);
    EXPECT_TRUE(menus.Find("Save Current Config As... ")->enabled);
    EXPECT_FALSE(menus.Find("Reset Factory Default Config")->enabled);
    // Only the fallback's layout, "Generic" and "Empty" of the factory names.
    EXPECT_EQ(menus.Texts(), (std::vector<std::string>{"MIDI Controller Configs", "Save Current Config As... ",
                                                       "Save Current Config", "Delete Current Config", "",
                                                       "Set User Config As Default", "Reset Factory Default Config",
                                                       "", "Import Config", "Export Current Config", "", "Factory",
                                                       "Generic (default)", "Empty", "User", "Live"}));
    EXPECT_TRUE(menus.Find("Generic (default)")->ticked);

    // A user default takes the mark from the layout's factory configuration.
    manager.SetDefaultConfigName(0, "Live");
    manager.SetCurrentMidiConfigName(MidiConfigKey{"Live", false});
    manager.SetMIDICCMinMax(0.1f, 0.9f, 7, 1, false);
    toolbar->OpenConfigMenu();
    EXPECT_NE(menus.Find("Live (default)"), nullptr);
    EXPECT_NE(menus.Find("Generic"), nullptr);
    EXPECT_TRUE(menus.Find("Save Current Config")->enabled);
    EXPECT_TRUE(menus.Find("Delete Current Config")->enabled);
    EXPECT_FALSE(menus.Find("Set User Config As Default")->enabled);
    EXPECT_TRUE(menus.Find("Reset Factory Default Config")->enabled);
}

TEST_F(MidiConfigToolbarTest, SavePopupChecksTheName)
{
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));
    auto* savePopup = Get("MidiSavePopup");

    toolbar->OpenSavePopup();
    EXPECT_TRUE(savePopup->isVisible());
    EXPECT_FALSE(Get("MidiConfig Save Buttons Discard")->isVisible());
    EXPECT_EQ(Editor().GetEditor().getText(), "Live");

    Editor().SetTextBoxText("");
    toolbar->CommitName();
    EXPECT_EQ(Get("Save MidiConfig Name Label")->GetText(), "Please enter a name for this config");
    EXPECT_TRUE(savePopup->isVisible());

    // An existing user name asks; Cancel keeps the text in the open popup.
    Editor().SetTextBoxText("Live");
    toolbar->CommitName();
    EXPECT_EQ(PopupMessage(), "This config name is already in use. Overwrite ?");
    EXPECT_EQ(popup->GetButtonSlot(0).button->GetText(), "Overwrite");
    EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Cancel");
    Answer(1);
    EXPECT_TRUE(savePopup->isVisible());
    EXPECT_EQ(Editor().GetEditor().getText(), "Live");

    const std::string longName(200, 'n');
    Editor().SetTextBoxText(longName);
    toolbar->CommitName();
    EXPECT_FALSE(savePopup->isVisible());
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), longName.substr(0, 127));
    EXPECT_TRUE(manager.IsMIDIConfigExisting(MidiConfigKey{longName.substr(0, 127), false}));
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamForController(7, 0), 5);
    EXPECT_EQ(Shown(), longName.substr(0, 127));
}

TEST_F(MidiConfigToolbarTest, FailingSaveIsLoggedAndTheConfigurationStays)
{
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));
    // A folder below a plain file can never be made.
    const std::string blocker = mFiles.WriteFile("blocker", "x");
    manager.SetFolders(MidiConfigManager::Folders{mFiles / "resources", blocker + "/user", blocker, ""});
    Corvane::Test::CapturingLogSink log;
    toolbar->OpenSavePopup();
    Editor().SetTextBoxText("Keys");
    toolbar->CommitName();
    EXPECT_TRUE(log.Contains("Cannot save MIDI configs"));
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Keys");
}

TEST_F(MidiConfigToolbarTest, UnsavedChangesBeforeAnImport)
{
    MenuAnswers menus;
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));
    manager.SetMIDICCMinMax(0.2f, 0.8f, 7, 0, false);

    const auto import = [&] {
        menus.results.push_back(6);
        toolbar->OpenConfigMenu();
    };
    import();
    EXPECT_EQ(PopupMessage(), "Unsaved changes on the current MIDI config will be lost. Would you like to save your "
                              "current MIDI config?");
    EXPECT_EQ(popup->GetButtonSlot(0).button->GetText(), "Save As");
    EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Discard");
    EXPECT_EQ(popup->GetButtonSlot(2).button->GetText(), "Cancel");
    Answer(0);
    EXPECT_TRUE(Get("MidiSavePopup")->isVisible());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(posted.empty());

    import();
    Answer(1);
    EXPECT_TRUE(requests.empty()) << "the chooser opens after the dialog";
    ASSERT_EQ(posted.size(), 1u);
    posted.front()();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Import MIDI Configuration File ");
    EXPECT_EQ(requests[0].patterns, "*.tmidi");
    EXPECT_FALSE(requests[0].save);
}

TEST_F(MidiConfigToolbarTest, ImportAndExportFiles)
{
    MenuAnswers menus;
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));

    // Exporting onto an existing file replaces it under the file's base name.
    const std::string target = mFiles.WriteFile("out/Stage.tmidi", "old");
    chosenFile = juce::File(target);
    menus.results.push_back(7);
    toolbar->OpenConfigMenu();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Export MIDI Configuration");
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].initialFile.getFileName(), "Live.tmidi");
    EXPECT_NE(ReadFile(target).find("<midiconfig name=\"Stage\" factory=\"0\">"), std::string::npos);
    EXPECT_EQ(toolbar->GetLastExportFolder(), mFiles / "out");

    menus.results.push_back(7);
    toolbar->OpenConfigMenu();
    EXPECT_EQ(requests[1].initialFile.getFullPathName().toStdString(), mFiles / "out/Live.tmidi");

    // The imported configuration becomes the current user one.
    menus.results.push_back(6);
    toolbar->OpenConfigMenu();
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Stage");
    EXPECT_FALSE(manager.GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_EQ(manager.GetCurrentMIDIConfig(false).GetParamForController(7, 0), 5);
    EXPECT_EQ(Shown(), "Stage");

    // A cancelled chooser changes nothing.
    chosenFile = juce::File();
    menus.results.push_back(6);
    toolbar->OpenConfigMenu();
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Stage");
}

TEST_F(MidiConfigToolbarTest, DeletingAsksFirst)
{
    MenuAnswers menus;
    MidiAssignmentConfig generic = MakeConfig("Generic", true, {});
    manager.StoreMIDIConfig(MidiConfigKey{"Generic", true}, generic, false);
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    manager.Install(MakeConfig("Live", false, {{7, 0, 5}}));
    menus.results.push_back(3);
    toolbar->OpenConfigMenu();
    EXPECT_EQ(PopupMessage(), "Are you sure you want to delete this config?");
    Answer(1);
    EXPECT_TRUE(manager.IsMIDIConfigExisting(MidiConfigKey{"Live", false}));
    menus.results.push_back(3);
    toolbar->OpenConfigMenu();
    Answer(0);
    EXPECT_FALSE(manager.IsMIDIConfigExisting(MidiConfigKey{"Live", false}));
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Generic");
    EXPECT_EQ(Shown(), "Generic");
}

TEST_F(MidiConfigToolbarTest, PublishAndUnpublishWriteOneRecordPerAssignment)
{
    manager.Install(MakeConfig("Live", false, {{7, 1, 5}, {10, 0, 6}}));
    manager.SetMIDICCMinMax(0.25f, 0.75f, 7, 1, false);
    manager.SetMIDICCRelative(true, 7, 1, false);
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(builder->data.size(), 2u) << "published once the GUI is built";
    for (const auto& bytes : builder->data)
        EXPECT_EQ(bytes.size(), 24u);
    const Decoded first = Decode(builder->data[0]);
    EXPECT_EQ(std::make_tuple(first.param, first.controller, first.channel), std::make_tuple(5, 7, 1));
    // The range as the configuration stores it (7-bit steps).
    EXPECT_FLOAT_EQ(first.min, manager.GetCurrentMIDIConfig(false).GetControllerMin(7, 1));
    EXPECT_FLOAT_EQ(first.max, manager.GetCurrentMIDIConfig(false).GetControllerMax(7, 1));
    EXPECT_NEAR(first.min, 0.25f, 0.005f);
    EXPECT_EQ(first.relative, 1);
    EXPECT_EQ(first.zero, 0);
    const Decoded second = Decode(builder->data[1]);
    EXPECT_EQ(std::make_tuple(second.param, second.controller, second.channel, second.relative),
              std::make_tuple(6, 10, 0, std::uint8_t{0}));

    // The plug-in hears of the new configuration after its records.
    builder->data.clear();
    RecordingListener listener;
    manager.AddListener(&listener);
    toolbar->Publish();
    manager.RemoveListener(&listener);
    EXPECT_EQ(builder->data.size(), 2u);
    EXPECT_EQ(listener.configChanged, 1);

    builder->data.clear();
    toolbar->Unpublish();
    ASSERT_EQ(builder->data.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        const Decoded d = Decode(builder->data[i]);
        EXPECT_EQ(d.param, i == 0 ? 5 : (i == 1 ? 6 : -1));
        EXPECT_EQ(std::make_tuple(d.controller, d.channel, d.min, d.max, d.relative),
                  std::make_tuple(-1, -1, 0.0f, 1.0f, std::uint8_t{0}));
    }
}

TEST_F(MidiConfigToolbarTest, FallbackConfigurationShowsOrHidesTheFader)
{
    auto* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr);
    std::vector<int> shown;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(toolbar->GetSignal("ShowHideFader", entry));
    boost::signals2::scoped_connection connection =
        (*boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder))
            .connect([&shown](int show) { shown.push_back(show); });
    std::vector<int> last;
    for (const char* name : {"Pocketa", "Tastera", "Pocketa mkII", "Pocketa 3"})
    {
        manager.InstallFallback(MakeConfig(name, true, {}));
        ASSERT_FALSE(shown.empty());
        last.push_back(shown.back());
    }
    EXPECT_EQ(last, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(MidiConfigToolbarTest, ControllerSelectorOrderAndChoice)
{
    const std::string selector = "<combobox title=\"Midi_Settings_Select_MidiController\" param=\"" +
                                 std::to_string(kSelectorParam) + "\" x=\"0\" y=\"600\" w=\"200\" h=\"20\"/>";
    // Every known controller present but not first, plus an unknown one.
    std::vector<std::string> items = {"Other"};
    for (const int row : {13, 12, 11, 10, 9, 8, 7, 6, 5, 0})
        items.push_back(MidiConfigManager::kKnownControllerNames[static_cast<std::size_t>(row)]);
    const auto buildWith = [&](std::vector<std::string> selectorItems) {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<AssignmentBuilder>(&presetManager, &manager, &root, 0);
        builder->SetMidiAssignmentManager(&manager);
        builder->items[kSelectorParam] = std::move(selectorItems);
        const std::string path = mResources.WriteFile(
            "gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"1000\" h=\"800\">" +
                                    kToolbar + selector + "</components></gui>");
        return builder->BuildUI(path);
    };

    ASSERT_TRUE(buildWith(items));
    auto* combo = Get<Combobox>("Midi_Settings_Select_MidiController");
    ASSERT_NE(combo, nullptr);
    std::vector<std::int32_t> order = combo->GetDisplayToParam();
    EXPECT_EQ(order.front(), 10) << "Generic MIDI Controller first";
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Choosing an item loads that controller's default configuration.
    MidiAssignmentConfig tastera = MakeConfig("Tastera", true, {});
    manager.StoreMIDIConfig(MidiConfigKey{"Tastera", true}, tastera, false);
    MenuAnswers menus;
    menus.results.push_back(2);
    Get<CorvaneToolbarMidiConfig>("Toolbar")->onSmartComponentClicked(combo, MouseAt(*combo, 1, 1));
    EXPECT_EQ(combo->GetText(), "Tastera mk3");
    EXPECT_EQ(manager.GetCurrentMidiConfigName(), "Tastera");

    // A two-item selector lacking a known controller is refused.
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(buildWith({"Generic MIDI Controller", "Other"}));
    EXPECT_TRUE(log.Contains("The MIDI Controller expected name Tastera mk3 defined in MidiAssignmentManager has not "
                             "been found on controllers.pref.xml"));
    // One item is not checked.
    EXPECT_TRUE(buildWith({"Generic MIDI Controller"}));
}

TEST_F(MidiConfigToolbarTest, WithoutManagerTheToolbarIsAPlainComponent)
{
    ASSERT_TRUE(Build(kToolbar, false));
    EXPECT_EQ(Get<CorvaneToolbarMidiConfig>("Toolbar"), nullptr);
    EXPECT_NE(Get("Toolbar"), nullptr);
}

TEST_F(MidiConfigToolbarTest, MissingSavePopupFailsTheBuild)
{
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(Build("<toolbar_midiconfig title=\"Toolbar\" x=\"0\" y=\"0\" w=\"400\" h=\"30\"/>"));
    EXPECT_TRUE(log.Contains("Mandatory component MidiSavePopup not found"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::MidiTest
