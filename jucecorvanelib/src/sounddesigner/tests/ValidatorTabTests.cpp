// The toolbar's pack list and validation, the Validation tab's frames,
// groups and lines over hand-made issue lists and over a validated pack with
// known faults, its fixes and its results file.
#include "SoundDesignerGuiTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"
#include "jucecorvanelib/src/sounddesigner/GroupPresetToValidate.h"
#include "jucecorvanelib/src/sounddesigner/LinePresetToValidate.h"
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"
#include "jucecorvanelib/src/sounddesigner/ToolbarSoundDesigner.h"

#include <fstream>
#include <sstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
// Follows validation findings from the controller's error and warning lists to the screen and
// back. Layout and button tests fill the lists by hand with presets made here, then call
// OnTaskDone(0), on which the tab builds one group per issue code and one line per finding. Pack
// tests write presets first, index them with Browser(), create the controller, load the pack and
// run ValidatePack() to fill the same lists. Group and line pointers last only until the next
// rebuild, so tests fetch them again after it.
PresetData PresetNamed(const std::string& name)
{
    PresetData preset;
    preset.id.name = name;
    preset.id.pack = "Pk";
    preset.id.instrumentType = 2;
    preset.id.SetType("Pad");
    return preset;
}

// Binary mode keeps line ends as they are on disk, which the check for '\r' relies on. A file that
// cannot be opened yields an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The container keeps ownership. The pointers dangle once the tab rebuilds its groups.
std::vector<GroupPresetToValidate*> Groups(PresetValidatorContainer& container)
{
    std::vector<GroupPresetToValidate*> groups;
    for (const auto& group : container.GetGroups())
        groups.push_back(group.get());
    return groups;
}

/** A mouse event on the component at (2, 2) with the click count. */
juce::MouseEvent MouseOn(juce::Component& component, int clicks = 0)
{
    // The event component is the one given and the originator is null. Handlers tell a double
    // click from the click count alone.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, juce::ModifierKeys(),
                            0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, nullptr, juce::Time(), {2.0f, 2.0f},
                            juce::Time(), clicks, false);
}

// A list box creates its row components on demand, so updateContent() has to run first. The result
// is null for a row that is not on screen or not of this type, and callers assert on it.
LinePresetToValidate* LineOf(GroupPresetToValidate& group, int row)
{
    group.GetList().updateContent();
    return dynamic_cast<LinePresetToValidate*>(group.GetList().getComponentForRowNumber(row));
}

// `tab` is a member of the derived class, so it is destroyed before the controller in the base
// fixture that it refers to.
class ValidatorTabTest : public SoundDesignerGuiTest
{
protected:
    /** A tab of the size over the controller, on a display of the width. */
    TabPresetValidator& MakeTab(int w, int h, int display = 1920)
    {
        // Dereferences mController, so Make() must have been called. A tab from an earlier call is
        // replaced.
        tab = std::make_unique<TabPresetValidator>(*mController, static_cast<float>(w), static_cast<float>(h));
        // Stands in for the real screen width, so the choice of layout does not depend on the
        // machine running the test.
        tab->SetDisplayWidth([display] { return display; });
        return *tab;
    }
    /** Issues of the codes, `count` of each, into the list. */
    static void AddIssues(PresetIssueList& list, const std::vector<int>& codes, int count = 1)
    {
        // Numbers the findings so that each can be recognised: code 4 with a count of 3 gives
        // "issue 4.0" to "issue 4.2" on presets P0 to P2.
        for (const int code : codes)
            for (int i = 0; i < count; ++i)
                list.AddIssue(code, "issue " + std::to_string(code) + "." + std::to_string(i),
                              PresetNamed("P" + std::to_string(i)));
    }
    // 0 is the number of the Validation tab; for another number the tab keeps its groups.
    void Rebuild() { tab->OnTaskDone(0); }

    std::unique_ptr<TabPresetValidator> tab;
};
} // namespace

TEST_F(ValidatorTabTest, PackListIdsFollowThePackPlaces)
{
    Browser();
    Controller& controller = Make();
    ToolbarSoundDesigner toolbar(controller);
    ComboBoxSoundDesigner& box = toolbar.GetPackBox();
    // An item's id is its place in packNames plus one. The empty name gets no item but still uses
    // up a place, so "A" at index 1 has id 2 and "B" has id 3. The two fixed entries follow with 4
    // and 5, or with 1 and 2 when there are no packs.
    const struct
    {
        std::vector<std::string> packs;
        std::vector<std::pair<std::string, int>> items;
    } cases[] = {
        {{"", "A", "B"}, {{"A", 2}, {"B", 3}, {"Full Result List", 4}, {"From Selection", 5}}},
        {{}, {{"Full Result List", 1}, {"From Selection", 2}}},
    };
    for (const auto& c : cases)
    {
        // The same box is filled twice, so the second case also shows that old items are cleared.
        mBrowser->packNames = c.packs;
        box.FillPackList();
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.emplace_back(box.getItemText(i).toStdString(), box.getItemId(i));
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(ValidatorTabTest, ToolbarValidatesOnlyOnTheValidationTab)
{
    WritePreset("User/Pk/Clean Pad");
    Browser();
    Controller& controller = Make();
    controller.AddObserver(&mObserver);
    ToolbarSoundDesigner toolbar(controller);
    toolbar.setSize(400, 20);
    EXPECT_EQ(toolbar.GetValidateButton().getBounds(), juce::Rectangle<int>(200, 0, 200, 20));
    ComboBoxSoundDesigner& box = toolbar.GetPackBox();
    box.FillPackList();
    // Asks the box for the id, as it depends on the pack's place in the list.
    const int pk = box.getItemId(0);
    ASSERT_EQ(box.getItemText(0), "Pk");

    // On the other pages the button must leave the controller idle.
    for (const int page : {1, 2})
    {
        controller.currentTab = page;
        toolbar.buttonClicked(&toolbar.GetValidateButton());
        EXPECT_EQ(controller.GetTaskState(), Controller::kIdle) << page;
    }
    // currentTab is still 2 from the loop, so this selection loads the pack without validating it.
    box.setSelectedId(pk, juce::sendNotificationSync);
    EXPECT_EQ(mObserver.packsLoaded, 1) << "the pack is loaded on any tab";
    EXPECT_EQ(controller.GetPackName(), "Pk");
    EXPECT_EQ(controller.GetTaskState(), Controller::kIdle) << "but not validated off the Validation tab";

    controller.currentTab = 0;
    // Selecting the id already chosen would send no change. Clearing the selection silently first
    // makes the next line count as a new choice.
    box.setSelectedId(0, juce::dontSendNotification);
    box.setSelectedId(pk, juce::sendNotificationSync);
    EXPECT_EQ(mObserver.packsLoaded, 2);
    // Checks for "not idle" and no exact state, because the worker may be at any point of its run
    // by now.
    EXPECT_NE(controller.GetTaskState(), Controller::kIdle) << "validation started on the worker";
    // Ends the run before the toolbar and the fixture are torn down.
    controller.StopTask();
}

TEST_F(ValidatorTabTest, FrameLayouts)
{
    Make();
    // The export button takes 40 of the 800, which leaves 760 for the frames. One frame gets it
    // all. Two frames are stacked at 380 each, unless the tab is wide enough for the display: 1000
    // on a display of 1920 puts them side by side at 500, while 700 does not. A display width of 0
    // falls back to stacking.
    const struct
    {
        bool errors, warnings;
        int w, display;
        juce::Rectangle<int> errorsFrame, warningsFrame;
    } cases[] = {
        {true, false, 700, 1920, {0, 0, 700, 760}, {}},
        {false, true, 700, 1920, {}, {0, 0, 700, 760}},
        {false, true, 1000, 1920, {}, {0, 0, 1000, 760}},
        {true, true, 700, 1920, {0, 0, 700, 380}, {0, 380, 700, 380}},
        {true, true, 1000, 1920, {0, 0, 500, 760}, {500, 0, 500, 760}},
        {true, true, 1000, 0, {0, 0, 1000, 380}, {0, 380, 1000, 380}},
    };
    for (const auto& c : cases)
    {
        // The lists belong to the controller and outlive each tab, so findings of the previous
        // case must go.
        mController->errors.Clear();
        mController->warnings.Clear();
        if (c.errors)
            AddIssues(mController->errors, {4, 20});
        if (c.warnings)
            AddIssues(mController->warnings, {19});
        MakeTab(c.w, 800, c.display);
        Rebuild();
        const std::string label = std::to_string(c.w) + (c.errors ? " errors" : "") + (c.warnings ? " warnings" : "");
        EXPECT_EQ(tab->GetErrorsFrame().isVisible(), c.errors) << label;
        EXPECT_EQ(tab->GetWarningsFrame().isVisible(), c.warnings) << label;
        if (c.errors)
        {
            EXPECT_EQ(tab->GetErrorsFrame().getBounds(), c.errorsFrame) << label;
            const juce::Rectangle<int> f = c.errorsFrame;
            // The inset of 15 applies at the left, top and bottom, while the right edge meets the
            // frame's. A frame 700 wide gives a viewport of 685, and the groups inside are 670
            // wide.
            EXPECT_EQ(tab->GetErrorsViewport().getBounds(),
                      juce::Rectangle<int>(f.getX() + 15, f.getY() + 15, f.getWidth() - 15, f.getHeight() - 30))
                << label;
            auto groups = Groups(tab->GetErrorsContainer());
            ASSERT_EQ(groups.size(), 2u);
            // The second group starts exactly where the first ends, without a gap.
            EXPECT_EQ(groups[1]->getBounds(), juce::Rectangle<int>(0, groups[0]->getHeight(), f.getWidth() - 30,
                                                                   groups[1]->getHeight()));
        }
        if (c.warnings)
        {
            EXPECT_EQ(tab->GetWarningsFrame().getBounds(), c.warningsFrame) << label;
        }
        EXPECT_EQ(tab->GetExportButton().getBounds(), juce::Rectangle<int>(0, 760, c.w, 40)) << label;
    }
}

TEST_F(ValidatorTabTest, GroupHeightsTitlesAndFixGating)
{
    Make();
    MakeTab(600, 800);
    // A group needs 25 per row plus 25: 1 row gives 50 and 15 rows give 400. Sixteen rows would
    // need 425, and the group is 205 high instead.
    for (const auto& [rows, height] : std::vector<std::pair<int, int>>{{1, 50}, {15, 400}, {16, 205}})
    {
        PresetIssueList list;
        AddIssues(list, {0}, rows);
        // Built directly on a list of its own, without the tab's layout, so the height is the
        // group's own choice.
        GroupPresetToValidate group(0, list.GetIssues(0), true, *mController, 570.0f, 400.0f, *tab);
        EXPECT_EQ(group.getHeight(), height) << rows;
        EXPECT_EQ(group.GetTitle().getText().toStdString(),
                  GetIssueName(0) + " (" + std::to_string(rows) + ") ");
    }

    // Code 10 can be fixed, but its buttons appear only while the manager's marker is set. Code 17
    // offers no fix in either case.
    for (const bool soundDesign : {true, false})
    {
        // Set before Rebuild(), since the groups are created anew there and the checks below look
        // at those.
        mManager.soundDesignMarker = soundDesign;
        mController->errors.Clear();
        AddIssues(mController->errors, {10, 17});
        Rebuild();
        auto groups = Groups(tab->GetErrorsContainer());
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0]->GetFixAllButton().isVisible(), soundDesign) << "code 10";
        EXPECT_FALSE(groups[1]->GetFixAllButton().isVisible()) << "code 17";
        for (GroupPresetToValidate* group : groups)
        {
            LinePresetToValidate* line = LineOf(*group, 0);
            ASSERT_NE(line, nullptr);
            // The button on a line follows the same two conditions as the group's "Fix All".
            EXPECT_EQ(line->GetFixButton().isVisible(), soundDesign && group->GetCode() == 10) << group->GetCode();
        }
    }
}

TEST_F(ValidatorTabTest, HoveringFixAllShowsItsHelpOnTheBar)
{
    Controller& controller = Make();
    BottomInfoBar bar(controller);
    // Gives the bar a message to return to when the pointer leaves the button.
    bar.DisplayMessage(1, "Pk is not valid");
    MakeTab(600, 800);
    AddIssues(controller.errors, {4, 10});
    Rebuild();
    auto groups = Groups(tab->GetErrorsContainer());
    ASSERT_EQ(groups.size(), 2u);

    juce::TextButton& fixAll = groups[1]->GetFixAllButton();
    // The event is handed to the group but names the button as its component, which is how the
    // group knows that "Fix All" is being hovered.
    groups[1]->mouseEnter(MouseOn(fixAll));
    EXPECT_EQ(bar.GetLabel().getText(), "[HELP] Remove characteristics not authorized.");
    EXPECT_TRUE(bar.IsHelpShown());
    groups[1]->mouseExit(MouseOn(fixAll));
    EXPECT_EQ(bar.GetLabel().getText(), "Pk is not valid");
    EXPECT_FALSE(bar.IsHelpShown());

    // Code 4 has no help text: the bar stays as it is.
    juce::TextButton& other = groups[0]->GetFixAllButton();
    groups[0]->mouseEnter(MouseOn(other));
    EXPECT_EQ(bar.GetLabel().getText(), "Pk is not valid");
}

TEST_F(ValidatorTabTest, ShownGroupsShareTheListsAndKeepTheirIssuesWhenTheListsChange)
{
    Controller& controller = Make();
    MakeTab(600, 800);
    AddIssues(controller.errors, {4}, 3);
    Rebuild();
    auto groups = Groups(tab->GetErrorsContainer());
    ASSERT_EQ(groups.size(), 1u);
    // Comparing addresses, not contents, shows that the group refers to the controller's own list
    // and holds no copy.
    EXPECT_EQ(&groups[0]->GetIssues(), &controller.errors.GetIssues(4)) << "the rebuild shares the findings";
    LinePresetToValidate* line = LineOf(*groups[0], 2);
    ASSERT_NE(line, nullptr);
    const PresetIssue* shown = &line->GetIssue();

    // A new validation refills the lists while the old groups are shown: the
    // lines read what they showed, not freed or moved findings.
    controller.errors.Clear();
    AddIssues(controller.errors, {4}, 40);
    // This works only if Clear() lets go of the old list without emptying it in place, and if the
    // group keeps its own share of it. Either change would leave the visible lines reading
    // destroyed findings.
    EXPECT_EQ(&line->GetIssue(), shown);
    EXPECT_EQ(line->GetIssue().message, "issue 4.2");
    EXPECT_EQ(groups[0]->GetIssues().size(), 3u);

    Rebuild();
    // The old pointers are stale after the rebuild, so the groups are fetched again and now show
    // the 40 new findings.
    groups = Groups(tab->GetErrorsContainer());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetIssues().size(), 40u);
}

TEST_F(ValidatorTabTest, FoldingSelectingOpeningAndOtherTabs)
{
    Browser();
    Controller& controller = Make();
    MakeTab(600, 800);
    AddIssues(controller.errors, {4, 10}, 3);
    AddIssues(controller.warnings, {19}, 2);
    Rebuild();
    auto groups = Groups(tab->GetErrorsContainer());
    ASSERT_EQ(groups.size(), 2u);
    GroupPresetToValidate& first = *groups[0];
    GroupPresetToValidate& second = *groups[1];
    // Three rows at 25 plus 25.
    EXPECT_EQ(first.getHeight(), 100);
    EXPECT_EQ(second.getY(), 100);

    first.buttonClicked(&first.GetToggle());
    // A folded group keeps 20 for its title row, and the group below moves from 100 to 20.
    EXPECT_EQ(first.getHeight(), 20);
    EXPECT_FALSE(first.GetList().isVisible());
    EXPECT_EQ(second.getY(), 20) << "the groups below move up";
    first.buttonClicked(&first.GetToggle());
    EXPECT_EQ(first.getHeight(), 100);
    EXPECT_EQ(second.getY(), 100);

    GroupPresetToValidate& warning = *Groups(tab->GetWarningsContainer()).at(0);
    // Selected first so that the next selection, in the other container, has something to clear.
    warning.GetList().selectRow(1);
    second.GetList().selectRow(0);
    EXPECT_EQ(warning.GetList().getNumSelectedRows(), 0) << "one selection in the whole tab";
    LinePresetToValidate* line = LineOf(first, 2);
    ASSERT_NE(line, nullptr);
    // A click count of 2 makes this a double click, which selects the row and also opens the
    // preset.
    line->GetLabel().mouseDown(MouseOn(line->GetLabel(), 2));
    EXPECT_EQ(first.GetList().getSelectedRow(), 2);
    EXPECT_EQ(second.GetList().getNumSelectedRows(), 0);
    ASSERT_EQ(mBrowser->loads.size(), 1u);
    const RecordingBrowser::Load& load = mBrowser->loads[0];
    EXPECT_FALSE(load.asynchronous);
    EXPECT_EQ(load.marker, 0);
    // Row 2 of the group must load the path of finding 2 in the list, so rows and findings share
    // one order.
    EXPECT_EQ(load.path, controller.errors.GetIssues(4)[2].filePath);
    EXPECT_EQ(load.readFlags, 3);
    EXPECT_FALSE(load.unused);

    // With the list emptied, a rebuild would remove the groups. Finding the same pointers
    // afterwards proves that none took place.
    controller.errors.Clear();
    tab->OnTaskDone(1);
    EXPECT_EQ(Groups(tab->GetErrorsContainer()), groups) << "another tab's task end rebuilds nothing";
}

TEST_F(ValidatorTabTest, ValidatesAPackWithFaultsThenFixesIt)
{
    // The underscore in the name raises code 4; the returned path is used later to see that the
    // old file is gone.
    const std::string lower = WritePreset("User/Pk/soft_pad");
    WritePreset("User/Pk/Quiet Pad", [](PresetData& p) { p.id.comment = "nice"; });
    WritePreset("User/Pk/Clean Pad");
    Browser();
    Controller& controller = Make();
    BottomInfoBar bar(controller);
    MakeTab(600, 800);
    ASSERT_TRUE(controller.LoadPack("Pk"));
    // `false` runs the validation on this thread, so the lists are complete when the call returns.
    controller.RunTask([&controller] { controller.ValidatePack(); }, false);
    // The bar's timer is what announces the finished task. The tab rebuilds its groups on that, so
    // they would still be missing without this call.
    bar.timerCallback();

    ASSERT_FALSE(controller.errors.Empty());
    ASSERT_FALSE(controller.warnings.Empty());
    // Groups must appear in the order of the list's codes, one for each code, with the same number
    // of findings.
    for (auto [container, list] : {std::pair{&tab->GetErrorsContainer(), &controller.errors},
                                   std::pair{&tab->GetWarningsContainer(), &controller.warnings}})
    {
        auto groups = Groups(*container);
        ASSERT_EQ(groups.size(), list->GetIssues().size());
        std::size_t i = 0;
        for (const auto& [code, issues] : list->GetIssues())
        {
            EXPECT_EQ(groups[i]->GetCode(), code);
            EXPECT_EQ(groups[i]->GetIssues().size(), issues->size()) << code;
            ++i;
        }
    }

    // "Fix" on the underscore issue renames the preset and saves it.
    ASSERT_EQ(controller.errors.GetIssues(4).size(), 1u);
    GroupPresetToValidate* underscores = nullptr;
    for (GroupPresetToValidate* group : Groups(tab->GetErrorsContainer()))
        if (group->GetCode() == 4)
            underscores = group;
    ASSERT_NE(underscores, nullptr);
    // Fetched from the freshly found group; both pointers are stale once the fix below has rebuilt
    // the tab.
    LinePresetToValidate* line = LineOf(*underscores, 0);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->IsFixable());
    line->buttonClicked(&line->GetFixButton());
    EXPECT_TRUE(controller.errors.GetIssues(4).empty());
    // Renaming has to remove the old file, or the pack would hold the preset twice.
    EXPECT_FALSE(std::filesystem::exists(lower));
    EXPECT_TRUE(std::filesystem::exists(Root() + "/Trellion 3/User/Pk/soft pad"));
    for (GroupPresetToValidate* group : Groups(tab->GetErrorsContainer()))
        EXPECT_NE(group->GetCode(), 4) << "the tab was rebuilt from the lists";

    // "Fix All" on what is left of a fixable code, one preset per tick.
    GroupPresetToValidate* fixable = nullptr;
    for (GroupPresetToValidate* group : Groups(tab->GetErrorsContainer()))
        if (group->IsFixable() && fixable == nullptr)
            fixable = group;
    ASSERT_NE(fixable, nullptr);
    // Read before the click, since the rebuild after the fix destroys the group.
    const int code = fixable->GetCode();
    fixable->buttonClicked(&fixable->GetFixAllButton());
    // The limit of ten steps turns a run that does not finish into a failed check instead of a
    // test that hangs.
    for (int step = 0; step < 10 && controller.IsFixRunActive(); ++step)
        controller.StepFixRun();
    EXPECT_FALSE(controller.IsFixRunActive());
    EXPECT_TRUE(controller.errors.GetIssues(code).empty()) << code;
    for (GroupPresetToValidate* group : Groups(tab->GetErrorsContainer()))
        EXPECT_NE(group->GetCode(), code);
}

TEST_F(ValidatorTabTest, CancelStopsAValidationMidRun)
{
    // Several presets make sure that work is left when the run is cancelled during the first one.
    for (int i = 0; i < 6; ++i)
        WritePreset("User/Pk/Pad " + std::to_string(i));
    Browser();
    // The spell checker is asked for the comment's words on the worker: the
    // first word holds it until the test has pressed CANCEL.
    std::promise<void> reached;
    // The two promises form a handshake: `reached` tells the test that the worker is inside the
    // checker, and `pressed` lets the worker go on.
    std::promise<void> pressed;
    std::shared_future<void> go = pressed.get_future().share();
    // A promise can be set only once, and a second set_value() throws. The flag lets later words
    // pass straight through.
    bool first = true;
    Controller::Options options = TestOptions(Root());
    // Captures the test's locals by reference, so the worker has to be finished before this
    // function returns. StopTask() below sees to that.
    options.makeSpellChecker = [&] {
        auto checker = std::make_unique<ScriptedSpellChecker>();
        checker->onWord = [&](const std::string&) {
            if (!first)
                return;
            first = false;
            reached.set_value();
            go.wait();
        };
        return std::unique_ptr<ISpellChecker>(std::move(checker));
    };
    // Built here and not with Make(), because the options carry the special spell checker.
    mController = std::make_unique<Controller>(&mManager, 2, std::move(options));
    Controller& controller = *mController;
    controller.AddObserver(&mObserver);
    BottomInfoBar bar(controller);
    bar.setSize(400, 26);
    ASSERT_TRUE(controller.LoadPack("Pk"));
    // `true` puts the run on the worker. On this thread the checker's wait would block the test
    // itself for good.
    ASSERT_TRUE(controller.RunTask([&controller] { controller.ValidatePack(); }, true));
    reached.get_future().wait();
    bar.buttonClicked(&bar.GetCancelButton());
    // Certain to hold at this point, as the worker is still kept in the checker and cannot react
    // yet.
    EXPECT_EQ(controller.GetTaskState(), Controller::kCancelRequested);
    // Must come before StopTask(): a worker still held in go.wait() could not end.
    pressed.set_value();
    controller.StopTask();
    // Brings the controller back to idle and reports the task end, so a cancelled run tells its
    // tab just as a finished one does.
    bar.timerCallback();
    EXPECT_EQ(controller.GetTaskState(), Controller::kIdle);
    EXPECT_EQ(mObserver.tabsDone, std::vector<int>{0});
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Validation cancelled"), 2));
}

TEST_F(ValidatorTabTest, ResultsFile)
{
    WritePreset("User/Pk/Clean Pad");
    Browser();
    Controller& controller = Make();
    ASSERT_TRUE(controller.LoadPack("Pk"));
    MakeTab(600, 800);

    // Covers the awkward cells. Commas are dropped from the name, comment and message, giving
    // "xy", "a b" and "too many". Type 105 leaves the instrument cell empty. The Genres add ",
    // Pop, Rock" and the empty Moods set adds a bare ", ".
    PresetData odd = PresetNamed("x,y");
    odd.id.comment = "a, b";
    odd.id.instrumentType = 105;
    odd.id.characteristics = {{"Genres", {"Pop", "Rock"}}, {"Moods", {}}};
    // Added before code 4 but expected after it in the file, which is ordered by code and not by
    // time of entry.
    controller.errors.AddIssue(10, "too, many", odd);
    controller.errors.AddIssue(4, "underscores", PresetNamed("b_c"));
    controller.warnings.AddIssue(19, "warned", PresetNamed("W"));

    const std::string path = Root() + "/results.csv";
    std::vector<std::string> answers{""};
    // Replaces the file dialog and answers at once. Each export uses up one answer, so `answers`
    // must hold one beforehand.
    tab->SetFileChooser([&answers](TabPresetValidator::FileChosen answer) {
        // Copied before the erase, which destroys the element it came from.
        const std::string chosen = answers.front();
        answers.erase(answers.begin());
        answer(chosen);
    });
    tab->ExportValidationResults();
    EXPECT_FALSE(std::filesystem::exists(path)) << "a cancelled dialog writes nothing";

    answers = {path};
    tab->buttonClicked(&tab->GetExportButton());
    const std::string text = ReadAll(path);
    const std::string header = "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n";
    // rfind() with position 0 tests for a prefix. What follows "on " changes from run to run, so
    // it is not compared.
    ASSERT_EQ(text.rfind("Validation of bank Pk on ", 0), 0u) << text;
    const std::size_t body = text.find("\n\n" + header);
    ASSERT_NE(body, std::string::npos) << text;
    const std::string instrument = GetInstrumentTypeName(2);
    // A blank line closes the errors and another closes the warnings. Rows without characteristics
    // end right after the message, with no trailing comma.
    const std::string expected = header + "b_c,Unknown,Pk," + instrument + ",Pad,," + GetIssueName(4) +
                                 ",underscores\n" + "xy,Unknown,Pk,,Pad,a b," + GetIssueName(10) +
                                 ",too many, Pop, Rock, \n" + "\n" + "W,Unknown,Pk," + instrument + ",Pad,," +
                                 GetIssueName(19) + ",warned\n" + "\n";
    // Adding 2 skips the line end and the blank line before the header, so the comparison starts
    // at the header itself.
    EXPECT_EQ(text.substr(body + 2), expected);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // The export does not create missing folders: opening the file fails, and the user gets a
    // message of kind 0, as for other errors.
    answers = {Root() + "/missing/folder/results.csv"};
    tab->ExportValidationResults();
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Error when trying to open file"), 0));
}
