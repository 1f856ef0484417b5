// The local preset drop-downs built by the UI builder beside a real local
// preset manager over temporary preset folders: the menu with its folder
// headers, delete glyphs and Save entries, deleting after confirmation,
// stepping, the "Global" preset, load errors, Save As through the shared
// popup, and the form whose target follows a discrete parameter.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/dialogs/TextInputPopup.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowser.h"
#include "jucecorvanelib/src/widgets/LocalPresetComboboxBrowserControlled.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Ids in the fake generator. They differ from the param id 0 inside a preset file, which counts
// within the target's own one-parameter block.
constexpr int kLevel = 10;
constexpr int kMode = 11;

/** A preset of the one-parameter target: the level it sets. */
std::string PresetText(const std::string& level)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><protection flag=\"User\"/>"
           "<size nb-params=\"1\"/><param id=\"0\" value=\"" +
           level + "\"/></rootnode>";
}

// The slot's signature is deduced from the arguments, so they must have exactly the types the slot
// was registered with. A missing slot fails the test but returns from this helper alone; the
// caller runs on.
template <typename... Args>
void CallSlot(DeclarativeUI::SmartComponent& component, const std::string& name, Args... args)
{
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(component.GetSlot(name, entry)) << name;
    DeclarativeUI::SignalConnector::SlotFunction<void(Args...)>(entry)(args...);
}

/** Factory F1 and F2, user Bass, Pads/Soft and Pads/Warm: combined indexes
    0-4, Soft at 3. */
class LocalPresetBrowserTest : public UtilityBuildTest
{
protected:
    void SetUp() override
    {
        UtilityBuildTest::SetUp();
        // The builder resolves the names used in the XML through this map, so param="Level"
        // reaches id 10.
        names["Level"] = kLevel;
        generator.params[kLevel].name = "Level";
        generator.params[kLevel].defaultValue = 0.5f;
        names["Mode"] = kMode;
        generator.params[kMode].name = "Mode";
        // The items make this parameter discrete, as the controlled browser demands. Five of them
        // put index i at the value i / 4. "Level" has none and serves as the counterexample in the
        // declaration test.
        generator.params[kMode].items = {"A", "B", "C", "D", "E"};
    }

    static std::string Popups()
    {
        const auto popup = [](const std::string& tag, const std::string& name, const std::string& children) {
            return "<" + tag + " title=\"" + name + "\" x=\"0\" y=\"0\" w=\"400\" h=\"200\">" + children + "</" +
                   tag + ">";
        };
        // Both popups need these exact titles, because the browser's build and the fixture's own
        // lookups find them by name.
        return "<smartcomponent title=\"P\" x=\"0\" y=\"100\" w=\"400\" h=\"300\">" +
               popup("message-popup", "MessagePopup", PopupParts("MessagePopup")) +
               popup("text-input-popup", "TextInputPopup",
                     PopupParts("TextInputPopup", "12", 200,
                                "<textbox title=\"TextInputPopup Text Entry\" x=\"20\" y=\"140\" w=\"300\" "
                                "h=\"20\" editable=\"1\"/>")) +
               "</smartcomponent>";
    }

    /** The browser "W" (of that element) and its manager over "lp", with
        the manager's handler list and the popups as given. */
    bool BuildGui(const std::string& attributes, const std::string& element = "localpresetcombobrowser",
                  bool linked = true, bool popups = true)
    {
        // A test may build more than once, so the components of the previous build go first.
        // Browser and popup pointers obtained from an earlier build must not be used after this.
        root.DeleteAllNamedChildren();
        // A new builder for each build, so GetLastError() and FindComponent() speak of this build
        // alone.
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&undoPresets, &midi, &root, 0, generator);
        recording->names = names;
        const std::string components = "<" + element + " title=\"W\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" " +
                                       attributes + "/>" + (popups ? Popups() : std::string());
        // Two blocks over the same parameter give the manager targets 0 and 1, each with a current
        // preset name of its own. The handler attribute is what links the manager to "W"; without
        // it the browser reports that no manager is linked.
        const std::string actions =
            std::string("<localpresetmanager title=\"LPM\" extension=\"lpr\" path=\"lp\" show-subfolders=\"1\"") +
            (linked ? " handler=\"W\"" : "") +
            "><controlled-block><controlled param=\"Level\"/></controlled-block>"
            "<controlled-block><controlled param=\"Level\"/></controlled-block></localpresetmanager>";
        const std::string path = Write("gui_xml/main.xml",
                                       R"(<gui syntax_version="2"><components x="0" y="0" w="600" h="400">)" +
                                           components + "</components><actions>" + actions + "</actions></gui>");
        return recording->BuildUI(path);
    }
    /** Builds and writes the five presets. */
    LocalPresetComboboxBrowser* BuildWithPresets(const std::string& attributes,
                                                 const std::string& element = "localpresetcombobrowser")
    {
        // Takes attributes that must build; declarations meant to fail go through BuildGui
        // directly.
        EXPECT_TRUE(BuildGui(attributes, element)) << recording->GetLastError();
        auto* browser = dynamic_cast<LocalPresetComboboxBrowser*>(recording->FindComponent("W"));
        if (browser == nullptr || browser->manager == nullptr)
        {
            // An ASSERT macro cannot be used in a function that returns a value, so the failure is
            // recorded here and callers stop on the null pointer.
            ADD_FAILURE() << "no linked browser";
            return nullptr;
        }
        // Factory presets carry 0.1 and user presets 0.2, so the level that arrives tells which
        // group was loaded. The files can be written only after the build, since the manager names
        // the folders.
        for (const char* name : {"F1", "F2"})
            WriteFactory(name, PresetText("0.1"));
        for (const char* name : {"Bass", "Pads/Soft", "Pads/Warm"})
            WriteUser(name, PresetText("0.2"));
        // The files appeared after the manager was built, so the list is read again. The combined
        // order is then F1 0, F2 1, Bass 2, Pads/Soft 3, Pads/Warm 4.
        browser->manager->RefreshPresetList();
        // Drops what was recorded during the build, so an empty list later means that no preset
        // was loaded.
        generator.values.clear();
        return browser;
    }
    void WriteFactory(const std::string& name, const std::string& text)
    {
        Put(Manager().GetFactoryFolder() / (name + ".lpr"), text);
    }
    void WriteUser(const std::string& name, const std::string& text)
    {
        Put(Manager().GetUserFolder() / (name + ".lpr"), text);
    }
    static void Put(const fs::path& path, const std::string& text)
    {
        // A name such as "Pads/Soft" brings a subfolder, which has to exist before the stream can
        // create the file.
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read or refresh.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Looks the browser up on each call, so it follows a rebuild. It needs a build in which "W"
    // exists and is linked to a manager.
    LocalPresetManager& Manager()
    {
        return *dynamic_cast<LocalPresetComboboxBrowser&>(*recording->FindComponent("W")).manager;
    }
    /** Opens the menu; the lines: "F1", "-" (separator), "[Pads]" (header),
        "Soft x" (deletable), "Save (off)", "F2 *" (current). */
    std::vector<std::string> OpenMenu(LocalPresetComboboxBrowser& browser)
    {
        // Each press opens a further menu and the newest is last in the record. IdOf() and
        // Answer() then refer to that one, which is why tests open a menu again before choosing.
        browser.mouseDown(MouseAt(browser));
        std::vector<std::string> lines;
        for (const MenuEntry& entry : menus.menus.back())
        {
            // Separators and headers are told apart before the entry's component is examined. The
            // two marks can combine: a selected user preset reads "Warm x *".
            if (entry.separator)
                lines.push_back("-");
            else if (entry.header)
                lines.push_back("[" + entry.text + "]");
            else if (LocalPresetPopupItem* item = ItemOf(entry))
                lines.push_back(item->GetPresetText() + (item->IsDeletable() ? " x" : "") + (item->IsCurrent() ? " *" : ""));
            else
                lines.push_back(entry.text + (entry.enabled ? "" : " (off)"));
        }
        return lines;
    }
    // Null for entries that hold no preset item, such as Save and Save As; OpenMenu() uses this to
    // tell presets from commands.
    static LocalPresetPopupItem* ItemOf(const MenuEntry& entry)
    {
        auto* holder = dynamic_cast<LocalPresetPopupItem::Holder*>(entry.custom);
        return holder != nullptr ? &holder->GetItem() : nullptr;
    }
    /** The id of the open menu's item of that text. */
    int IdOf(const std::string& text) const
    {
        for (const MenuEntry& entry : menus.Items())
            if (entry.text == text)
                return entry.id;
        // The failure is recorded and 0 returned, the result JUCE itself gives for a menu closed
        // without a choice.
        ADD_FAILURE() << "no item " << text;
        return 0;
    }
    void Choose(LocalPresetComboboxBrowser& browser, const std::string& text)
    {
        OpenMenu(browser);
        menus.Answer(IdOf(text));
    }
    TextInputPopup* TextInput() const { return dynamic_cast<TextInputPopup*>(recording->FindComponent("TextInputPopup")); }
    MessagePopup* Messages() const { return dynamic_cast<MessagePopup*>(recording->FindComponent("MessagePopup")); }
    // Calls the popup's click handler directly with the button in that slot. Slot 0 is the
    // confirming button in both popups.
    static void Press(IMessagePopup& popup, int slot)
    {
        DeclarativeUI::SmartComponent* button = popup.GetButtonSlot(slot).button;
        ASSERT_NE(button, nullptr);
        popup.GetComponent().onSmartComponentClicked(button, DeclarativeUI::Test::EventOn(*button));
    }
    std::string MessageText() const
    {
        return Messages()->GetMessageComponent() != nullptr ? Messages()->GetMessageComponent()->GetText() : "";
    }
    float LastLevel() const
    {
        // -1 stands for nothing loaded; the levels used in the tests lie between 0 and 1.
        return generator.values.empty() ? -1.0f : generator.values.back().value;
    }
};

TEST_F(LocalPresetBrowserTest, TheMenuListsFactoryThenUserPresetsUnderTheirFoldersWithSaveForUserPresetsOnly)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets(R"(show-save="1" show-preset-name="1")");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetText(), "None");
    // Save sits at index 8 and F2 at index 1, the positions used below. Save is off here because
    // nothing is selected yet.
    EXPECT_EQ(OpenMenu(*browser), (std::vector<std::string>{"F1", "F2", "-", "Bass x", "[Pads]", "Soft x", "Warm x",
                                                             "-", "Save (off)", "Save As"}));

    // Answers the menu opened in the line before; the id is looked up in that same menu.
    menus.Answer(IdOf("F2"));
    EXPECT_EQ(browser->GetSelectedIndex(), 1);
    EXPECT_EQ(browser->GetText(), "F2");
    EXPECT_FLOAT_EQ(LastLevel(), 0.1f);
    EXPECT_EQ(OpenMenu(*browser)[1], "F2 *");
    EXPECT_EQ(OpenMenu(*browser)[8], "Save (off)") << "a factory preset is never overwritten";

    menus.Answer(IdOf("Warm"));
    EXPECT_EQ(browser->GetSelectedIndex(), 4);
    EXPECT_EQ(OpenMenu(*browser)[8], "Save");

    // Presets changed on disk: the name no longer matches, nothing is ticked.
    fs::remove(Manager().GetUserFolder() / "Bass.lpr");
    // Opening the menu reads the folders again. Without Bass four presets remain, so Warm has
    // moved from 4 to 3 and the old index 4 would point past the end; the selection is dropped to
    // -1 instead.
    const std::vector<std::string> lines = OpenMenu(*browser);
    EXPECT_EQ(browser->GetSelectedIndex(), -1);
    // OpenMenu() puts the tick mark last in a line, so the last character is enough to find it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.back() == '*'; }), 0);
}

TEST_F(LocalPresetBrowserTest, APressOnTheDeleteGlyphAsksFirstAndOkDeletesThatPreset)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets({});
    ASSERT_NE(browser, nullptr);
    OpenMenu(*browser);
    LocalPresetPopupItem* soft = nullptr;
    for (const MenuEntry& entry : menus.Items())
        if (entry.text == "Soft")
            soft = ItemOf(entry);
    ASSERT_NE(soft, nullptr);
    // The item gets a size by hand so that the glyph has a place: x = 180 of 200 falls on it at
    // the right edge, while x = 2 further down falls on the name.
    soft->setSize(200, 20);
    soft->mouseDown(MouseAt(*soft, 180.0f, 10.0f));
    // The press by itself only notes the request; the menu's answer carries it out. That is why
    // the question appears now and why the file still exists until OK is pressed.
    menus.Answer(IdOf("Soft"));

    ASSERT_TRUE(Messages()->isVisible());
    EXPECT_EQ(MessageText(), "Are you sure you want to remove this preset ?");
    EXPECT_TRUE(generator.values.empty()) << "nothing loaded";
    EXPECT_TRUE(fs::exists(Manager().GetUserFolder() / "Pads/Soft.lpr"));
    Press(*Messages(), 0);
    EXPECT_FALSE(fs::exists(Manager().GetUserFolder() / "Pads/Soft.lpr"));
    EXPECT_TRUE(fs::exists(Manager().GetUserFolder() / "Pads/Warm.lpr"));

    // A press on the name loads: the request is one menu's only.
    OpenMenu(*browser);
    for (const MenuEntry& entry : menus.Items())
        if (entry.text == "Warm")
            ItemOf(entry)->mouseDown(MouseAt(*ItemOf(entry), 2.0f, 2.0f));
    menus.Answer(IdOf("Warm"));
    // The current name is the bare "Warm", without its folder.
    EXPECT_EQ(browser->GetCurrentPresetName(), "Warm");
}

TEST_F(LocalPresetBrowserTest, StepsWrapFromNoSelectionAndUnselectClearsTheName)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets(R"(show-preset-name="1" none-text="-")");
    ASSERT_NE(browser, nullptr);
    // From no selection, -1, one step forward gives index 0.
    CallSlot(*browser, "SetNextItem");
    EXPECT_EQ(browser->GetSelectedIndex(), 0);
    EXPECT_EQ(browser->GetText(), "F1");

    CallSlot(*browser, "UnselectPreset");
    EXPECT_EQ(browser->GetSelectedIndex(), -1);
    // Unselecting also clears the name held by the manager, here for target 0, the one this
    // browser uses by default.
    EXPECT_EQ(Manager().GetCurrentNames()[0], "");
    EXPECT_EQ(browser->GetText(), "-");

    CallSlot(*browser, "SetPreviousItem");
    // With five presets the step back is -1 - 1 + 5 = 3, so Soft is selected and not the last
    // preset, Warm. Two steps forward then go 3, 4 and round to 0.
    EXPECT_EQ(browser->GetSelectedIndex(), 3) << "N - 2 from no selection";
    EXPECT_EQ(browser->GetText(), "Soft");
    CallSlot(*browser, "SetNextItem");
    CallSlot(*browser, "SetNextItem");
    EXPECT_EQ(browser->GetSelectedIndex(), 0);
}

TEST_F(LocalPresetBrowserTest, TheGlobalPresetIsKeptFromDeletionAndOnlyReachedWithUseGlobal)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets({});
    ASSERT_NE(browser, nullptr);
    // The file is written after the list was refreshed; opening the menu below picks it up.
    WriteUser("Global", PresetText("0.3"));
    const std::string before = Read(Manager().GetUserFolder() / "Global.lpr");
    // Without use-global both slots do nothing: the file keeps its text and no value reaches the
    // generator. In the menu "Global" is then an ordinary user preset that can be deleted.
    CallSlot(*browser, "SaveGlobal");
    CallSlot(*browser, "LoadGlobal");
    EXPECT_EQ(Read(Manager().GetUserFolder() / "Global.lpr"), before);
    EXPECT_TRUE(generator.values.empty());
    // Index 4 follows F1, F2, the separator and Bass, in the second half of the test as well.
    EXPECT_EQ(OpenMenu(*browser)[4], "Global x");

    // The rebuild destroys the first browser, so the pointer is replaced before anything else uses
    // it.
    browser = BuildWithPresets(R"(use-global="1")");
    ASSERT_NE(browser, nullptr);
    WriteUser("Global", PresetText("0.3"));
    SignalLog signals;
    signals.Listen(*browser, "GlobalPresetClicked");
    EXPECT_EQ(OpenMenu(*browser)[4], "Global") << "no delete glyph";
    menus.Answer(IdOf("Global"));
    // Choosing the entry both emits the signal and loads the preset, whose 0.3 differs from the
    // levels of the other files.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"GlobalPresetClicked:1"}));
    EXPECT_FLOAT_EQ(LastLevel(), 0.3f);

    // Saving takes the level from the generator, so the 0.75 found in the file must have come from
    // this line.
    generator.params[kLevel].value = 0.75f;
    CallSlot(*browser, "SaveGlobal");
    EXPECT_NE(Read(Manager().GetUserFolder() / "Global.lpr").find("0.75"), std::string::npos)
        << Read(Manager().GetUserFolder() / "Global.lpr");
    // Cleared so that the level read next can only come from LoadGlobal.
    generator.values.clear();
    CallSlot(*browser, "LoadGlobal");
    EXPECT_FLOAT_EQ(LastLevel(), 0.75f);
}

TEST_F(LocalPresetBrowserTest, AFailedLoadShowsTheManagersErrorAndKeepsTheSelection)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets({});
    ASSERT_NE(browser, nullptr);
    // A first successful load gives the test a selection that the failed one could lose.
    Choose(*browser, "F1");
    ASSERT_EQ(browser->GetSelectedIndex(), 0);
    // F2 stays in the list with unreadable content, so the failure arises on loading and not on
    // listing.
    WriteFactory("F2", "not a preset");
    Choose(*browser, "F2");
    ASSERT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(MessageText(), Manager().GetErrorText());
    // Without this check the comparison above would also hold if both texts were empty.
    EXPECT_FALSE(MessageText().empty());
    EXPECT_EQ(browser->GetSelectedIndex(), 0);
    EXPECT_EQ(browser->GetCurrentPresetName(), "F1");
}

TEST_F(LocalPresetBrowserTest, SaveAsOpensTheSharedPopupAndSelectsTheNewUserPreset)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets(R"(show-save="1")");
    ASSERT_NE(browser, nullptr);
    Choose(*browser, "Bass");
    Choose(*browser, "Save As");
    TextInputPopup* popup = TextInput();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Save As");
    ASSERT_NE(popup->GetTextBox(), nullptr);
    // The popup opens with the name of the current preset as its suggestion.
    EXPECT_EQ(popup->GetTextBox()->GetEditor().getText().toStdString(), "Bass");

    // The restriction keeps the allowed characters and at most 256 of them.
    popup->GetTextBox()->GetEditor().setText({});
    // Inserting at the caret passes through the editor's input filter, as typing does. Of the 600
    // characters the 300 slashes are dropped, and the 300 letters left are cut to 256.
    popup->GetTextBox()->GetEditor().insertTextAtCaret(juce::String::repeatedString("a/", 300));
    EXPECT_EQ(popup->GetTextBox()->GetEditor().getText(), juce::String::repeatedString("a", 256));

    popup->SetText("My Pad");
    Press(*popup, 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(fs::exists(Manager().GetUserFolder() / "My Pad.lpr"));
    // Presets in the user folder itself come before those in subfolders, so the new one takes
    // index 3 and moves Soft to 4 and Warm to 5.
    EXPECT_EQ(browser->GetSelectedIndex(), 3) << "F1 F2 Bass [My Pad] Soft Warm";
    EXPECT_EQ(browser->GetCurrentPresetName(), "My Pad");

    // Save As refuses an existing name: the error shows, the file stays.
    generator.params[kLevel].value = 0.9f;
    // The level was changed just before, so an overwritten Bass would differ from this copy.
    const std::string bass = Read(Manager().GetUserFolder() / "Bass.lpr");
    Choose(*browser, "Save As");
    popup->SetText("Bass");
    Press(*popup, 0);
    EXPECT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Read(Manager().GetUserFolder() / "Bass.lpr"), bass);
    EXPECT_EQ(browser->GetCurrentPresetName(), "My Pad");
}

TEST_F(LocalPresetBrowserTest, TheManagersNameChangesSelectTheirPresetForThisTargetOnly)
{
    LocalPresetComboboxBrowser* browser = BuildWithPresets(R"(show-preset-name="1" target-id="1")");
    ASSERT_NE(browser, nullptr);
    // Target 0 is not this browser's, so the name is ignored although F2 exists.
    browser->OnPresetNameChanged(0, "F2");
    EXPECT_EQ(browser->GetSelectedIndex(), -1);
    // The manager's name includes the folder, and the browser finds index 4 by it and shows it as
    // given. A name that is not in the list clears the selection.
    browser->OnPresetNameChanged(1, "Pads/Warm");
    EXPECT_EQ(browser->GetSelectedIndex(), 4);
    EXPECT_EQ(browser->GetText(), "Pads/Warm");
    browser->OnPresetNameChanged(1, "Gone");
    EXPECT_EQ(browser->GetSelectedIndex(), -1);
}

TEST_F(LocalPresetBrowserTest, TheControlledFormTakesItsTargetFromTheDiscreteParameter)
{
    // The cast checks that this element builds the derived class; BuildWithPresets() returns the
    // base type.
    auto* browser = dynamic_cast<LocalPresetComboboxBrowserControlled*>(
        BuildWithPresets(R"(param="Mode" target-id-offset="2")", "localpresetcombobrowser_controlled"));
    ASSERT_NE(browser, nullptr);
    struct Case
    {
        float value;
        int target;
    };
    // Five items: index i at i / 4.
    for (const Case& c : {Case{0.0f, 0}, Case{0.25f, 0}, Case{0.5f, 0}, Case{0.75f, 1}, Case{1.0f, 2}})
    {
        // The target is the item index minus the offset 2, but not below 0. A value of 0.75 is
        // index 3 and gives target 1, while 0.25 is index 1 and would give -1, so it becomes 0.
        generator.params[kMode].value = c.value;
        browser->UpdateViewFromModel(kMode);
        EXPECT_EQ(browser->GetTargetId(), c.target) << c.value;
    }
    // The last case left target 2, and BuildGui() declares blocks for 0 and 1 only, so the value
    // returns to 0.75 before a preset is loaded.
    generator.params[kMode].value = 0.75f;
    browser->UpdateViewFromModel(kMode);
    CallSlot(*browser, "SetNextItem");
    EXPECT_EQ(Manager().GetCurrentNames()[1], "F1") << "loads into target 1";
    EXPECT_EQ(Manager().GetCurrentNames()[0], "");
}

TEST_F(LocalPresetBrowserTest, DeclarationErrorsStopTheBuild)
{
    struct Case
    {
        std::string element;
        std::string attributes;
        bool linked;
        bool popups;
        std::string message;
    };
    // Each case departs from a working declaration in one respect: a parameter without items, a
    // manager without its handler, or a GUI without the popups.
    const std::vector<Case> cases = {
        {"localpresetcombobrowser_controlled", R"(param="Level")", true, true,
         "Local Preset Combo Browser Controlled: parameter must be discrete."},
        {"localpresetcombobrowser", {}, false, true, "Local Preset Combo Browser : no manager linked."},
        {"localpresetcombobrowser", {}, true, false, "Mandatory component TextInputPopup not found."},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildGui(c.attributes, c.element, c.linked, c.popups)) << c.message;
        // Searches for the message inside the error, so text added around it by the builder does
        // not matter.
        EXPECT_NE(recording->GetLastError().find(c.message), std::string::npos) << recording->GetLastError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
