// The toolbar's settings and preset-info menus, its exports and its
// imports, over the real browser controller; menus and file dialogs answer
// from the test.

#include "PresetToolbarTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/PresetBrowser/PresetFileChooser.h"
#include "jucecorvanelib/src/PresetBrowser/TagsController.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Archive entries carry a date the zip format can hold (from 1980 on).
const juce::Time kEntryTime(2026, 0, 1, 12, 0);
namespace fs = std::filesystem;

/** The dialogs answer with the files the test names; every request is kept. */
class ChooserAnswer
{
public:
    // The runner is set through a static call, so from here on the chooser requests go to this
    // object. The lambda holds this, which is why copying is deleted below. It calls done before
    // it returns, so an export or import has its answer without a message loop.
    ChooserAnswer()
    {
        PresetFileChooser::SetRunner([this](const PresetFileChooser::Request& request, PresetFileChooser::Answer done) {
            requests.push_back(request);
            juce::Array<juce::File> files;
            // An empty answer passes on an empty list, which the tests use as a cancelled dialog.
            for (const std::string& path : answer)
                files.add(juce::File(juce::String::fromUTF8(path.c_str())));
            done(files);
        });
    }
    // An empty runner replaces the lambda, which would otherwise keep pointing at a destroyed
    // object.
    ~ChooserAnswer() { PresetFileChooser::SetRunner({}); }
    ChooserAnswer(const ChooserAnswer&) = delete;
    ChooserAnswer& operator=(const ChooserAnswer&) = delete;

    // Stays set from one request to the next, so a test that wants another outcome must assign it
    // again.
    std::vector<std::string> answer;
    // Grows with each request; a reference to an element holds only until the next dialog opens.
    std::vector<PresetFileChooser::Request> requests;
};

/** The last menu as "submenu>text", "[x]" when ticked, "(off)" when
    disabled, "-" for a separator of the main menu. */
std::vector<std::string> Shown(const MenuCapture& menus)
{
    // Needs at least one captured menu, since back() on an empty list is undefined.
    std::vector<std::string> texts;
    for (const MenuEntry& entry : menus.menus.back())
    {
        // A separator inside a submenu keeps its prefix and reads "Add To Playlist>-". A ticked
        // "Dark" in "Theme" reads "Theme>Dark[x]".
        const std::string prefix = entry.subMenu.empty() ? "" : entry.subMenu + ">";
        texts.push_back(entry.separator ? prefix + "-"
                                        : prefix + entry.text + (entry.ticked ? "[x]" : "") +
                                              (entry.enabled ? "" : "(off)"));
    }
    return texts;
}

// Answers the menu with the id of the first entry that matches. It compares the raw text, without
// the marks Shown adds, so a ticked "Red[x]" is chosen as "Red".
void Choose(MenuCapture& menus, const std::string& subMenu, const std::string& text)
{
    for (const MenuEntry& entry : menus.Items())
        if (entry.subMenu == subMenu && entry.text == text)
        {
            menus.Answer(entry.id);
            return;
        }
    // This failure does not stop the test, so the menu is still answered, with 0 as for a
    // dismissal, and does not stay pending.
    ADD_FAILURE() << "no entry " << subMenu << ">" << text;
    menus.Answer(0);
}

// Compares whole texts, marks included: "Blue" is found only when that entry is neither ticked nor
// disabled.
bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

/** A base view that counts its rebuilds, over a root view. */
class RebuildCounter : public DeclarativeUI::BaseView
{
public:
    RebuildCounter(DeclarativeUI::UIBuilder* builder, DeclarativeUI::ViewComp* root) : BaseView(builder, root, true) {}
    // Counts instead of rebuilding, so the views the test holds pointers to are not replaced by
    // this call.
    void Rebuild() override { ++rebuilds; }
    int rebuilds = 0;
};

// Builds toolbars with a fixed export time and reads their menus as lists of text. An opened menu
// stays pending until the test answers it through Choose or menus.Answer, so each opening is
// paired with one of these.
class ToolbarMenusTest : public PresetToolbarTest
{
protected:
    // Undoes what outlives a test before the base fixture goes. A marker left behind would add
    // tool entries to later menus, and the URL launcher may hold a reference to a local of the
    // finished test body.
    void TearDown() override
    {
        for (const fs::path& marker : mMarkers)
            fs::remove(marker);
        DeclarativeUI::SmartComponent::SetUrlLauncher(nullptr);
        PresetToolbarTest::TearDown();
    }
    // Returns null when the XML does not build, so callers assert on it first. A test may call
    // this again with other attributes and then work with the newer pointer.
    BrowserToolbarPreset* Toolbar(const std::string& attributes = {})
    {
        BrowserToolbarPreset* built = BuildToolbar(ToolbarXml(attributes));
        if (built != nullptr)
        {
            MakeCurrentPreset(Preset(0));
            // Seven past five in the afternoon, local time.
            std::tm local{};
            // tm_year counts from 1900 and tm_mon from 0, so these fields mean 4 March 2026,
            // 17:05, and exported names end in "20260304_17h05".
            local.tm_year = 2026 - 1900;
            local.tm_mon = 2;
            local.tm_mday = 4;
            local.tm_hour = 17;
            local.tm_min = 5;
            // A negative value lets mktime decide whether daylight saving applies; a fixed choice
            // could move the hour in some time zones.
            local.tm_isdst = -1;
            const std::time_t at = std::mktime(&local);
            // The time is captured by value because the clock is called after this function has
            // returned.
            built->SetExportClock([at] { return at; });
        }
        return built;
    }
    fs::path Tmp() const { return fs::path(Root()); }
    /** A marker file of the maker folder, removed after the test. */
    void Marker(const std::string& name)
    {
        // The name is appended directly to this string below, so the folder must end with a
        // separator.
        const std::string folder = Resources::GetInstance().GetMakerFolder();
        // Checked before anything is written, so no marker lands in a real user folder. A failed
        // ASSERT leaves only this helper: the marker is then not written and the test runs on.
        ASSERT_NE(folder.find("corvane-test-"), std::string::npos) << "inside the test's home: " << folder;
        fs::create_directories(fs::u8path(folder));
        // The unnamed stream is closed at the end of the statement, so the file is complete when
        // the next menu looks for it.
        std::ofstream(fs::u8path(folder + name)) << "1";
        mMarkers.push_back(fs::u8path(folder + name));
    }
    // Opens the menu through its slot, as a click would, and leaves it pending for the caller to
    // answer. The empty list covers the case where no menu was ever captured, which Shown cannot
    // take.
    std::vector<std::string> OpenSettings(BrowserToolbarPreset& toolbar)
    {
        DeclarativeUI::Test::SlotFunctionCall<void()>(toolbar, "OpenSettingsMenu");
        EXPECT_TRUE(menus.Pending());
        return menus.menus.empty() ? std::vector<std::string>{} : Shown(menus);
    }

    MenuCapture menus;
    // Being a member, it replaces the file dialogs for the whole of each test, including tests
    // that never set an answer.
    ChooserAnswer chooser;
    std::vector<fs::path> mMarkers;
};

//--- Settings menu ------------------------------------------------------------------------

TEST_F(ToolbarMenusTest, TheSettingsMenuListsItsSectionsAndDropsTheSaveSectionWhenSavingIsOff)
{
    // The entries are compared as a whole list, so order, separators and extra entries count too.
    struct Case
    {
        std::string attributes;
        std::vector<std::string> entries;
    };
    const std::vector<Case> cases = {
        {"",
         {"New Preset", "-", "Save Preset", "Save Preset As...", "Save as Opening Preset", "Import...",
          "Export>Export Preset...", "Export Bank>B", "-", "Resize Window>Zoom Out", "Resize Window>Zoom In", "-",
          "Tutorials", "About", "-"}},
        {"enable-save=\"0\"",
         {"New Preset", "-", "Resize Window>Zoom Out", "Resize Window>Zoom In", "-", "Tutorials", "About", "-"}},
    };
    // The browser is needed before the first toolbar here, because it supplies the path of the
    // default preset.
    MakeBrowser();
    const fs::path newPreset = fs::u8path(browser->GetDefaultPresetPath());
    // The file is created and later removed at this path, so it must be in the test's home.
    ASSERT_NE(newPreset.string().find("corvane-test-"), std::string::npos) << "inside the test's home";
    fs::create_directories(newPreset.parent_path());
    // The content does not matter: the menu entry depends on the file being there, and the loader
    // only records the request.
    std::ofstream(newPreset) << "x";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        BrowserToolbarPreset* toolbar = Toolbar(c.attributes);
        ASSERT_NE(toolbar, nullptr) << Error();
        EXPECT_EQ(OpenSettings(*toolbar), c.entries);
        EXPECT_TRUE(toolbar->GetSettingsButton()->GetToggleState()) << "on while the menu shows";
        EXPECT_EQ(menus.targets.back(), toolbar->GetSettingsButton());
        // Inside the editor, so a popup an entry opens keeps the keys.
        ASSERT_NE(toolbar->getTopLevelComponent(), toolbar);
        EXPECT_EQ(menus.parents.back(), toolbar->getTopLevelComponent());
        // The button's toggle state follows the menu: it is on while the menu is pending and goes
        // off with the answer, even when nothing was chosen.
        menus.Answer(0);
        EXPECT_FALSE(toolbar->GetSettingsButton()->GetToggleState());
    }

    // "New Preset" loads the file synchronously and unliked.
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // The returned texts are not needed; the call only opens the menu that Choose then answers.
    OpenSettings(*toolbar);
    Choose(menus, "", "New Preset");
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].path, newPreset.generic_string());
    EXPECT_EQ(mManager.Loader().requests[0].async, 0);

    // Without the file there is no entry and no separator for it.
    fs::remove(newPreset);
    // The same toolbar is asked again, so the file must be looked up at each opening and not once
    // when the toolbar is built.
    EXPECT_NE(OpenSettings(*toolbar).front(), "New Preset");
    menus.Answer(0);
}

TEST_F(ToolbarMenusTest, ZoomEntriesNameTheirKeysOnlyWhereTheKeysWork)
{
    struct Case
    {
        bool standalone;
        int host;
        std::vector<std::string> entries;
    };
    // The key names appear when the toolbar is standalone or when the host value is 1; with false
    // and 0 the plain texts remain.
    const std::vector<Case> cases = {
        {true, 0, {"Zoom Out (Ctrl -)", "Zoom In (Ctrl +)"}},
        {false, 1, {"Zoom Out (Ctrl -)", "Zoom In (Ctrl +)"}},
        {false, 0, {"Zoom Out", "Zoom In"}},
    };
    MakeBrowser();
    for (const Case& c : cases)
    {
        // Built by hand and not from XML, because the standalone and host values are constructor
        // arguments here.
        BrowserToolbarPreset toolbar("Hand", &mManager, c.standalone, c.host, 0);
        juce::PopupMenu menu;
        toolbar.AddResizeItems(menu);
        std::vector<std::string> texts;
        // The recursive iterator also returns an item that merely opens a submenu. Skipping those
        // leaves the entries that can be chosen.
        for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
            if (it.getItem().subMenu == nullptr)
                texts.push_back(it.getItem().text.toStdString());
        EXPECT_EQ(texts, c.entries) << c.standalone << " " << c.host;
    }
}

TEST_F(ToolbarMenusTest, ResolutionsAreTickedAndChosenThemesSwitchOnlyToAnotherSkin)
{
    BrowserToolbarPreset* toolbar = Toolbar("extension=\"tpr\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    Emissions zoomIn(*toolbar, "ZoomIn");
    // A reference to the builder's own context, so each change below is seen by the next menu
    // without building the toolbar again.
    DeclarativeUI::SShared& context = builder->GetContext();
    context.resolutions = {{"90%", "", 400, 300}, {"110%", "", 800, 600}};
    // The tick follows this name: "110%" gives "Resize Window>110%[x]", while "90%" stays without
    // a mark.
    context.currentResolution = "110%";
    context.skins = {{"dark", "Dark", ""}};
    std::vector<std::string> shown = OpenSettings(*toolbar);
    EXPECT_TRUE(Has(shown, "Resize Window>90%") && Has(shown, "Resize Window>110%[x]"));
    EXPECT_FALSE(Has(shown, "Theme>Dark")) << "one skin offers no choice";
    // A resolution is written straight into the context, whereas Zoom In only emits a signal for
    // others to act on.
    Choose(menus, "Resize Window", "90%");
    EXPECT_EQ(context.currentResolution, "90%");
    OpenSettings(*toolbar);
    Choose(menus, "Resize Window", "Zoom In");
    EXPECT_EQ(zoomIn.Values().size(), 1u);

    // Declared before the counter that is built over it, so the root view is destroyed after the
    // counter.
    DeclarativeUI::ViewComp root("Root");
    RebuildCounter base(builder.get(), &root);
    // The counter must be the builder's base view, or a rebuild count of 0 further down would
    // prove nothing.
    ASSERT_EQ(builder->GetBaseView(), &base);
    Emissions willRebuild(root, "GuiWillRebuild");
    // With a second skin the Theme submenu appears; with one skin it was left out.
    context.skins = {{"dark", "Dark", ""}, {"light", "Light", ""}};
    context.currentSkin = "dark";
    shown = OpenSettings(*toolbar);
    EXPECT_TRUE(Has(shown, "Theme>Dark[x]") && Has(shown, "Theme>Light"));
    Choose(menus, "Theme", "Dark");
    EXPECT_TRUE(mManager.slotValues.empty()) << "the current skin changes nothing";
    EXPECT_TRUE(willRebuild.Values().empty());
    OpenSettings(*toolbar);
    Choose(menus, "Theme", "Light");
    // Only the switch to another skin writes a slot value. The list was empty after choosing
    // "Dark", so this single entry comes from "Light".
    EXPECT_EQ(mManager.slotValues, (std::vector<std::string>{"__SKIN__=light@0"}));
    EXPECT_EQ(willRebuild.Values().size(), 1u) << "the root view hears of the rebuild";
    EXPECT_EQ(base.rebuilds, 0) << "the rebuild waits for its timer";
}

TEST_F(ToolbarMenusTest, AudioSettingsDeveloperAndHelpEntriesFollowTheirSwitches)
{
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    Emissions audio(*toolbar, "OpenAudioSettings");
    // The entry is absent until the slot below is called with 1, and this toolbar then shows it at
    // its next opening.
    EXPECT_FALSE(Has(OpenSettings(*toolbar), "Audio Midi Settings"));
    menus.Answer(0);
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*toolbar, "SetAudioSettingsEnabled", 1);
    OpenSettings(*toolbar);
    Choose(menus, "", "Audio Midi Settings");
    EXPECT_EQ(audio.Values().size(), 1u);

    // The sound-design entries, then the marker files of the tools.
    DeclarativeUI::ViewComp root("Root");
    RebuildCounter base(builder.get(), &root);
    Emissions willRebuild(root, "GuiWillRebuild");
    // The first switch brings in the sound-design entries, the second decides the tick and whether
    // the window entry is listed.
    mManager.soundDesignerMenu = true;
    mManager.soundDesign = true;
    std::vector<std::string> shown = OpenSettings(*toolbar);
    // The trailing spaces belong to the entry texts, so the tick mark follows a space and Choose
    // must be given the space as well.
    EXPECT_TRUE(Has(shown, "Sound Designer Mode [x]") && Has(shown, "Open Sound Design Window "));
    EXPECT_FALSE(Has(shown, "Open Tuto Editor Window ") || Has(shown, "Open Debug Window "));
    // Choosing the ticked entry turns the mode off in the manager and announces a rebuild on the
    // root view.
    Choose(menus, "", "Sound Designer Mode ");
    EXPECT_FALSE(mManager.soundDesign);
    EXPECT_EQ(willRebuild.Values().size(), 1u);
    // Written while the toolbar exists, so the debug entry can appear only if the marker files are
    // checked when the menu opens.
    Marker("tutoeditormode.txt");
    Marker("debugmode.txt");
    shown = OpenSettings(*toolbar);
    // With the mode off its entry stays, unticked, but the design window is no longer offered. The
    // debug entry does not need the mode.
    EXPECT_TRUE(Has(shown, "Sound Designer Mode ") && !Has(shown, "Open Sound Design Window "));
    EXPECT_TRUE(Has(shown, "Open Debug Window "));
    EXPECT_FALSE(Has(shown, "Open Tuto Editor Window ")) << "a GUI without tutorials (the window tests give it some)";
    EXPECT_FALSE(Has(shown, "NKS2 Viewer "));
    menus.Answer(0);

    // Help: a file name is a file of the resources folder; an empty address hides its entry.
    std::vector<std::string> opened;
    // Collects the addresses instead of opening them. It refers to a local list, which is why
    // TearDown clears the launcher.
    DeclarativeUI::SmartComponent::SetUrlLauncher([&opened](const std::string& url) { opened.push_back(url); });
    builder->GetContext().GetStringConstants()["USER_MANUAL_URL"] = "README.md";
    builder->GetContext().GetStringConstants()["FAQ_URL"] = "";
    shown = OpenSettings(*toolbar);
    EXPECT_TRUE(Has(shown, "Help>User Manual"));
    EXPECT_FALSE(Has(shown, "Help>FAQ"));
    Choose(menus, "Help", "User Manual");
    // The expected address is built with the same JUCE classes, so characters that need escaping
    // in the folder name compare equal. The prefix check after it shows independently that it is a
    // file address.
    const juce::File readme =
        juce::File(juce::String(Resources::GetInstance().GetResourcesFolder())).getChildFile("README.md");
    EXPECT_EQ(opened, (std::vector<std::string>{juce::URL(readme).toString(false).toStdString()}));
    EXPECT_EQ(opened.front().rfind("file://", 0), 0u);
}

//--- Preset-info menu ---------------------------------------------------------------------

TEST_F(ToolbarMenusTest, TheInfoMenuDeletesTagsAndAddsToPlaylistsForTheShownPreset)
{
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    Emissions deleted(*toolbar, "DeletePreset");
    Emissions deletedFromPlaylist(*toolbar, "DeletePlaylistPreset");
    Emissions newPlaylist(*toolbar, "CreateNewPlaylist");
    // Leaves the menu pending, so every call is followed by a choice or by menus.Answer(0).
    const auto openInfo = [&] {
        DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "PresetInfoMenuClicked");
        return Shown(menus);
    };

    // A user preset without playlists or recommendations.
    std::vector<std::string> shown = openInfo();
    EXPECT_TRUE(Has(shown, "Delete Preset"));
    EXPECT_FALSE(Has(shown, "Discover Similar Presets"));
    EXPECT_TRUE(Has(shown, "Add To Playlist>+ New Playlist"));
    EXPECT_FALSE(Has(shown, "Add To Playlist>-")) << "no separator without playlists";
    // The toolbar only emits the signal, so the same preset can stay current for the steps that
    // follow.
    Choose(menus, "", "Delete Preset");
    EXPECT_EQ(deleted.Values().size(), 1u);
    openInfo();
    Choose(menus, "Add To Playlist", "+ New Playlist");
    EXPECT_EQ(newPlaylist.Values().size(), 1u);

    // An unsaved conversion cannot be deleted; recommendations add their entry.
    PresetDataId converted = Preset(0);
    // Only this copy of the id is changed; making it current is what the menu reacts to.
    converted.convertedToMulti = true;
    MakeCurrentPreset(converted);
    mManager.recommendations = true;
    shown = openInfo();
    EXPECT_FALSE(Has(shown, "Delete Preset"));
    EXPECT_TRUE(Has(shown, "Discover Similar Presets"));
    menus.Answer(0);

    // A playlist preset: no tags, no playlists, its own delete signal.
    PresetDataId fromPlaylist = Preset(0);
    fromPlaylist.SetPlaylistPreset(1);
    MakeCurrentPreset(fromPlaylist);
    shown = openInfo();
    // rfind with position 0 is a starts-with test, so it rules out every entry of the submenu and
    // its separators.
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(),
                             [](const std::string& text) { return text.rfind("Add To Playlist", 0) == 0; }));
    EXPECT_FALSE(Has(shown, "Red"));
    Choose(menus, "", "Delete Preset");
    EXPECT_EQ(deletedFromPlaylist.Values().size(), 1u);
    // Still 1 from the first deletion: the same entry text now led to the playlist signal alone.
    EXPECT_EQ(deleted.Values().size(), 1u);
}

TEST_F(ToolbarMenusTest, ATagEntryActsOnEverySelectedRow)
{
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    TagsController tagsController(browser);
    // Only the second preset gets the tag, so the three selected rows start out mixed.
    ASSERT_TRUE(tagsController.AddPresetsToTag({paths[1]}, "Red"));
    // Three rows can be selected together only after multiple selection is on; the count below
    // confirms it before the menu opens.
    page->GetResultList()->SetMultiSelection(true);
    page->GetResultList()->SetSelection({0, 1, 2}, false);
    ASSERT_EQ(Model().selectedIndexes.size(), 3u);
    const std::vector<std::string> three = {paths[0], paths[1], paths[2]};

    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "PresetInfoMenuClicked");
    std::vector<std::string> shown = Shown(menus);
    EXPECT_TRUE(Has(shown, "Red[x]")) << "carried by one of the three";
    EXPECT_TRUE(Has(shown, "Blue"));
    // A ticked tag is taken off the whole selection, including the rows that never had it.
    Choose(menus, "", "Red");
    EXPECT_TRUE(Model().GetTagsOfPresets(three).count("Red") == 0);
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "PresetInfoMenuClicked");
    Choose(menus, "", "Blue");
    // Asked path by path, so each preset must carry the tag on its own.
    for (const std::string& path : three)
        EXPECT_EQ(Model().GetTagsOfPresets({path}).count("Blue"), 1u) << path;
}

//--- Exports ------------------------------------------------------------------------------

TEST_F(ToolbarMenusTest, APresetExportOffersItsNameWritesThePackAndRemembersTheFolder)
{
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    PresetDataId warm = Preset(0);
    warm.name = "Warm";
    MakeCurrentPreset(warm);
    mManager.SetPresetFolder(Root());
    const juce::File documents = toolbar->GetLastImportFolder();
    // The export remembers folders and offers this one first, so it must not be the user's real
    // documents folder.
    ASSERT_NE(documents.getFullPathName().toStdString().find("corvane-test-"), std::string::npos)
        << "inside the test's home";

    // Cancelled: the wait popup goes, the folder stays.
    toolbar->ExportPreset();
    // No answer has been set yet, so this request was answered as cancelled.
    ASSERT_EQ(chooser.requests.size(), 1u);
    // Valid only until the next export adds a request to the list, so every check on it comes
    // before that.
    const PresetFileChooser::Request& request = chooser.requests[0];
    // The parts are joined by underscores: instrument type name, "Preset", the preset's name and
    // the fixed time. No suffix follows, since this toolbar has no extension attribute.
    EXPECT_EQ(request.initial.getFileName().toStdString(),
              GetInstrumentTypeName(2) + "_Preset_Warm_20260304_17h05");
    EXPECT_EQ(request.initial.getParentDirectory(), documents);
    EXPECT_EQ(request.title, "Export Preset User/B/Warm");
    EXPECT_EQ(request.patterns, "*") << "no extension attributes";
    EXPECT_TRUE(request.save);
    EXPECT_FALSE(Messages()->isVisible());
    EXPECT_EQ(toolbar->GetLastImportFolder(), documents);

    // Chosen: the manager writes the pack; the wait popup showed meanwhile.
    const fs::path out = Tmp() / "out" / "warm.tpr";
    fs::create_directories(out.parent_path());
    chooser.answer = {out.string()};
    std::string waitTitle, waitText;
    bool waitShown = false;
    // Runs in the middle of the export, the one moment the wait popup can be read: it is hidden
    // again once ExportPreset returns. The real ExportPresets then writes the file, so the check
    // on disk means something.
    mManager.exportPresets = [&](const std::string& destination, const std::vector<PresetData>& records) {
        waitShown = Messages()->isVisible();
        waitTitle = Messages()->GetTitleText();
        waitText = Messages()->GetMessageComponent()->GetText();
        ExportOptions options;
        options.presetsRoot = Root();
        return ExportPresets(destination, records, options);
    };
    toolbar->ExportPreset();
    EXPECT_TRUE(waitShown);
    EXPECT_EQ(waitTitle, "Export Preset");
    EXPECT_EQ(waitText, "Exporting , please wait . . .");
    EXPECT_TRUE(fs::is_regular_file(out));
    // The folder of the chosen file is remembered, not the file itself; the cancelled export above
    // left the folder as it was.
    EXPECT_EQ(toolbar->GetLastImportFolder().getFullPathName().toStdString(), out.parent_path().string());
    ASSERT_FALSE(mManager.events.empty());
    // Only the start of the event is compared; the details after the brace are left open.
    EXPECT_EQ(mManager.events.back().rfind("Preset|Export|{", 0), 0u) << mManager.events.back();
    EXPECT_FALSE(Messages()->isVisible());
}

TEST_F(ToolbarMenusTest, FailedExportsShowTheirTextOrTheDefault)
{
    struct Case
    {
        bool bank;
        std::string error;
        std::string shown;
    };
    // An empty error text selects the default for a preset or for a bank, while "Disk full" is
    // shown unchanged. The three texts differ, so a popup left from the case before cannot satisfy
    // the next one.
    const std::vector<Case> cases = {
        {false, "", "An error occured while exporting the preset(s)."},
        {true, "", "An error occured while exporting the bank."},
        {false, "Disk full", "Disk full"},
    };
    BrowserToolbarPreset* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    chooser.answer = {(Tmp() / "x.tpr").string()};
    for (const Case& c : cases)
    {
        mManager.exportPresets = [&c](const std::string&, const std::vector<PresetData>&) {
            return ExportResult{false, c.error};
        };
        if (c.bank)
            toolbar->ExportBank("B");
        else
            toolbar->ExportPreset();
        EXPECT_TRUE(Messages()->isVisible());
        EXPECT_EQ(Messages()->GetTitleText(), "Error");
        EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), c.shown);
    }
}

TEST_F(ToolbarMenusTest, ABankExportTakesTheReadablePresetsOfTheBank)
{
    BrowserToolbarPreset* toolbar = Toolbar("extension=\"tpr\" backup-extension=\"tbk\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    mManager.SetPresetFolder(Root());
    // Removed after the toolbar and its browser are built, so the bank still lists P3 although its
    // file can no longer be read.
    fs::remove(paths[3]);
    // A name typed without the pack extension gets it.
    chooser.answer = {(Tmp() / "bank").string()};
    std::vector<std::string> exported;
    std::string destination;
    mManager.exportPresets = [&](const std::string& path, const std::vector<PresetData>& records) {
        destination = path;
        for (const PresetData& record : records)
            exported.push_back(record.id.name);
        return ExportResult{true, {}};
    };
    toolbar->ExportBank("B");
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Export Bank User/B");
    // The patterns are made from both extension attributes; with neither set, the preset export
    // offered "*".
    EXPECT_EQ(chooser.requests[0].patterns, "*.tpr;*.tbk");
    EXPECT_EQ(chooser.requests[0].initial.getFileName().toStdString(), "Trellion 3_Bank_B_20260304_17h05.tpr");
    EXPECT_EQ(destination, (Tmp() / "bank.tpr").string());
    // Sorted because the test is about which presets are taken and not about their order.
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, (std::vector<std::string>{"P0", "P1", "P2", "P4"})) << "the unreadable P3 skipped";
    EXPECT_EQ(mManager.events.back(), "Preset|Export Bank|B");
    EXPECT_FALSE(Messages()->isVisible());
}

TEST_F(ToolbarMenusTest, TheTimestampHasEightDigitsTheHourAndTheMinutes)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 9;
    // Values below ten show the padding: day 9, hour 7 and minute 3 become "09", "07" and "03",
    // and month 11 counted from 0 becomes "12".
    local.tm_hour = 7;
    local.tm_min = 3;
    local.tm_isdst = -1;
    // The time goes from local fields to time_t and back to local fields, so the text does not
    // depend on the machine's time zone.
    EXPECT_EQ(BrowserToolbarPreset::MakeExportTimestamp(std::mktime(&local)), "20261209_07h03");
}

//--- Imports ------------------------------------------------------------------------------

class ToolbarImportTest : public ToolbarMenusTest
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the import tests use toolbar
    // without a null check.
    void SetUp() override
    {
        ToolbarMenusTest::SetUp();
        toolbar = Toolbar("extension=\"tpr\" backup-extension=\"tbk\"");
        ASSERT_NE(toolbar, nullptr) << Error();
        mManager.SetPresetFolder(Root());
        // Takes the place of storing the imported presets: it notes "bank/name" for each record
        // and reports success. The tests can thus tell which presets got as far as being placed.
        mManager.addPresets = [this](std::vector<PresetData>& records) {
            for (const PresetData& record : records)
                placed.push_back(record.id.pack + "/" + record.id.name);
            return true;
        };
    }
    /** A pack of the fixture's presets, renamed into the bank and typed as asked. */
    std::string Pack(const std::string& name, const std::vector<int>& presets, const std::string& bank = "Imported",
                     std::uint32_t type = 2)
    {
        // The bank and type are changed in the records only; the preset files they were read from
        // stay as they are.
        std::vector<PresetData> records;
        for (int index : presets)
        {
            PresetData record;
            EXPECT_TRUE(PresetData::ReadPresetFile(paths[static_cast<std::size_t>(index)], record, 0));
            record.id.pack = bank;
            record.id.instrumentType = type;
            records.push_back(record);
        }
        const std::string path = (Tmp() / name).string();
        ExportOptions options;
        options.presetsRoot = Root();
        EXPECT_TRUE(ExportPresets(path, records, options).ok);
        return path;
    }

    BrowserToolbarPreset* toolbar = nullptr;
    // Adds up over all imports of a test, so later counts include the earlier packs.
    std::vector<std::string> placed;
};

TEST_F(ToolbarImportTest, TheChooserOffersArchivesPresetsBackupsAndSysEx)
{
    // Switches on the "*.syx" pattern that ends the list below.
    mManager.sysexImport = true;
    toolbar->ImportFromFileChooser(toolbar->GetImportFilePattern());
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].patterns, "*.zplst;*.tpr;*.tbk;;*.syx");
    EXPECT_EQ(chooser.requests[0].title, "Import");
    // One file at a time here; with the manager's sound-design mode on, the chooser allows
    // several.
    EXPECT_FALSE(chooser.requests[0].multiple);
    EXPECT_FALSE(Messages()->isVisible()) << "cancelled";
}

TEST_F(ToolbarImportTest, SysExArchivesAndBackupsAreToldApartByTheirExtension)
{
    // Set up before the imports, so the failure text can be looked for in the log as well as in
    // the popup.
    Corvane::Test::CapturingLogSink log;
    std::vector<std::string> converted;
    mManager.convertSysex = [&](const std::string& path, std::vector<PresetData>& records, const std::string& folder) {
        converted.push_back(folder);
        (void)path;
        // One empty record is enough for the conversion to have a result to import.
        records.emplace_back();
        return true;
    };
    // Missing SysEx file, in capitals.
    EXPECT_FALSE(toolbar->Import((Tmp() / "A.SYX").string()));
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "The Sysex file could not be converted.");
    // The capitals were recognised as SysEx, as the error text shows, but a missing file is
    // reported without calling the converter.
    EXPECT_TRUE(converted.empty());
    // A present one converts with its folder's name.
    fs::create_directories(Tmp() / "Bank1");
    // The converter above ignores the path and contents; what counts is that the file exists and
    // that its folder is named "Bank1".
    std::ofstream(Tmp() / "Bank1" / "b.syx") << "\xF0\xF7";
    EXPECT_TRUE(toolbar->Import((Tmp() / "Bank1" / "b.syx").string()));
    EXPECT_EQ(converted, (std::vector<std::string>{"Bank1"}));
    EXPECT_EQ(mManager.events.back(), "Preset|Import Sysex|");

    // ".syx2" is no SysEx file: taken as a pack, which it is not.
    std::ofstream(Tmp() / "a.syx2") << "no zip";
    // Hidden first, so that the popup checked next belongs to this import.
    Messages()->Hide();
    EXPECT_FALSE(toolbar->Import((Tmp() / "a.syx2").string()));
    EXPECT_EQ(mManager.events.back(), "Preset|Import Files|");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(),
              "An error occured while importing " + (Tmp() / "a.syx2").string());

    // A playlist archive no controller takes.
    const std::string archive = (Tmp() / "live.zplst").string();
    std::ofstream(archive) << "no zip";
    EXPECT_FALSE(toolbar->Import(archive));
    EXPECT_EQ(Messages()->GetTitleText(), "Error");
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "An error occured while importing " + archive);
    EXPECT_TRUE(log.Contains("An error occured while importing " + archive));

    // A backup file is accepted by the chooser but not imported.
    Messages()->Hide();
    std::ofstream(Tmp() / "old.TBK") << "x";
    EXPECT_FALSE(toolbar->Import((Tmp() / "old.TBK").string()));
    EXPECT_FALSE(Messages()->isVisible());
}

TEST_F(ToolbarImportTest, OnePresetOfThisInstrumentLoadsAtOnceAndAnotherInstrumentsIsReported)
{
    EXPECT_TRUE(toolbar->Import(Pack("one.tpr", {1}, "Mine")));
    // The bank name comes from the record inside the pack, not from the file name "one.tpr".
    EXPECT_EQ(placed, (std::vector<std::string>{"Mine/P1"}));
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    const PresetLoadRequest& request = mManager.Loader().requests[0];
    std::string presets = GetPresetsFolder();
    // Trailing slashes are dropped so that the joined path below has exactly one.
    while (!presets.empty() && presets.back() == '/')
        presets.pop_back();
    EXPECT_EQ(request.path, presets + "/Trellion 3/User/Mine/P1");
    EXPECT_EQ(request.slot, 0u);
    EXPECT_EQ(request.readFlags, 1);
    // Loaded synchronously, and without marking the preset as modified.
    EXPECT_EQ(request.async, 0);
    EXPECT_FALSE(request.markModified);
    EXPECT_EQ(browser->GetPacksController().GetSelectedList(), (std::vector<std::string>{"Mine"}));

    // Type 3 instead of the default 2 makes this a preset of another instrument.
    const std::string other = Pack("other.tpr", {2}, "Theirs", 3);
    EXPECT_FALSE(toolbar->Import(other));
    EXPECT_EQ(mManager.Loader().requests.size(), 1u) << "no load";
    // One from each pack. The import returns false because the preset cannot be loaded here, yet
    // it was placed before that.
    EXPECT_EQ(placed.size(), 2u) << "the preset stays imported";
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "An error occured while importing " + other);
}

TEST_F(ToolbarImportTest, APackOfSeveralPresetsSelectsTheirBanksUnlessTold)
{
    Emissions bankName(*page, "SetBankName");
    EXPECT_TRUE(toolbar->Import(Pack("two.tpr", {1, 2}, "Mine")));
    // With two presets there is no single one to load, so the import selects their bank and names
    // it on the page instead.
    EXPECT_TRUE(mManager.Loader().requests.empty());
    EXPECT_EQ(browser->GetPacksController().GetSelectedList(), (std::vector<std::string>{"Mine"}));
    EXPECT_EQ(bankName.Values(), (std::vector<std::string>{"Mine"}));

    BrowserToolbarPreset* keeping = Toolbar("update-filters-after-import=\"0\"");
    ASSERT_NE(keeping, nullptr) << Error();
    // Starts from a bank other than the imported "Other", so a changed selection would show.
    browser->GetPacksController().SetSelectedItems({"B"}, false);
    EXPECT_TRUE(keeping->Import(Pack("three.tpr", {1, 2}, "Other")));
    EXPECT_EQ(browser->GetPacksController().GetSelectedList(), (std::vector<std::string>{"B"}));
}

TEST_F(ToolbarImportTest, ThePresetsInErrorAreListedAndOkStillAnnouncesTheImport)
{
    // Two presets that do not parse inside an otherwise good pack.
    const std::string path = (Tmp() / "broken.tpr").string();
    {
        juce::ZipFile::Builder zip;
        // A good pack supplies all the entries a pack needs, so only the two entries added below
        // are at fault.
        const std::string good = Pack("good.tpr", {1});
        juce::ZipFile source{juce::File(good)};
        // The builder reads these streams when writeToStream runs, so source must stay alive until
        // then.
        for (int i = 0; i < source.getNumEntries(); ++i)
            zip.addEntry(source.createStreamForEntry(i), 0, source.getEntry(i)->filename, kEntryTime);
        zip.addEntry(new juce::MemoryInputStream("not a preset", 12, true), 0, "Presets/Trellion 3/Imported/a",
                     kEntryTime);
        zip.addEntry(new juce::MemoryInputStream("not a preset", 12, true), 0, "Presets/Trellion 3/Imported/b",
                     kEntryTime);
        // The enclosing block closes the file before it is imported.
        juce::FileOutputStream out{juce::File(path)};
        ASSERT_TRUE(zip.writeToStream(out, nullptr));
    }
    Emissions done(*toolbar, "ImportSuccessful");
    // False although the pack also holds a readable preset: one bad entry is enough.
    EXPECT_FALSE(toolbar->Import(path));
    MessagePopup* popup = Messages();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetMessageComponent()->GetText(),
              "An error occured while importing " + path + ". List of preset in error :");
    ASSERT_EQ(popup->GetButtonSlot(0).button->GetText(), "Ok");
    // Calling the slot's callback is the press on Ok, and the success signal is checked after it.
    EXPECT_TRUE(popup->GetButtonSlot(0).callback());
    EXPECT_EQ(done.Values().size(), 1u);
}

TEST_F(ToolbarImportTest, EveryFileIsTriedAndOnlyAFullImportIsAnnounced)
{
    Emissions done(*toolbar, "ImportSuccessful");
    // Sound-design mode lets the chooser take several files.
    mManager.soundDesign = true;
    const std::string bad = (Tmp() / "bad.tpr").string();
    std::ofstream(bad) << "no zip";
    const std::string good = Pack("good.tpr", {1, 2});
    // The bad file comes first, so the two placed presets prove that the loop went on after a
    // failure.
    chooser.answer = {bad, good};
    toolbar->ImportFromFileChooser(toolbar->GetImportFilePattern());
    EXPECT_TRUE(chooser.requests.back().multiple);
    EXPECT_EQ(placed.size(), 2u) << "the second file went in";
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "An error occured while importing " + bad);

    // The second round offers only the good file, so nothing fails and the success message
    // appears.
    chooser.answer = {good};
    toolbar->ImportFromFileChooser(toolbar->GetImportFilePattern());
    MessagePopup* popup = Messages();
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Presets imported successfully.");
    EXPECT_EQ(toolbar->GetLastImportFolder().getFullPathName().toStdString(), Tmp().string());
    ASSERT_EQ(popup->GetButtonSlot(0).button->GetText(), "Ok");
    EXPECT_TRUE(popup->GetButtonSlot(0).callback());
    // Counted over both rounds: the one with the bad file emitted nothing.
    EXPECT_EQ(done.Values().size(), 1u);
}

TEST_F(ToolbarImportTest, APackEntryThatWouldLeaveItsFolderIsRefused)
{
    const std::string path = (Tmp() / "escape.tpr").string();
    {
        juce::ZipFile::Builder zip;
        // The rest of the pack is well formed, so the import gets as far as its entries and the
        // extra one is met among good ones.
        const std::string good = Pack("good.tpr", {1});
        juce::ZipFile source{juce::File(good)};
        for (int i = 0; i < source.getNumEntries(); ++i)
            zip.addEntry(source.createStreamForEntry(i), 0, source.getEntry(i)->filename, kEntryTime);
        // The name climbs two levels out of whatever folder it is joined to.
        zip.addEntry(new juce::MemoryInputStream("evil", 4, true), 0, "../../escaped.txt", kEntryTime);
        juce::FileOutputStream out{juce::File(path)};
        ASSERT_TRUE(zip.writeToStream(out, nullptr));
    }
    // The result is left unchecked; the test is only about where files end up.
    toolbar->Import(path);
    const std::string staging = GetImportStagingFolder();
    // Looks in the staging folder, in the results of two parent_path steps up from it, and in the
    // test's root, which covers the levels the entry name could climb through.
    for (const fs::path& folder : {fs::u8path(staging), fs::u8path(staging).parent_path(),
                                   fs::u8path(staging).parent_path().parent_path(), Tmp()})
        EXPECT_FALSE(fs::exists(folder / "escaped.txt")) << folder;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
