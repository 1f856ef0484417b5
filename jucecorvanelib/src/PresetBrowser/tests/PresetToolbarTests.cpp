/*
 * Drives the preset toolbar through building, stepping, load following, name fitting, saving and
 * its menus, and checks what reaches the fake manager. A test builds the widget tree, makes a
 * preset current, then acts through a key, a click, a slot or a method call. Loads pass through a
 * delay timer, which the tests fire by hand with timerCallback, so nothing waits for real time.
 * Requests then show up in the fake loader, saves in savedPresets, and menus stay open until the
 * test answers them by item id. A test that needs particular rows has to make its browser before
 * BuildToolbar, which makes a default one when there is none.
 */
#include "PresetToolbarTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ToolbarTest = PresetToolbarTest;

// The text character stays 0, so a press is described by its key code and modifier flags alone.
juce::KeyPress Key(int code, int mods = 0)
{
    return juce::KeyPress(code, juce::ModifierKeys(mods), 0);
}

// Calls the toolbar's click handler directly and skips the child's own mouse handling. The click
// therefore flips no toggle state: a test that depends on it, as for the like button, has to set
// it first.
void Press(DeclarativeUI::SmartComponent& child, BrowserToolbarPreset& toolbar)
{
    DeclarativeUI::MouseState state;
    state.component = &child;
    toolbar.onSmartComponentClicked(&child, DeclarativeUI::MakeMouseEvent(state));
}

/** Every entry of a menu, submenus flattened, as "text" with "[x]" when
    ticked and "(off)" when disabled. */
std::vector<std::string> Texts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    // The second argument makes the iterator descend into submenus, so nested items come out in
    // one flat list.
    for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        // The item that opens a submenu is reported as well as the items inside it. It is dropped
        // here along with separators, which leaves the entries a user can pick.
        if (item.isSeparator || item.subMenu != nullptr)
            continue;
        // The two marks can follow one another: a disabled, unticked entry reads "Save Preset
        // As...(off)", a ticked, enabled one "Bite[x]".
        texts.push_back(item.text.toStdString() + (item.isTicked ? "[x]" : "") + (item.isEnabled ? "" : "(off)"));
    }
    return texts;
}

//--- Building ---------------------------------------------------------------------------

TEST_F(ToolbarTest, AMainToolbarWithoutALikeButtonFailsTheBuild)
{
    // The sink has to exist before the build, because the log line is written while the toolbar is
    // being built. The failure is reported twice, in the builder's error and in the log, and the
    // test wants both.
    Corvane::Test::CapturingLogSink log;
    EXPECT_EQ(BuildToolbar(ToolbarXml({}, ToolbarButtons("Toolbar_Preset_Favorite"))), nullptr);
    EXPECT_NE(Error().find("Missing at least one mandatory button"), std::string::npos) << Error();
    EXPECT_TRUE(log.Contains("Missing mandatory button in toolbar. "));
}

TEST_F(ToolbarTest, TheMainToolbarRegistersAndReadsItsAttributes)
{
    MakeBrowser();
    BrowserToolbarPreset* toolbar =
        BuildToolbar(ToolbarXml("extension=\"tpr\" backup-extension=\"tbk\" preset-load-delay=\"25\" "
                                "inline-delete=\"1\" popup-show-subtype-for-types=\"Pad,Keys\""));
    ASSERT_NE(toolbar, nullptr) << Error();
    EXPECT_EQ(browser->GetToolbar(), toolbar);
    // Each of the two extensions becomes a wildcard and they are joined with a semicolon, the
    // preset extension first: "tpr" and "tbk" give "*.tpr;*.tbk".
    EXPECT_EQ(toolbar->GetImportFilePattern(), "*.tpr;*.tbk");
    EXPECT_EQ(toolbar->GetPresetLoadDelay(), 25);
    EXPECT_TRUE(toolbar->IsInlineDelete());
    // The attribute is split at its comma, so "Pad,Keys" gives two types in the order written.
    EXPECT_EQ(toolbar->GetPresetMenu().GetSubtypeTypes(), (std::vector<std::string>{"Pad", "Keys"}));
    EXPECT_TRUE(toolbar->GetPresetMenu().GetPreserveTypeOrder());
    EXPECT_TRUE(toolbar->GetPresetButton()->GetCurrentDrawable().GetTextDrawable().GetInheritedEllipsize());

    // The toolbar goes before the controller: the controller forgets it.
    root.DeleteAllNamedChildren();
    EXPECT_EQ(browser->GetToolbar(), nullptr);
}

TEST_F(ToolbarTest, IsStandaloneIsEmittedOnceTheGuiIsBuilt)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // Recording starts after the build, so the single "0" expected below comes from the explicit
    // InitAfterAllGUILoaded call and from nothing emitted earlier.
    Emissions standalone(*toolbar, "IsStandalone");
    toolbar->InitAfterAllGUILoaded();
    EXPECT_EQ(standalone.Values(), (std::vector<std::string>{"0"}));
}

TEST_F(ToolbarTest, TheSavePopupIsRequired)
{
    // With the last argument false the page still gets the plain message popup. The save popup is
    // then the one thing missing, and the error has to name both it and the toolbar that looked
    // for it.
    EXPECT_EQ(BuildToolbar(ToolbarXml(), {}, false), nullptr);
    EXPECT_NE(Error().find("PresetSavePopup"), std::string::npos) << Error();
    EXPECT_NE(Error().find("(in BrowserToolbarPreset)"), std::string::npos) << Error();
}

TEST_F(ToolbarTest, APartToolbarNeedsNoChildrenAndStaysUnregistered)
{
    // The browser comes first because it provides the controller and the preset paths. Its widgets
    // are then thrown away, so that the part's tree is built into an empty root.
    MakeBrowser();
    root.DeleteAllNamedChildren();
    // The last argument, 2, is the part being built for. It comes back as the toolbar's part index
    // and, further down, as the slot of the load request.
    builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&mManager, &midi, &root, 2);
    // The empty second argument of ToolbarXml means no buttons at all. The same markup without a
    // part would fail the build over its mandatory buttons.
    const std::string path = mResources.WriteFile(
        "gui_xml/part.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"600\">" +
                                ToolbarXml({}, {}) + "</components></gui>");
    ASSERT_TRUE(builder->BuildUI(path)) << Error();
    auto* toolbar = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetPartIndex(), 2);
    EXPECT_EQ(browser->GetToolbar(), nullptr);

    // A load named by a signal goes into the toolbar's part; a nameless one nowhere.
    toolbar->OnNewPresetToLoad(paths[1], 0);
    toolbar->OnNewPresetToLoad("", 0);
    // Two calls, one request: the empty path was dropped. The count is asserted before requests[0]
    // is read, since indexing an empty vector is undefined.
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].slot, 2u);
    EXPECT_EQ(mManager.Loader().requests[0].path, paths[1]);
}

//--- Stepping -----------------------------------------------------------------------------

TEST_F(ToolbarTest, RapidStepsRenameAtOnceAndLoadTheLastPresetOnce)
{
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml("preset-load-delay=\"10\""));
    ASSERT_NE(toolbar, nullptr) << Error();
    // Every step moves the model's current preset and renames the button straight away, although
    // nothing has been loaded yet.
    for (int step = 0; step < 3; ++step)
    {
        toolbar->LoadNextPreset();
        EXPECT_EQ(toolbar->GetPresetButton()->GetText(), Model().currentPreset.name) << "step " << step;
    }
    EXPECT_TRUE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
    EXPECT_TRUE(mManager.Loader().requests.empty()) << "nothing loads while the steps go on";
    const std::string third = Model().currentPresetPath;
    // Only the last target is kept. After three steps the pending path is the third preset's, and
    // the first two are never requested.
    EXPECT_EQ(toolbar->GetPendingPresetPath(), third);

    // Stands in for the delay running out. The callback sends the one pending load and stops the
    // timer, so it acts as a one-shot.
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    const PresetLoadRequest& request = mManager.Loader().requests[0];
    EXPECT_EQ(request.path, third);
    EXPECT_EQ(request.slot, 0u);
    EXPECT_EQ(request.async, 1);
    // The flags are a bit set: 3 is binary 11, and with the controller's bit of value 2 removed, 1
    // goes to the loader.
    EXPECT_EQ(request.readFlags, 1) << "flags 3 without the controller's own bit";
    EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));

    // Timer id 1 is not the load timer's id, so this call must not send the pending path a second
    // time.
    toolbar->timerCallback(1);
    EXPECT_EQ(mManager.Loader().requests.size(), 1u) << "other timers are ignored";
}

// A host restore wins over a step taken before it, whichever comes first, the timer or the
// restored preset. Without that rule a late step would overwrite the state the host has just put
// back.
TEST_F(ToolbarTest, AStepAHostsRestoreCameAfterLoadsNothing)
{
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml("preset-load-delay=\"10\""));
    ASSERT_NE(toolbar, nullptr) << Error();

    // The restore is asked, its application still to come, as the timer fires.
    toolbar->LoadNextPreset();
    // Order matters here: the restore is asked after the step and before the timer fires. The
    // callback then drops the step and still stops the timer.
    mManager.AskRestore();
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    EXPECT_TRUE(mManager.Loader().requests.empty());
    EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));

    // The restore's preset comes in first: the step waits no longer and the
    // name is the restored preset's.
    toolbar->LoadNextPreset();
    mManager.AskRestore();
    PresetDataId restored = Preset(2);
    restored.name = "Restored";
    // Making the restored preset current is what cancels the pending step this time; the timer
    // callback is not involved.
    MakeCurrentPreset(restored);
    EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "Restored");

    // A step after the restore loads.
    toolbar->LoadNextPreset();
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    // Three steps were taken in this test and one request exists: the two overtaken by a restore
    // were dropped for good, not postponed.
    EXPECT_EQ(mManager.Loader().requests.size(), 1u);
}

TEST_F(ToolbarTest, PreviousStepsBackAndWrapsAround)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    toolbar->LoadNextPreset();
    const std::string first = Model().currentPreset.name;
    // The first step had nothing selected and landed on the first result. Going back from there
    // wraps to the last result, and the next step forward wraps to the first again.
    toolbar->LoadPreviousPreset();
    EXPECT_EQ(Model().currentPreset.name, Model().results.back().id.name);
    toolbar->LoadNextPreset();
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), first);
}

TEST_F(ToolbarTest, NoStepWhileTheSavePopupShowsOrWhenNothingIsSelected)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // An open save popup blocks stepping, so the preset being named cannot change underneath it.
    SavePopup()->Show();
    {
        // The sink lives only in this block, so it sees just the two blocked steps. A missing log
        // line shows that the toolbar turns back before doing any part of the step.
        Corvane::Test::CapturingLogSink log;
        toolbar->LoadNextPreset();
        toolbar->LoadPreviousPreset();
        EXPECT_FALSE(log.Contains("Load Next Preset")) << "not even logged";
        EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
        EXPECT_TRUE(browser->IsToolbarPopupShowing());
    }
    SavePopup()->Hide();

    // A playlist answers the step itself: the browser selects nothing.
    playlists->playlistMode = true;
    toolbar->LoadNextPreset();
    EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
    EXPECT_EQ(playlists->steps, (std::vector<std::string>{"next"}));
}

TEST_F(ToolbarTest, TheBackgroundPictureFollowsTheTypeAndTheName)
{
    MakeTypedBrowser({{"Warm", "Pad", "Soft"}, {"Cold", "Lead", "Hard"}});
    CorvaneImageManager& images = CorvaneImageManager::GetInstance();
    // The image manager is one instance shared by the whole process, so the size is saved here and
    // put back at the end of the test. Later tests would otherwise look for pictures of the wrong
    // size.
    const std::string savedSize = images.GetSizeValue();
    images.SetSizePlaceholder("1x");
    const std::string background =
        "<smartcomponent title=\"preset info viewer image background\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
    // This first build only serves to learn which folder the toolbar scans. The pictures are then
    // written into it.
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml(), background);
    ASSERT_NE(toolbar, nullptr) << Error();
    ASSERT_FALSE(toolbar->GetBackgroundFolder().empty());
    const std::filesystem::path folder = ScannedFolder(*toolbar);
    for (const char* numbered : {"1", "2", "3", "4"})
        WritePicture(folder / "Pad" / numbered / "PRESET-INFO.png");
    WritePicture(folder / "Default" / "PRESET-INFO.png");
    // A type folder without pictures is still listed, with a count of 0, which differs from a type
    // that has no folder.
    std::filesystem::create_directories(folder / "Empty");
    // The toolbar is built again after the pictures are written, so that its counts take them in:
    // 4 for "Pad", 0 for "Empty".
    toolbar = BuildToolbar(ToolbarXml(), background);
    ASSERT_NE(toolbar, nullptr) << Error();
    EXPECT_EQ(toolbar->GetBackgroundImageCounts().at("Pad"), 4);
    EXPECT_EQ(toolbar->GetBackgroundImageCounts().at("Empty"), 0);

    // The remainder 0 to 3 is moved to the folder numbers 1 to 4. The hash of "a", for example,
    // ends in hex c, which leaves remainder 0 and so picks folder "1". The same name gives the
    // same folder each time, as long as the count stays the same.
    const std::string number = std::to_string(BrowserToolbarPreset::HashName("Warm") % 4 + 1);
    PresetDataId warm;
    warm.name = "Warm";
    warm.SetType("Pad");
    PresetDataId cold;
    cold.name = "Cold";
    cold.SetType("Lead");
    EXPECT_EQ(toolbar->GetBackgroundImageName(warm), "Pad/" + number + "/");
    EXPECT_EQ(toolbar->GetBackgroundImageName(warm), toolbar->GetBackgroundImageName(warm));
    EXPECT_EQ(toolbar->GetBackgroundImageName(cold), "") << "a type without folders";

    toolbar->UpdateBackgroundImage(warm);
    const std::string shown = toolbar->GetInfoBackground()->GetImageName("bg-image");
    EXPECT_NE(shown.find("preset_bg/Pad/" + number + "/PRESET-INFO.png"), std::string::npos) << shown;
    // The name found for "Cold" is empty because "Lead" has no folder, and the picture then falls
    // back to the one under "Default".
    toolbar->UpdateBackgroundImage(cold);
    EXPECT_NE(toolbar->GetInfoBackground()->GetImageName("bg-image").find("preset_bg/Default/PRESET-INFO.png"),
              std::string::npos);

    // The delayed load shows the picture of the preset it loads.
    Model().currentPreset = browser->GetPresetInfoByPath(paths[0]);
    Model().currentPresetPath = paths[0];
    std::string expected = toolbar->GetBackgroundImageName(Model().currentPreset);
    if (expected.empty())
        expected = "Default/";
    // Another preset's picture is shown first on purpose. Without this the right picture could
    // simply be left over, and the last check would prove nothing.
    toolbar->UpdateBackgroundImage(cold);
    toolbar->SelectAndScheduleLoad();
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    EXPECT_NE(toolbar->GetInfoBackground()->GetImageName("bg-image").find("preset_bg/" + expected + "PRESET-INFO"),
              std::string::npos);
    images.SetSizePlaceholder(savedSize);
}

// The background picture of a preset is picked by this hash, so a different hash would move names
// to other pictures. An empty, a one-letter and a longer input are compared with fixed values,
// which covers the start value, one byte mixed in, and several bytes in order.
TEST(ToolbarNameHash, IsTheSixtyFourBitFnv1a)
{
    EXPECT_EQ(BrowserToolbarPreset::HashName(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(BrowserToolbarPreset::HashName("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(BrowserToolbarPreset::HashName("foobar"), 0x85944171f73967e8ull);
}

//--- Following loads and keys ---------------------------------------------------------------

TEST_F(ToolbarTest, ACurrentPresetChangeRenamesAndSignals)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    Emissions stop(*toolbar, "StopLoadPreset");
    Emissions single(*toolbar, "LoadPreset");
    Emissions multi(*toolbar, "LoadPresetMulti");
    Emissions any(*toolbar, "LoadAnyPreset");
    Emissions multiName(*toolbar, "ChangeCurrentPresetMultiName");
    Emissions singleName(*toolbar, "ChangeCurrentPresetName");
    Emissions playlist(*toolbar, "IsPlaylistPreset");
    Emissions display(*page, "NewPresetToDisplay");
    // Next is switched off beforehand so that the check at the end of this half can see the preset
    // change switch it on again.
    toolbar->GetNextButton()->setEnabled(false);

    PresetDataId warm = Preset(2);
    warm.name = "Warm";
    warm.mode = PresetDataId::kModeMulti;
    // The preset is marked modified before it becomes current, and that is where the star in
    // "Warm*" comes from. The button and the name signal both carry it.
    MakeCurrentPreset(warm, true);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "Warm*");
    EXPECT_EQ(stop.Values().size(), 1u);
    // The preset's mode decides which signals go out. A multi emits LoadPresetMulti and the multi
    // name, and the single-preset counterparts stay silent, while LoadAnyPreset is emitted for it
    // too.
    EXPECT_EQ(multi.Values().size(), 1u);
    EXPECT_TRUE(single.Values().empty());
    EXPECT_EQ(any.Values().size(), 1u);
    EXPECT_EQ(multiName.Values(), (std::vector<std::string>{"Warm*"}));
    EXPECT_TRUE(singleName.Values().empty());
    EXPECT_EQ(playlist.Values(), (std::vector<std::string>{"0"}));
    ASSERT_FALSE(display.Values().empty());
    EXPECT_EQ(display.Values().back(), ",0");
    EXPECT_TRUE(toolbar->GetNextButton()->isEnabled());

    PresetDataId fromPlaylist = Preset(1);
    // Marking the identity as a playlist preset turns IsPlaylistPreset to "1". The name is then
    // sent as a single's, without a star, because this call leaves the modified flag false.
    fromPlaylist.SetPlaylistPreset(3);
    MakeCurrentPreset(fromPlaylist);
    EXPECT_EQ(singleName.Values(), (std::vector<std::string>{"P1"}));
    EXPECT_EQ(playlist.Values().back(), "1");
}

TEST_F(ToolbarTest, LoadResultsShowTheirMessageOnlyWhileVisible)
{
    struct Case
    {
        int result;
        bool visible;
        std::string versionText;
        std::string message; // "" : no popup
    };
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MessagePopup* popup = Messages();
    const std::string version = toolbar->GetVersionMismatchMessage();
    EXPECT_NE(version.find("can't be opened in this version of Trellion 3"), std::string::npos);
    // Result 1 is tried both visible and hidden, to show that a hidden toolbar keeps quiet about
    // the same failure. Result 2 has to show the version text the toolbar itself returns.
    for (const Case& c : {Case{1, true, version, "The preset can't be found."}, Case{1, false, version, ""},
                          Case{2, true, version, version}, Case{7, true, version, ""}})
    {
        SCOPED_TRACE(std::to_string(c.result) + (c.visible ? " visible" : " hidden"));
        // The popup is closed before each case, so a message from the previous one cannot pass for
        // the new one.
        popup->Hide();
        toolbar->setVisible(c.visible);
        toolbar->ShowLoadResult(c.result);
        // Result 7 has no text to compare, yet the popup is expected to be visible. Its condition
        // is therefore written out separately from the message.
        EXPECT_EQ(popup->isVisible(), !c.message.empty() || c.result == 7);
        if (!c.message.empty())
        {
            EXPECT_EQ(popup->GetMessageComponent()->GetText(), c.message);
            EXPECT_EQ(popup->GetTitleText(), "Error");
        }
    }

    popup->Hide();
    Emissions start(*toolbar, "StartLoadPreset");
    // Both stepping buttons are left on so that result 0 has something to release. That result
    // also emits StartLoadPreset and shows no message.
    toolbar->GetNextButton()->SetToggleState(true);
    toolbar->GetPreviousButton()->SetToggleState(true);
    toolbar->ShowLoadResult(0);
    EXPECT_FALSE(toolbar->GetNextButton()->GetToggleState());
    EXPECT_FALSE(toolbar->GetPreviousButton()->GetToggleState());
    EXPECT_EQ(start.Values().size(), 1u);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(ToolbarTest, TheLoaderReportsWholePresetLoadsToTheToolbar)
{
    // The controller's own loads go through a real loader here.
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // The test never calls the toolbar about the result. The message below can appear only if the
    // loader finds its way to the toolbar by itself, starting from the manager.
    PresetLoader loader(&mManager);
    PresetLoadRequest request;
    request.path = (std::filesystem::path(Root()) / "missing").string();
    loader.Load(request);
    EXPECT_TRUE(Messages()->isVisible());
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), "The preset can't be found.");

    Messages()->Hide();
    request.slot = 1; // a part cleared: no message
    loader.Load(request);
    EXPECT_FALSE(Messages()->isVisible());
}

TEST_F(ToolbarTest, KeysStepLikeAndReachTheResultList)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(0));
    // Stepping starts from the list's selection, so the list is brought in line with the current
    // preset first. Down then goes from P0 to P1, and up returns to P0.
    page->SyncResultListToCurrentPreset();

    EXPECT_TRUE(toolbar->keyPressed(Key(juce::KeyPress::downKey)));
    EXPECT_EQ(Model().currentPreset.name, "P1");
    EXPECT_TRUE(toolbar->keyPressed(Key(juce::KeyPress::upKey)));
    EXPECT_EQ(Model().currentPreset.name, "P0");

    // Ctrl+L clicks the like button, which likes the current preset.
    EXPECT_TRUE(toolbar->keyPressed(Key('l', juce::ModifierKeys::ctrlModifier)));
    EXPECT_TRUE(toolbar->GetLikeButton()->GetToggleState());
    EXPECT_TRUE(browser->GetPresetInfoByPath(paths[0]).liked);
    // A like is kept in two places: in the browser's row, checked just above, and in the manager's
    // own copy of the current identity. Both have to change together, or the button and the list
    // would disagree.
    EXPECT_TRUE(mManager.GetCurrentPresetId().liked);

    // False tells the caller that the key was not used. The extra Alt is enough to make it a
    // different shortcut, and the like from before stays as it was.
    EXPECT_FALSE(toolbar->keyPressed(Key('l', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier)))
        << "Ctrl+Alt+L is the component's";
    EXPECT_TRUE(toolbar->GetLikeButton()->GetToggleState());

    // Ctrl+3 is the result list's shortcut.
    EXPECT_TRUE(toolbar->keyPressed(Key('3', juce::ModifierKeys::ctrlModifier)));
}

TEST_F(ToolbarTest, APartEditDuringAPendingLoadLeavesTheName)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(0));
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P0");
    PresetData pending;
    // A request to a missing part leaves the loader's flag set until the next load.
    PresetLoadRequest request;
    request.path = paths[1];
    mManager.GetLoader().InitPresetToLoad(request, pending, false);
    ASSERT_TRUE(mManager.GetLoader().IsLoadPending());
    PresetDataId other = Preset(1);
    // While a load is pending, the name of the coming preset matters more than a part edit, so
    // this call changes nothing. The same call is repeated once the flag is cleared and then does
    // rename the button.
    toolbar->OnCurrentPresetEdited(other, 0, -1);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P0");

    mManager.GetLoader().ClearLoadPending();
    Emissions name(*toolbar, "ChangeCurrentPresetName");
    toolbar->OnCurrentPresetEdited(other, 0, -1);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P1");
    // The button takes the name of the identity passed in, P1. The signal carries P0, which is
    // still the manager's current preset, since this call does not replace it.
    EXPECT_EQ(name.Values(), (std::vector<std::string>{"P0"})) << "the signal names the shown preset";
}

TEST_F(ToolbarTest, ClicksOnTheButtonsStepAndLike)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(1));
    page->SyncResultListToCurrentPreset();
    Press(*toolbar->GetNextButton(), *toolbar);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P2");
    Press(*toolbar->GetPreviousButton(), *toolbar);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "P1");
    // The handler stores whatever state the button has at that moment. Press does not flip it, so
    // it is switched on here as a real click would have done.
    toolbar->GetLikeButton()->SetToggleState(true);
    Press(*toolbar->GetLikeButton(), *toolbar);
    EXPECT_TRUE(browser->GetPresetInfoByPath(paths[1]).liked);
}

//--- Fitting names ---------------------------------------------------------------------------

class ToolbarFitTest : public ToolbarTest
{
protected:
    // Measures with a font file of the tests rather than one installed on the machine, so the
    // widths do not vary with the system. A failed ASSERT in here also keeps the test body from
    // running with null pointers.
    void SetUp() override
    {
        ToolbarTest::SetUp();
        juce::MemoryBlock data;
        ASSERT_TRUE(juce::File(TRELLION_TEST_FONT).loadFileAsData(data));
        font = juce::Font(juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize()));
        font.setHeight(14.0f);
        toolbar = BuildToolbar();
        ASSERT_NE(toolbar, nullptr) << Error();
        widget = toolbar->GetPresetButton();
        widget->GetCurrentDrawable().GetTextDrawable().SetFont(font);
        widget->GetCurrentDrawable().GetTextDrawable().SetFontSize(14.0f);
        // The font is read back from the widget after it has been set, so that Width measures with
        // the same font and size as the text drawable.
        font = widget->GetCurrentDrawable().GetTextDrawable().GetFont();
        // The tests below compare against 100 as a plain number, so the button's width is pinned
        // here.
        ASSERT_EQ(widget->getWidth(), 100);
    }
    // Rounds up, so that a text of 99.2 pixels counts as 100 and a partly covered pixel is never
    // ignored. The bytes are read as UTF-8, which the accented names need.
    int Width(const std::string& text) const
    {
        return static_cast<int>(std::ceil(font.getStringWidthFloat(juce::String::fromUTF8(text.c_str()))));
    }
    /** A name of repeated letters about that wide. */
    std::string NameOfWidth(int pixels) const
    {
        std::string name;
        // Stops just before the next letter would go past the limit. The result is empty when a
        // single "m" is already too wide.
        while (Width(name + "m") <= pixels)
            name += "m";
        return name;
    }
    // Only the name is filled in. Whether a star is added depends on the manager's modified flag,
    // so a test sets that flag before calling this.
    std::string Fit(const std::string& name)
    {
        PresetDataId identity;
        identity.name = name;
        return toolbar->FitPresetName(*widget, identity);
    }

    juce::Font font;
    BrowserToolbarPreset* toolbar = nullptr;
    Button* widget = nullptr;
};

TEST_F(ToolbarFitTest, ALongNameKeepsTheLongestPrefixThatFits)
{
    mManager.SetModified(true);
    const std::string name = NameOfWidth(150);
    const std::string shown = Fit(name);
    ASSERT_GE(shown.size(), 4u);
    // The name was cut and the preset is modified, so the text ends in three dots and a star.
    // Those 4 bytes are taken off again to get at the prefix.
    EXPECT_EQ(shown.substr(shown.size() - 4), "...*");
    EXPECT_LE(Width(shown), 100);
    const std::string prefix = shown.substr(0, shown.size() - 4);
    EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0);
    // Together with the width check above, this proves the prefix is the longest possible: it fits
    // within 100 pixels, and one more letter with the same ending does not.
    EXPECT_GT(Width(name.substr(0, prefix.size() + 1) + "...*"), 100) << "one letter more does not fit";
}

TEST_F(ToolbarFitTest, AFittingNameIsShownWholeWithItsSuffix)
{
    mManager.SetModified(true);
    const std::string name = "Warm pad";
    // The button is made exactly as wide as the bare name. The star then sticks out a little, and
    // the name must still be shown whole: what decides about cutting is the name without its
    // suffix.
    widget->setSize(Width(name), 30);
    EXPECT_GT(Width(name + "*"), widget->getWidth()) << "name and suffix are a little too wide";
    EXPECT_EQ(Fit(name), name + "*");
}

TEST_F(ToolbarFitTest, AOneCharacterNameThatDoesNotFitIsShownAlone)
{
    mManager.SetModified(true);
    widget->setSize(1, 30);
    // With one character there is nothing left to cut, so the dots and the star are both left out
    // even though the preset is modified.
    EXPECT_EQ(Fit("W"), "W");
}

TEST_F(ToolbarFitTest, NamesAreCutBetweenCodePoints)
{
    std::string name;
    // Each added character takes two bytes in UTF-8. A cut made by bytes could split one and leave
    // an invalid string, which plain letters would never reveal.
    while (Width(name) <= 150)
        name += "\xc3\xa9"; // é
    const std::string shown = Fit(name);
    EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(shown.c_str(), static_cast<int>(shown.size()))) << shown;
    // Guards the subtraction below: sizes are unsigned, and a text shorter than 3 bytes would wrap
    // to a huge offset and make substr throw.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The preset is not modified here, so the ending is 3 bytes. What remains must be an even
    // number of bytes, that is, whole characters.
    EXPECT_EQ((shown.size() - 3) % 2, 0u) << "whole two-byte characters";
}

//--- Saving -----------------------------------------------------------------------------------

TEST_F(ToolbarTest, SavingAFactoryPresetOpensTheSavePopup)
{
    // The factory browser is made before the toolbar. BuildToolbar makes a default one only when
    // none exists, and these presets would then be user presets.
    MakeBrowser(5, true);
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(1));
    Emissions done(*toolbar, "SaveDone");
    // The slot is called by its name, the way the interface connects to it. A factory preset
    // cannot be written in place, so the popup opens and nothing is saved or announced yet.
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "Save");
    EXPECT_TRUE(SavePopup()->isVisible());
    EXPECT_EQ(SavePopup()->GetNameEditor()->GetText(), "P1");
    EXPECT_TRUE(mManager.savedPresets.empty());
    EXPECT_TRUE(done.Values().empty());

    // Closing the popup releases the stepping buttons.
    toolbar->GetNextButton()->SetToggleState(true);
    toolbar->GetPreviousButton()->SetToggleState(true);
    SavePopup()->Hide();
    EXPECT_FALSE(toolbar->GetNextButton()->GetToggleState());
    EXPECT_FALSE(toolbar->GetPreviousButton()->GetToggleState());
}

TEST_F(ToolbarTest, SavingAUserPresetWritesItAtOnce)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(2));
    // The fake's answer has to be chosen before the slot runs, because the save is carried out
    // within the call.
    mManager.saveSucceeds = true;
    Emissions done(*toolbar, "SaveDone");
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "Save");
    EXPECT_FALSE(SavePopup()->isVisible());
    ASSERT_EQ(mManager.savedPresets.size(), 1u);
    EXPECT_EQ(mManager.savedPresets[0].first.id.name, "P2");
    // The time comes from the fixed clock that BuildToolbar sets, which allows an exact
    // comparison. It also shows that saving stamps the preset anew.
    EXPECT_EQ(mManager.savedPresets[0].first.id.timestamp, 1'800'000'000u);
    EXPECT_EQ(mManager.savedPresets[0].second, 0);
    EXPECT_EQ(done.Values().size(), 1u);
}

TEST_F(ToolbarTest, ARefusedSaveIsLoggedNotAnnouncedAndShownWithItsReason)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(2));
    mManager.saveSucceeds = false;
    // The fake hands this text back as the reason for the refusal. The toolbar must show it
    // unchanged in the message popup, as the last check compares it word for word.
    mManager.saveProblem = "Cannot save the preset: the file could not be written (No space left on device)";
    Emissions done(*toolbar, "SaveDone");
    Corvane::Test::CapturingLogSink log;
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "Save");
    EXPECT_TRUE(log.Contains("could not save preset ... " + Preset(2).ToString()));
    EXPECT_TRUE(done.Values().empty());
    ASSERT_TRUE(Messages()->isVisible()) << "the save in place has no popup of its own: the message popup says why";
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), mManager.saveProblem);
}

TEST_F(ToolbarTest, TheSavePopupClosesOnlyOnceThePresetIsWrittenAndTheUserIsToldWhatWentWrong)
{
    // "written" and "problem" are independent: a preset can be on disk and still come with a
    // complaint. "told" is the expected title of the message, null when no message may appear.
    struct Case
    {
        const char* name;
        bool written;
        std::string problem;
        bool popupStays;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"written and listed", true, "", false, nullptr},
        {"written, the library could not list it", true,
         "The preset was saved to /u/P2 copy, but the preset library could not list it.", false,
         "Preset saved, not listed"},
        {"refused", false, "Cannot save the preset: the file could not be written (No space left on device)", true,
         "Cannot save the preset"},
    };
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round starts again from the unchanged preset with the message popup hidden, so
        // neither a new name nor a message carries over from the round before.
        MakeCurrentPreset(Preset(2));
        mManager.saveSucceeds = c.written;
        mManager.saveProblem = c.problem;
        Messages()->setVisible(false);
        Emissions done(*toolbar, "SaveDone");
        DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "SaveAs");
        ASSERT_TRUE(SavePopup()->isVisible());
        SavePopup()->GetNameEditor()->SetTextBoxText("P2 copy");
        SavePopup()->OnSave();
        // The popup closes as soon as the file is written, even if it could not be listed. It
        // stays open only after a refusal, so that the user can try again with the name already
        // typed.
        EXPECT_EQ(SavePopup()->isVisible(), c.popupStays);
        EXPECT_EQ(SavePopup()->GetNameEditor()->GetText(), "P2 copy") << "what the user typed stays";
        // SaveDone follows the writing alone. The second case has a problem text and is still
        // announced, because the file exists.
        EXPECT_EQ(done.Values().size(), c.written ? 1u : 0u);
        ASSERT_EQ(Messages()->isVisible(), c.told != nullptr);
        if (c.told != nullptr)
        {
            EXPECT_EQ(Messages()->GetTitleText(), c.told);
            EXPECT_EQ(Messages()->GetMessageComponent()->GetText(), c.problem);
        }
        // The refused round leaves the popup open. It is closed here so that the next round begins
        // from the same state.
        SavePopup()->Hide();
    }
}

TEST_F(ToolbarTest, SaveAsAlwaysAsksAndThePopupSavesThroughTheToolbar)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(Preset(2));
    mManager.saveSucceeds = true;
    Emissions done(*toolbar, "SaveDone");
    DeclarativeUI::Test::SlotFunctionCall<void()>(*toolbar, "SaveAs");
    ASSERT_TRUE(SavePopup()->isVisible());
    PresetDataId edited = Preset(2);
    edited.name = "P2 copy";
    // Plays the popup's confirmation by handing the edited identity straight to the toolbar. The
    // name that gets saved is the one passed in, "P2 copy", and not that of the current preset.
    toolbar->PopupSaveOk(edited, true);
    ASSERT_EQ(mManager.savedPresets.size(), 1u);
    EXPECT_EQ(mManager.savedPresets[0].first.id.name, "P2 copy");
    EXPECT_EQ(done.Values().size(), 1u);
}

TEST_F(ToolbarTest, TheSaveEntriesFollowTheModeTheSelectionAndTheHost)
{
    struct Case
    {
        bool soundDesign;
        bool standalone;
        int hostType;
        int selectedRows;
        std::vector<std::string> entries;
    };
    // Each case changes one thing from the first. Sound design mode renames the save entry, two
    // selected rows disable the entries that need a single preset, and a standalone program or
    // host type 7 drops the opening preset entry altogether.
    const std::vector<Case> cases = {
        {false, false, 0, 1, {"Save Preset", "Save Preset As...", "Save as Opening Preset"}},
        {true, false, 0, 1, {"Save (SD)", "Save Preset As...", "Save as Opening Preset"}},
        {false, false, 0, 2, {"Save Preset", "Save Preset As...(off)", "Save as Opening Preset(off)"}},
        {false, true, 0, 1, {"Save Preset", "Save Preset As..."}},
        {false, false, 7, 1, {"Save Preset", "Save Preset As..."}},
    };
    MakeBrowser();
    for (const Case& c : cases)
    {
        // The case number is the distance between the element's address and the start of the
        // vector, which works only because c is a reference and not a copy.
        SCOPED_TRACE(std::to_string(&c - cases.data()));
        ASSERT_TRUE(Build(PageXml("", kPlainSearchBar) + ToolbarSavePopupXml() + ToolbarXml())) << Error();
        page = dynamic_cast<PresetBrowser*>(Find("Browser"));
        // The toolbar of that host, built by hand beside the tree's.
        BrowserToolbarPreset toolbar("Hand", &mManager, c.standalone, c.hostType, 0);
        mManager.soundDesign = c.soundDesign;
        MakeCurrentPreset(Preset(0));
        std::vector<int> rows;
        for (int row = 0; row < c.selectedRows; ++row)
            rows.push_back(row);
        // Multiple selection has to be allowed before the rows are set; the case with two rows
        // selects 0 and 1 together.
        page->GetResultList()->SetMultiSelection(true);
        page->GetResultList()->SetSelection(rows, false);
        juce::PopupMenu menu;
        // Both calls append to the same menu, so their order gives the order of the expected
        // entries, with the opening preset last.
        toolbar.AddSaveItems(menu);
        toolbar.AddOpeningPresetItem(menu);
        EXPECT_EQ(Texts(menu), c.entries);
    }
}

TEST_F(ToolbarTest, TheOpeningPresetIsWrittenAfterTheConfirmation)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    PresetDataId current = Preset(3);
    current.variationIndex = -1;
    MakeCurrentPreset(current);
    const std::string path = GetDefaultPresetPath("");
    ASSERT_FALSE(path.empty());
    // The path is checked before the file is removed. Were it ever to point outside the test's
    // home, the assertion ends the test before a real opening preset is deleted.
    ASSERT_NE(path.find(std::string(mRoot / "home")), std::string::npos) << "inside the test's home: " << path;
    std::filesystem::remove(path);

    toolbar->ConfirmOpeningPreset();
    MessagePopup* popup = Messages();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Default Preset");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Are you sure you want to change the opening preset?");
    EXPECT_EQ(popup->GetButtonSlot(1).button->GetText(), "Cancel");
    ASSERT_EQ(popup->GetButtonSlot(0).button->GetText(), "Overwrite");
    // Slot 0 is the confirming button and slot 1 is Cancel. Running the callback stands for the
    // click; the file was removed earlier, so what is read back below was written by this call.
    ASSERT_TRUE(popup->GetButtonSlot(0).callback());
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, written, 0));
    EXPECT_EQ(written.id.name, "P3");
}

//--- Preset menu --------------------------------------------------------------------------

class ToolbarMenuTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        // The typed browser is made here, before a test builds its toolbar. There are two presets
        // of type "Pad" with different subtypes and one "Lead", enough to tell a type section from
        // a subtype section.
        ToolbarTest::SetUp();
        MakeTypedBrowser({{"Air", "Pad", "Soft"}, {"Bite", "Lead", "Hard"}, {"Calm", "Pad", "Warm"}});
    }
    // Catches the menus opened during the test, which would otherwise wait for a user. Answer
    // plays the choice by item id, and 0 means the menu was closed without one.
    MenuCapture menus;
};

TEST_F(ToolbarMenuTest, TheMenuListsTheRowsThenOneSectionPerType)
{
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml("popup-show-subtype-for-types=\"Pad\""));
    ASSERT_NE(toolbar, nullptr) << Error();
    // "Bite" is made current so that the tick can be checked in both places where it is listed,
    // among the rows and in its type section.
    MakeCurrentPreset(browser->GetPresetInfoByPath(paths[1]));
    page->SyncResultListToCurrentPreset();
    Press(*toolbar->GetPresetButton(), *toolbar);
    ASSERT_TRUE(menus.Pending());
    EXPECT_TRUE(toolbar->GetPresetButton()->GetToggleState()) << "on while the menu shows";
    EXPECT_EQ(menus.targets.back(), toolbar->GetPresetButton());
    std::vector<std::string> items;
    for (const MenuEntry& entry : menus.Items())
        items.push_back(entry.subMenu + ":" + entry.text + (entry.ticked ? "[x]" : ""));
    // Only the types listed show their subtypes.
    EXPECT_EQ(items, (std::vector<std::string>{":Air", ":Bite[x]", ":Calm", "Lead:Bite[x]", "Soft:Air", "Warm:Calm"}));
    // The three rows come before the sections, so the ids 1 to 3 mean rows and anything higher
    // comes from a section. The tests below choose their answers by this boundary.
    EXPECT_EQ(toolbar->GetPresetMenu().GetEntriesBeforeTypeSections(), 3);
    menus.Answer(0);
    EXPECT_FALSE(toolbar->GetPresetButton()->GetToggleState());
    EXPECT_TRUE(mManager.Loader().requests.empty());
}

TEST_F(ToolbarMenuTest, APresetAlreadyInTheResultsOfABrowseModeIsOnlyMadeCurrent)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // A filter and a browse mode are set up so that the test can show both survive. A row picked
    // from the first block is already in the results, so there is no reason to filter again.
    browser->GetPacksController().SetSelectedItems({"B"}, false);
    Model().browseMode = 1;
    Emissions selected(*toolbar, "PresetSelectedInToolbar");
    Press(*toolbar->GetPresetButton(), *toolbar);
    EXPECT_TRUE(toolbar->GetPresetMenu().GetModeFlag());
    menus.Answer(3); // "Calm" among the rows
    EXPECT_EQ(Model().currentPreset.name, "Calm");
    EXPECT_EQ(Model().currentPresetPath, paths[2]);
    EXPECT_EQ(browser->GetPacksController().GetSelectedList(), (std::vector<std::string>{"B"})) << "filters kept";
    // This signal goes out only when the choice had to change the filters, as the next test shows
    // with a preset from a type section.
    EXPECT_TRUE(selected.Values().empty());
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].path, paths[2]);
}

TEST_F(ToolbarMenuTest, APresetFromATypeSectionLeavesOnlyItsTypeSelected)
{
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml("popup-show-subtype-for-types=\"Pad\""));
    ASSERT_NE(toolbar, nullptr) << Error();
    browser->GetPacksController().SetSelectedItems({"B"}, false);
    Emissions selected(*toolbar, "PresetSelectedInToolbar");
    Press(*toolbar->GetPresetButton(), *toolbar);
    // "Calm" appears twice in the menu, as a row and under its subtype "Warm". The id is looked up
    // by submenu so that the answer is the section's entry, which takes the other path through the
    // code.
    int calmInPad = 0;
    for (const MenuEntry& entry : menus.Items())
        if (entry.subMenu == "Warm" && entry.text == "Calm")
            calmInPad = entry.id;
    ASSERT_GT(calmInPad, 3);
    menus.Answer(calmInPad);
    // The bank filter is cleared and the type and subtype of the section take its place, so the
    // refreshed results hold just the one matching preset.
    EXPECT_TRUE(browser->GetPacksController().GetSelectedList().empty());
    EXPECT_EQ(browser->GetTypesController().GetSelectedList(), (std::vector<std::string>{"Pad"}));
    EXPECT_EQ(browser->GetSubtypesController().GetSelectedList(), (std::vector<std::string>{"Warm"}));
    EXPECT_EQ(selected.Values().size(), 1u);
    std::vector<std::string> names;
    for (const PresetListEntry& entry : Model().results)
        names.push_back(entry.id.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Calm"})) << "the list was refreshed";
    EXPECT_EQ(Model().currentPreset.name, "Calm");
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].path, paths[2]);
}

TEST_F(ToolbarMenuTest, APopupContainerTakesThePlaceOfTheMenu)
{
    const std::string container =
        "<toplevel title=\"PresetToolbarPopup Container\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>";
    BrowserToolbarPreset* toolbar = BuildToolbar(ToolbarXml(), container);
    ASSERT_NE(toolbar, nullptr) << Error();
    Press(*toolbar->GetPresetButton(), *toolbar);
    // The container is found by its title in the same tree. When it exists it is made visible and
    // no menu is opened at all.
    EXPECT_FALSE(menus.Pending());
    EXPECT_TRUE(Find("PresetToolbarPopup Container")->isVisible());
    EXPECT_TRUE(toolbar->IsPopupShowing());
    toolbar->HidePopup();
    EXPECT_FALSE(Find("PresetToolbarPopup Container")->isVisible());
}

TEST_F(ToolbarMenuTest, AColumnBrowsersChoiceShowsTheNameAndLoadsAfterTheDelay)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    // What the toolbar browser does with its chosen preset.
    Model().currentPreset = browser->GetPresetInfoByPath(paths[2]);
    Model().currentPresetPath = paths[2];
    toolbar->ShowBrowserChoice(paths[2]);
    EXPECT_EQ(toolbar->GetPresetButton()->GetText(), "Calm");
    EXPECT_TRUE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
    EXPECT_TRUE(mManager.Loader().requests.empty()) << "as after a step: the load waits for the delay";
    toolbar->timerCallback(BrowserToolbarPreset::kLoadTimer);
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].path, paths[2]);

    // A choice without a path only shows the name.
    Model().ClearCurrentPreset();
    // An empty path leaves nothing to load, so the timer stays off and the request count remains
    // at the 1 from the first choice.
    toolbar->ShowBrowserChoice("");
    EXPECT_FALSE(toolbar->isTimerRunning(BrowserToolbarPreset::kLoadTimer));
    EXPECT_EQ(mManager.Loader().requests.size(), 1u);
}

TEST_F(ToolbarMenuTest, TheMenuCallbackOutlivedByNoToolbar)
{
    BrowserToolbarPreset* toolbar = BuildToolbar();
    ASSERT_NE(toolbar, nullptr) << Error();
    Press(*toolbar->GetPresetButton(), *toolbar);
    // The toolbar is deleted while its menu is still open, and the pointer above must not be used
    // after this line. The menu's callback has to notice that the toolbar is gone when the answer
    // arrives.
    root.DeleteAllNamedChildren();
    menus.Answer(1);
    EXPECT_TRUE(mManager.Loader().requests.empty());
}

//--- Simplified toolbar -------------------------------------------------------------------

class SimpleToolbarTest : public ToolbarTest
{
protected:
    // Uses the same page and buttons with only the tag changed. The result is null when the build
    // fails and also when the tag gives a different class, which each test checks first.
    SimpleBrowserToolbarPreset* BuildSimple(const std::string& attributes = {})
    {
        return dynamic_cast<SimpleBrowserToolbarPreset*>(
            BuildToolbar(ToolbarXml(attributes, ToolbarButtons(), "simple_browser_toolbar_preset")));
    }
    /** The last menu's entries by (submenu, text, ticked). */
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const MenuEntry& entry : menus.menus.back())
            if (!entry.separator)
                shown.push_back(entry.subMenu + ":" + entry.text + (entry.ticked ? "[x]" : ""));
        return shown;
    }
    // Returns 0 when no such entry exists. That is also the id of a menu closed without a choice,
    // so answering with a mistyped name picks nothing.
    int IdOf(const std::string& subMenu, const std::string& text) const
    {
        for (const MenuEntry& entry : menus.menus.back())
            if (entry.subMenu == subMenu && entry.text == text)
                return entry.id;
        return 0;
    }
    MenuCapture menus;
};

TEST_F(SimpleToolbarTest, WithoutBanksOrTypesOnlyAllIsOffered)
{
    MakeTypedBrowser({});
    SimpleBrowserToolbarPreset* toolbar = BuildSimple();
    ASSERT_NE(toolbar, nullptr) << Error();
    juce::PopupMenu captured;
    // This runner takes the menu itself instead of a list of its entries. An empty submenu has no
    // entries to list, and here "Banks" and "Types" must be seen to exist with 0 items.
    MenuRunner::SetRunner([&](juce::PopupMenu& menu, const juce::PopupMenu::Options&, MenuRunner::Callback) {
        captured = menu;
    });
    Press(*toolbar->GetPresetButton(), *toolbar);
    std::vector<std::string> top;
    // Unlike the helper at the top, this walk stays on the first level and keeps the submenu
    // items, adding the number of entries in braces.
    for (juce::PopupMenu::MenuItemIterator it(captured, false); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.isSeparator)
            continue;
        std::string text = item.text.toStdString() + (item.isTicked ? "[x]" : "");
        if (item.subMenu != nullptr)
            text += "{" + std::to_string(item.subMenu->getNumItems()) + "}";
        top.push_back(text);
    }
    EXPECT_EQ(top, (std::vector<std::string>{"ALL[x]", "Banks{0}", "Types{0}"}));
}

TEST_F(SimpleToolbarTest, ABankAfterATypeReplacesTheTypeFilter)
{
    MakeTypedBrowser({{"Air", "Pad", "Soft"}, {"Bite", "Lead", "Hard"}});
    SimpleBrowserToolbarPreset* toolbar = BuildSimple();
    ASSERT_NE(toolbar, nullptr) << Error();
    Press(*toolbar->GetPresetButton(), *toolbar);
    EXPECT_EQ(Shown(), (std::vector<std::string>{":ALL[x]", "Banks:B", "Types:Lead", "Types:Pad"}));
    // Choosing a type filters by that type alone, which leaves one of the two presets, and the
    // next menu moves the tick from "ALL" to it.
    menus.Answer(IdOf("Types", "Lead"));
    EXPECT_EQ(toolbar->GetMenuFilterMode(), SimpleBrowserToolbarPreset::kOneType);
    EXPECT_EQ(browser->GetTypesController().GetSelectedList(), (std::vector<std::string>{"Lead"}));
    EXPECT_EQ(Model().results.size(), 1u);

    Press(*toolbar->GetPresetButton(), *toolbar);
    EXPECT_EQ(Shown(), (std::vector<std::string>{":ALL", "Banks:B", "Types:Lead[x]", "Types:Pad"}));
    // The simplified menu holds one filter at a time. Choosing the bank clears "Lead" first; had
    // both applied, the results would hold one preset instead of two.
    menus.Answer(IdOf("Banks", "B"));
    EXPECT_TRUE(browser->GetTypesController().GetSelectedList().empty());
    EXPECT_EQ(browser->GetPacksController().GetSelectedList(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Model().results.size(), 2u);

    Press(*toolbar->GetPresetButton(), *toolbar);
    EXPECT_EQ(Shown(), (std::vector<std::string>{":ALL", "Banks:B[x]", "Types:Lead", "Types:Pad"}));
    // Id 1 is the "ALL" entry at the top. It clears the remaining bank filter and returns the menu
    // to its starting mode.
    menus.Answer(1);
    EXPECT_EQ(toolbar->GetMenuFilterMode(), SimpleBrowserToolbarPreset::kAllPresets);
    EXPECT_TRUE(browser->GetPacksController().GetSelectedList().empty());
}

TEST_F(SimpleToolbarTest, DeleteCurrentIsOfferedOnlyWithInlineDelete)
{
    MakeTypedBrowser({{"Air", "Pad", "Soft"}});
    SimpleBrowserToolbarPreset* toolbar = BuildSimple();
    ASSERT_NE(toolbar, nullptr) << Error();
    Press(*toolbar->GetPresetButton(), *toolbar);
    // Id 0 from the lookup means the entry is not in the menu. The second toolbar, built with the
    // attribute, offers it under its fixed id.
    EXPECT_EQ(IdOf("", "Delete current"), 0);
    menus.Answer(0);
    toolbar = BuildSimple("inline-delete=\"1\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    Press(*toolbar->GetPresetButton(), *toolbar);
    EXPECT_EQ(IdOf("", "Delete current"), SimpleBrowserToolbarPreset::kDeleteItem);
}

TEST_F(SimpleToolbarTest, AFactoryPresetIsDeletedOnlyInSoundDesignMode)
{
    MakeTypedBrowser({{"Air", "Pad", "Soft"}}, true);
    SimpleBrowserToolbarPreset* toolbar = BuildSimple("inline-delete=\"1\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    // The delete entry acts on the current preset, so one has to be made current before the menu
    // is answered.
    MakeCurrentPreset(browser->GetPresetInfoByPath(paths[0]));
    Press(*toolbar->GetPresetButton(), *toolbar);
    menus.Answer(SimpleBrowserToolbarPreset::kDeleteItem);
    MessagePopup* popup = Messages();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->GetTitleText(), "Delete");
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "You are not allowed to delete the selected preset");
    // The only button left merely closes the message. Running it and then finding the file still
    // there shows that the refusal is final.
    EXPECT_TRUE(popup->GetButtonSlot(0).callback());
    EXPECT_FALSE(popup->GetButtonSlot(1).button->isVisible());
    EXPECT_TRUE(std::filesystem::exists(paths[0]));
}

TEST_F(SimpleToolbarTest, AConfirmedDeleteRemovesTheUserPresetAndCancelKeepsIt)
{
    MakeTypedBrowser({{"Air", "Pad", "Soft"}, {"Bite", "Lead", "Hard"}});
    SimpleBrowserToolbarPreset* toolbar = BuildSimple("inline-delete=\"1\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    MakeCurrentPreset(browser->GetPresetInfoByPath(paths[0]));
    MessagePopup* popup = Messages();

    Press(*toolbar->GetPresetButton(), *toolbar);
    menus.Answer(SimpleBrowserToolbarPreset::kDeleteItem);
    EXPECT_EQ(popup->GetMessageComponent()->GetText(), "Are you sure you want to delete preset Air?");
    // Cancel comes first, on the same preset that is deleted afterwards, so the second half also
    // shows that a cancelled delete leaves nothing behind that blocks the next one.
    EXPECT_TRUE(popup->GetButtonSlot(1).callback()); // Cancel
    EXPECT_TRUE(std::filesystem::exists(paths[0]));
    EXPECT_EQ(Model().results.size(), 2u);

    Press(*toolbar->GetPresetButton(), *toolbar);
    menus.Answer(SimpleBrowserToolbarPreset::kDeleteItem);
    EXPECT_TRUE(popup->GetButtonSlot(0).callback()); // Ok
    EXPECT_FALSE(std::filesystem::exists(paths[0]));
    // The row has to go along with the file. If the list were not refreshed, it would still offer
    // a preset that can no longer be read.
    ASSERT_EQ(Model().results.size(), 1u);
    EXPECT_EQ(Model().results[0].id.name, "Bite");
}

TEST_F(SimpleToolbarTest, APresetWithoutABrowserFileIsNotDeleted)
{
    MakeTypedBrowser({{"Air", "Pad", "Soft"}});
    SimpleBrowserToolbarPreset* toolbar = BuildSimple("inline-delete=\"1\"");
    ASSERT_NE(toolbar, nullptr) << Error();
    PresetDataId entry = browser->GetPresetInfoByPath(paths[0]);
    // The entry is copied from a real row and then renamed and marked as a playlist preset. It
    // still resembles "Air" in everything else, so a loose match would delete that file.
    entry.name = "Only in a playlist";
    entry.SetPlaylistPreset(1);
    Corvane::Test::CapturingLogSink log;
    toolbar->DeleteShownPreset(entry);
    EXPECT_TRUE(log.Contains("nothing deleted"));
    EXPECT_TRUE(std::filesystem::exists(paths[0]));
    EXPECT_EQ(Model().results.size(), 1u);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
