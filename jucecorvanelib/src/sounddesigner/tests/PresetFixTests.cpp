// The repair rules by issue code on in-memory issues, and the saving of
// repaired presets in place of their files with the lists and the database
// kept in step.
#include "SoundDesignerTestSupport.h"

#include "testsupport/UnprivilegedScope.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace fs = std::filesystem;

namespace
{
// A path in text only: the tests using it work on issues in memory and touch no file. It ends in a
// slash because the preset name is appended directly.
const std::string kFolder = "/presets/Trellion 3/User/Keys/";

// Builds an issue whose pack and name agree with its path. The paths come from the name argument,
// not from what the edit leaves, so a test that changes the pack has to set both paths itself.
PresetIssue IssueOf(int code, const std::string& name, const std::function<void(PresetData&)>& edit = {})
{
    PresetIssue issue;
    issue.code = code;
    issue.preset.id.name = name;
    issue.preset.id.pack = "Keys";
    issue.preset.id.instrumentType = 2;
    if (edit)
        edit(issue.preset);
    issue.filePath = issue.targetPath = kFolder + name;
    return issue;
}

class PresetFixTest : public SoundDesignerTest
{
protected:
    /** Writes and indexes the presets, validates their pack and gives the
        issues of one code. */
    std::vector<PresetIssue> Validated(const std::string& pack, int code)
    {
        // Browser() indexes what is already on disk, so the presets must be written before this
        // helper is called.
        Browser();
        Make();
        EXPECT_TRUE(mController->LoadPack(pack));
        mController->RunTask([this] { mController->ValidatePack(); }, false);
        mController->AcknowledgeFinishedTask();
        // Returned by value: the caller's issues stay as they were found while later saves change
        // the controller's own lists.
        return mController->errors.GetIssues(code);
    }
};
} // namespace

// Each case runs its codes in order on the same issue, so a later rule works on the earlier one's
// result: "my_great_pad" becomes "my great pad" by 4 and "My Great Pad" by 5. Small words such as
// "of" and "the" stay in lower case.
TEST_F(PresetFixTest, NameAndPackRules)
{
    SoundDesignerModeController& controller = Make();
    const struct
    {
        std::vector<int> codes;
        std::string name;
        bool ok;
        std::string fixed;
    } cases[] = {
        {{4, 5}, "my_great_pad", true, "My Great Pad"},
        {{4}, "my_great_pad", true, "my great pad"},
        {{5}, "pad of the (live) set", false, "Pad of the (Live) Set"},
        {{5}, "m7 and  2nd", true, "m7 and  2nd"},
        {{5}, "dark (", false, "Dark ("},
        {{2, 3}, "( Dark )", true, "(Dark)"},
        {{2}, "( Dark )", true, "(Dark )"},
        {{2}, "(  Dark", false, "( Dark"},
    };
    for (const auto& c : cases)
    {
        PresetIssue issue = IssueOf(0, c.name);
        bool ok = true;
        for (const int code : c.codes)
        {
            issue.code = code;
            // Only the last rule's result is kept. False doesn't mean that nothing changed: "(
            // Dark" loses one of its two spaces, and the name and target path are updated all the
            // same.
            ok = controller.ApplyFix(issue);
        }
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(issue.preset.id.name, c.fixed) << c.name;
        EXPECT_EQ(issue.targetPath, kFolder + c.fixed) << c.name;
        EXPECT_EQ(issue.filePath, kFolder + c.name) << "the file stays until the save";
    }

    PresetIssue pack = IssueOf(18, "Soft", [](PresetData& p) { p.id.pack = "my pack"; });
    // The pack differs from the one in kFolder, so both paths are set again to match it.
    pack.filePath = pack.targetPath = "/presets/Trellion 3/User/my pack/Soft";
    EXPECT_TRUE(controller.ApplyFix(pack));
    EXPECT_EQ(pack.preset.id.pack, "My Pack");
    EXPECT_EQ(pack.targetPath, "/presets/Trellion 3/User/My Pack/Soft");
    pack.code = 6;
    // The pack no longer matches the folder in the target path, which is "My Pack" by now. The
    // folder must be replaced by its position in the path, not by searching for the pack's text.
    // Underscores turn into spaces and the outer ones are dropped.
    pack.preset.id.pack = "_Dark_Keys_";
    EXPECT_TRUE(controller.ApplyFix(pack));
    EXPECT_EQ(pack.preset.id.pack, "Dark Keys");
    EXPECT_EQ(pack.targetPath, "/presets/Trellion 3/User/Dark Keys/Soft");

    // A name that also names the pack: only the last component is renamed.
    PresetIssue same = IssueOf(5, "keys", [](PresetData& p) { p.id.pack = "keys"; });
    same.filePath = same.targetPath = "/presets/Trellion 3/User/keys/keys";
    EXPECT_TRUE(controller.ApplyFix(same));
    EXPECT_EQ(same.targetPath, "/presets/Trellion 3/User/keys/Keys");
}

// The table pairs a code and an edit with the expected return value and a check of the repaired
// preset. A check that just returns true marks a case where only the return value counts.
TEST_F(PresetFixTest, CommentFlagAndValueRules)
{
    SoundDesignerModeController& controller = Make();
    const struct
    {
        int code;
        std::function<void(PresetData&)> edit;
        bool ok;
        std::function<bool(const PresetData&)> check;
        const char* what;
    } cases[] = {
        {0, [](PresetData& p) { p.id.comment = "nice pad"; }, true,
         [](const PresetData& p) { return p.id.comment == "Nice pad"; }, "capital"},
        {0, [](PresetData& p) { p.id.comment = "-x"; }, false, [](const PresetData&) { return true; }, "hyphen"},
        {0, [](PresetData& p) { p.id.comment = "2 voices."; }, true, [](const PresetData&) { return true; }, "digit"},
        {0,
         [](PresetData& p) {
             // The same comment is accepted on type 26 and refused in the next case, which keeps
             // the type 2 set by IssueOf; the rule depends on the instrument type.
             p.id.comment = ".IN...";
             p.id.instrumentType = 26;
         },
         true, [](const PresetData&) { return true; }, ".IN on type 26"},
        {0, [](PresetData& p) { p.id.comment = ".IN..."; }, false, [](const PresetData&) { return true; }, ".IN"},
        {1, [](PresetData& p) { p.id.comment = "ok   "; }, true,
         [](const PresetData& p) { return p.id.comment == "ok."; }, "full stop"},
        {9, [](PresetData& p) { p.id.liked = true; }, true, [](const PresetData& p) { return !p.id.liked; }, "liked"},
        {10, [](PresetData& p) { p.id.characteristics = {{"Styles", {"Dark", "Loud"}}, {"Moods", {"Calm"}}}; },
         true,
         [](const PresetData& p) {
             // "Loud" is removed from Styles while "Dark" stays, and Moods goes altogether, so a
             // category left without values is not kept as an empty entry.
             return p.id.characteristics == std::map<std::string, std::vector<std::string>>{{"Styles", {"Dark"}}};
         },
         "characteristics"},
        {11,
         [](PresetData& p) {
             // The subtype wins over the type: Warm belongs to Pad, so Lead is replaced.
             p.id.SetType("Lead");
             p.id.SetSubtype("Warm");
         },
         true, [](const PresetData& p) { return p.id.GetType() == "Pad"; }, "type from subtype"},
        {13, [](PresetData& p) { p.stringValues = {{"__Macro1_Name", "x"}, {"Keep", "y"}}; }, true,
         [](const PresetData& p) { return p.stringValues.size() == 1 && p.stringValues.count("Keep"); }, "macros"},
        {14,
         [](PresetData& p) {
             // On type 60 a part at 0.5 is raised to 1 while one at 0.75 is left alone. The case
             // after it shows that type 2 is not touched, even with the part at 0.
             p.id.instrumentType = 60;
             p.floatValues = {{"Part1_OnOff", 0.5f}, {"Part2_OnOff", 0.75f}};
         },
         true,
         [](const PresetData& p) {
             return p.floatValues.at("Part1_OnOff") == 1.0f && p.floatValues.at("Part2_OnOff") == 0.75f;
         },
         "parts on"},
        {14, [](PresetData& p) { p.floatValues = {{"Part1_OnOff", 0.0f}}; }, true,
         [](const PresetData& p) { return p.floatValues.at("Part1_OnOff") == 0.0f; }, "single preset unchanged"},
        {15, [](PresetData& p) { p.stringValues = {{"A__STATE__RESERVED__", "x"}}; }, true,
         [](const PresetData& p) { return p.stringValues.empty(); }, "reserved"},
        {16, [](PresetData& p) { p.floatValues = {{"_Slot1_HardwareMappingChanged", 1.0f}, {"Cutoff", 0.5f}}; }, true,
         [](const PresetData& p) { return p.floatValues.size() == 1; }, "hardware mapping"},
        {7, [](PresetData& p) { p.id.variationIndex = 3; }, true,
         [](const PresetData& p) { return p.IsVariationValid(0); }, "variation"},
        {99, [](PresetData& p) { p.id.comment = "kept"; }, true,
         [](const PresetData& p) { return p.id.comment == "kept"; }, "no rule"},
        {1, [](PresetData& p) { p.id.pack.clear(); }, false, [](const PresetData&) { return true; }, "no pack"},
    };
    for (const auto& c : cases)
    {
        // A fresh issue for each case, so no edit or repair leaks into the next one.
        PresetIssue issue = IssueOf(c.code, "Soft", c.edit);
        EXPECT_EQ(controller.ApplyFix(issue), c.ok) << c.what;
        EXPECT_TRUE(c.check(issue.preset)) << c.what;
    }

    // Code 8 changes two things that must agree: the factory flag and the User folder in the
    // target path, which becomes Factory. Pack and name stay.
    PresetIssue user = IssueOf(8, "Soft");
    EXPECT_TRUE(controller.ApplyFix(user));
    EXPECT_TRUE(user.preset.id.factory);
    EXPECT_EQ(user.targetPath, "/presets/Trellion 3/Factory/Keys/Soft");
}

// For code 12 the controller has the manager apply the preset and takes the repaired values back
// from the running one, so the outcome hangs on the manager's answer.
TEST_F(PresetFixTest, MacroRepairGoesThroughTheRunningPlugIn)
{
    SoundDesignerModeController& controller = Make();
    PresetIssue issue = IssueOf(12, "Soft", [](PresetData& p) { p.floatValues = {{"__Macro1_Min1", 1.5f}}; });
    EXPECT_FALSE(controller.ApplyFix(issue)) << "nothing to repair";
    // The preset was applied although nothing was repaired: applying comes first, and the return
    // value only tells whether macros changed.
    EXPECT_EQ(mManager.applied, std::vector<std::string>{"Soft"});

    mManager.macrosRepaired = true;
    // Named differently from the issue's preset, so that copying the whole running preset instead
    // of just its values would be noticed.
    mManager.running.id.name = "Running";
    mManager.running.floatValues = {{"__Macro1_Min1", 1.0f}};
    mManager.running.stringValues = {{"__Macro1_Name", "Bright"}};
    EXPECT_TRUE(controller.ApplyFix(issue));
    EXPECT_EQ(issue.preset.floatValues, mManager.running.floatValues);
    EXPECT_EQ(issue.preset.stringValues, mManager.running.stringValues);
    EXPECT_EQ(issue.preset.id.name, "Soft") << "the identity stays the issue's";
}

// Follows a single file through two repairs. Code 6 changes only the pack folder, giving "my
// pack/my_pad"; code 4 then changes only the name, giving "my pack/my pad". Disk, database rows
// and both issue lists have to agree after each save.
TEST_F(PresetFixTest, ARenameWritesTheNewFileThenRemovesTheOldOne)
{
    const std::string old = WritePreset("Factory/my_pack/my_pad", [](PresetData& p) { p.id.comment = "nice"; });
    std::vector<PresetIssue> issues = Validated("my_pack", 6);
    ASSERT_EQ(issues.size(), 1u);
    // The file must carry a second issue as well, or the later check that other issues follow the
    // move would prove nothing.
    ASSERT_EQ(mController->errors.GetIssues(4).size(), 1u);
    ASSERT_EQ(RowsAt(old), 1);

    // A separate copy, because saving writes the new location back into the issue passed in, as
    // the filePath check below shows.
    PresetIssue issue = issues.front();
    ASSERT_TRUE(mController->ApplyFix(issue));
    EXPECT_TRUE(mController->SaveFixedPreset(issue, true));

    const std::string moved = Product("Factory/my pack/my_pad");
    EXPECT_TRUE(fs::exists(moved));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(fs::path(old).parent_path())) << "the emptied folder goes";
    EXPECT_EQ(RowsAt(old), 0);
    EXPECT_EQ(RowsAt(moved), 1);
    EXPECT_EQ(issue.filePath, moved);
    EXPECT_TRUE(mController->errors.GetIssues(6).empty());
    ASSERT_EQ(mController->errors.GetIssues(4).size(), 1u);
    EXPECT_EQ(mController->errors.GetIssues(4).front().filePath, moved) << "the file's other issues follow it";
    // The warnings are updated as well as the errors, and in them the stored preset's pack as well
    // as the path.
    EXPECT_EQ(mController->warnings.GetIssues(19).front().filePath, moved);
    EXPECT_EQ(mController->warnings.GetIssues(19).front().preset.id.pack, "my pack");
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Fixed my_pad"), 1));
    EXPECT_EQ(mObserver.tabsDone.size(), 2u) << "the validation's end and the reported fix";

    // Fixing a following issue rewrites the new file, in place.
    PresetIssue next = mController->errors.GetIssues(4).front();
    ASSERT_TRUE(mController->ApplyFix(next));
    EXPECT_TRUE(mController->SaveFixedPreset(next, false));
    EXPECT_TRUE(fs::exists(Product("Factory/my pack/my pad")));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(RowsAt(Product("Factory/my pack/my pad")), 1);
}

// The write is made to fail through folder permissions. After the failed save, the old file, its
// row and its issue must all still be there, so the repair can be tried again.
TEST_F(PresetFixTest, AFailedSaveKeepsTheOldFileItsRowAndTheIssue)
{
    const std::string old = WritePreset("User/Locked/my_pad");
    std::vector<PresetIssue> issues = Validated("Locked", 4);
    ASSERT_EQ(issues.size(), 1u);
    // Lets another account read the tree and pass through its folders, so that the save fails on
    // writing and not on reaching the file. The iterator leaves out the root itself, which is why
    // the root gets its own call.
    for (const auto& entry : fs::recursive_directory_iterator(mRoot.Path()))
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(mRoot.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // Creating or removing a file needs write permission on its folder, so taking it away here
    // blocks both the new file and the deletion of the old one.
    fs::permissions(fs::path(old).parent_path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    PresetIssue issue = issues.front();
    ASSERT_TRUE(mController->ApplyFix(issue));
    bool saved = true;
    {
        // A superuser bypasses permission bits, so the save has to run without those rights for
        // the folder to refuse it. The inner block limits that to the save; the checks after it
        // run with the former rights.
        const UnprivilegedScope unprivileged;
        saved = mController->SaveFixedPreset(issue, true);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(fs::exists(old));
    EXPECT_EQ(RowsAt(old), 1);
    EXPECT_EQ(mController->errors.GetIssues(4).size(), 1u);
    // The name in the message is the repaired one, "my pad", not the one still on disk.
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Error when trying to fix my pad"), 0));
}

// Repairing "my pad" leads to "My Pad", a path that is already taken, so the save must refuse. The
// two files differ only in case and need a file system that tells case apart.
TEST_F(PresetFixTest, AFixNeverOverwritesAnotherPreset)
{
    const std::string old = WritePreset("User/Pk/my pad");
    const std::string other = WritePreset("User/Pk/My Pad", [](PresetData& p) { p.id.comment = "Another preset, kept."; });
    std::vector<PresetIssue> issues = Validated("Pk", 5);
    ASSERT_EQ(issues.size(), 1u);
    PresetIssue issue = issues.front();
    ASSERT_TRUE(mController->ApplyFix(issue));
    EXPECT_FALSE(mController->SaveFixedPreset(issue, false));
    EXPECT_TRUE(fs::exists(old));
    PresetData kept;
    // Read back from disk: the comment shows that the file is still the other preset and not a
    // replacement with the same name.
    ASSERT_TRUE(PresetData::ReadPresetFile(other, kept, 0));
    EXPECT_EQ(kept.id.comment, "Another preset, kept.");
}

// FixPresets repairs the first preset itself, and each StepFixRun one more. With three presets the
// third save comes on the second step, and only a third step, with nothing left to do, ends the
// run.
TEST_F(PresetFixTest, ARunFixesOnePresetPerTick)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    WritePreset("User/Pk/C");
    std::vector<PresetIssue> issues = Validated("Pk", 8);
    ASSERT_EQ(issues.size(), 3u);
    // The validation has already notified the observer, so the checks below count from here.
    const std::size_t toldBefore = mObserver.tabsDone.size();

    ASSERT_TRUE(mController->FixPresets(issues));
    EXPECT_EQ(mController->GetMessage(), "Fixing...");
    EXPECT_EQ(mController->GetTaskState(), SoundDesignerModeController::kRunning);
    EXPECT_EQ(mManager.saves.load(), 1) << "the first at once";
    // The run holds the task slot between its steps too, so another task is refused even though
    // nothing is executing at this moment.
    EXPECT_FALSE(mController->RunTask([] {}, true)) << "one task at a time";
    mController->StepFixRun();
    mController->StepFixRun();
    EXPECT_EQ(mManager.saves.load(), 3);
    EXPECT_EQ(mController->GetTaskState(), SoundDesignerModeController::kRunning);
    mController->StepFixRun();
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Fixed 3 Presets"), 1));
    EXPECT_EQ(mController->GetTaskState(), SoundDesignerModeController::kFinished);
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    EXPECT_EQ(mObserver.tabsDone.size(), toldBefore + 1);
    mController->AcknowledgeFinishedTask();
    // The run notified the observer when it ended; acknowledging must not do so a second time.
    EXPECT_EQ(mObserver.tabsDone.size(), toldBefore + 1) << "told once";
    EXPECT_TRUE(mController->errors.GetIssues(8).empty());
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(fs::exists(Product(std::string("Factory/Pk/") + name))) << name;
}

// Two endings other than plain success: a cancel between two steps, and a run whose repair is
// refused. Both give message kind 2.
TEST_F(PresetFixTest, ARunEndsOnCancelOrReportsFailures)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    std::vector<PresetIssue> issues = Validated("Pk", 8);
    ASSERT_EQ(issues.size(), 2u);
    ASSERT_TRUE(mController->FixPresets(issues));
    // The first preset has already been saved by FixPresets; the request takes effect at the next
    // step, so the second is not touched and the count stays at one.
    mController->RequestCancel();
    mController->StepFixRun();
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Fixing cancelled"), 2));
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    EXPECT_EQ(mManager.saves.load(), 1);
    // The finished run is acknowledged before the next one is started.
    mController->AcknowledgeFinishedTask();

    // The one issue of code 8 still listed belongs to the preset the cancel spared. It is turned
    // into a name rule whose repair is known to return false for this name.
    PresetIssue failing = mController->errors.GetIssues(8).front();
    failing.code = 5;
    failing.preset.id.name = "pad of the (live) set";
    ASSERT_TRUE(mController->FixPresets({failing}));
    mController->StepFixRun();
    EXPECT_EQ(mController->GetMessageAndKind(), std::make_pair(std::string("Some Fixes failed"), 2));
    // Saves are counted over the whole test, so the one here is still that of the cancelled run.
    EXPECT_EQ(mManager.saves.load(), 1) << "a failed fix saves nothing";
}

// Both issues are copied before the run, so the second still names "my_pack/my_pad" after the
// first repair has moved that file. The run must carry the new location over, or the second repair
// would look for a deleted file.
TEST_F(PresetFixTest, ARunOverSeveralIssuesOfOnePresetFollowsItsMoves)
{
    const std::string old = WritePreset("Factory/my_pack/my_pad");
    // Called for its effect on the controller's lists; the run below takes its issues from there
    // because it needs two codes.
    Validated("my_pack", 6);
    const std::vector<PresetIssue> run = {mController->errors.GetIssues(6).front(),
                                          mController->errors.GetIssues(4).front()};
    ASSERT_TRUE(mController->FixPresets(run));
    mController->StepFixRun();
    // The first step makes the second repair, and this one finds nothing left and ends the run.
    mController->StepFixRun();
    EXPECT_EQ(mController->GetMessage(), "Fixed 2 Presets");
    EXPECT_TRUE(fs::exists(Product("Factory/my pack/my pad")));
    EXPECT_FALSE(fs::exists(Product("Factory/my pack/my_pad"))) << "the second fix rewrote the moved file";
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(fs::path(old).parent_path()));
}
