// Preset sources (a pack, the browser's result list or its selection) and
// the validation of a source into error and warning lists, over preset
// files in a temporary presets root and the real browser.
#include "SoundDesignerTestSupport.h"

#include <fstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
// Keeps the input order and repeats, so comparing the result also checks the order; tests that
// don't care about order sort it first.
std::vector<std::string> Names(const std::vector<PresetDataId>& identities)
{
    std::vector<std::string> names;
    for (const PresetDataId& identity : identities)
        names.push_back(identity.name);
    return names;
}

// Sets nothing but the path, so the preset identities expected from such rows have to come from
// the files behind them.
PresetListEntry Row(const std::string& path)
{
    PresetListEntry entry;
    entry.filePath = path;
    return entry;
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the caller's next line. Truncation drops the former content, and binary mode
// writes the bytes unaltered.
void Overwrite(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Can be bound like the plain fake view but reports no result list, which lets a test tell a
// missing list from an empty selection.
class NoResultListView : public FakeBrowserView
{
public:
    bool HasResultList() const override { return false; }
};

class PackValidationTest : public SoundDesignerTest
{
protected:
    // Prepares the two filter names before the view is handed over. The browser gets a plain
    // pointer, and the view stays a local of the calling test.
    void Bind(FakeBrowserView& view)
    {
        view.Add("List Packs Filter");
        view.Add("List Types Filter");
        mBrowser->setBrowserComponent(&view);
    }
    /** Validates the pack on the message thread, as a synchronous task. */
    void Validate(const std::string& pack)
    {
        // A fatal assertion returns from this helper alone; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(mController->LoadPack(pack));
        // Passing false runs the task before RunTask returns, so the issue lists, message and
        // progress are final when the tests read them.
        ASSERT_TRUE(mController->RunTask([this] { mController->ValidatePack(); }, false));
        mController->AcknowledgeFinishedTask();
    }
};
} // namespace

// Walks one controller through three sources in turn: all result rows, the selected rows, and a
// selection that can't be had because the list or the whole view is absent.
TEST_F(PackValidationTest, TheResultListAndItsSelection)
{
    const std::string a = WritePreset("User/Pk/A");
    const std::string b = WritePreset("User/Pk/B");
    const std::string c = WritePreset("Factory/Other/C");
    Browser();
    SoundDesignerModeController& controller = Make();
    // b is broken only after the browser has been set up, so its row can still be listed while its
    // file no longer reads.
    Overwrite(b, "not a preset");
    // The rows are deliberately out of alphabetical order: C, B, A must give C, A, which a sorted
    // result would not.
    mBrowser->Model().results = {Row(c), Row(b), Row(a)};

    EXPECT_TRUE(controller.LoadPack("Full Result List"));
    EXPECT_EQ(controller.GetPackName(), "Full Result List");
    // A marker text: if it is still there after the query, the query reported nothing.
    controller.SetMessage("before", 1);
    EXPECT_EQ(Names(controller.GetSelectedPresets()), (std::vector<std::string>{"C", "A"}))
        << "row order, the unreadable row left out";
    EXPECT_EQ(controller.GetMessage(), "before") << "skipped rows are not reported";

    FakeBrowserView view;
    Bind(view);
    mBrowser->Model().results = {Row(a), Row(b), Row(c)};
    // Positions count from zero in the rows above, so 0 and 2 pick A and C and pass over the
    // unreadable B.
    mBrowser->Model().selectedIndexes = {0, 2};
    EXPECT_TRUE(controller.LoadPack("From Selection"));
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Selected Pack From Selection"), 1));
    // The selection has no pack name of its own: it goes by the name of the full list, and
    // IsFromSelection tells the two apart.
    EXPECT_EQ(controller.GetPackName(), "Full Result List");
    EXPECT_TRUE(controller.IsFromSelection());
    EXPECT_EQ(Names(controller.GetSelectedPresets()), (std::vector<std::string>{"A", "C"}));
    // One notification for each of the two LoadPack calls so far.
    EXPECT_EQ(mObserver.packsLoaded, 2);

    // An empty selection gives an empty result and leaves the message alone, unlike the two cases
    // after it, where the list is empty too but an error is reported.
    mBrowser->Model().selectedIndexes.clear();
    controller.SetMessage("before", 1);
    EXPECT_TRUE(controller.GetSelectedPresets().empty());
    EXPECT_EQ(controller.GetMessage(), "before") << "an empty selection is no error";

    NoResultListView bare;
    Bind(bare);
    EXPECT_TRUE(controller.GetSelectedPresets().empty());
    EXPECT_EQ(controller.GetMessageAndKind(),
              std::make_pair(std::string("Unable to get presets from the result list selection"), 0));
    mBrowser->ClearBrowserComponent();
    // Clears the text left by the previous case; otherwise the same message would pass the check
    // without being set again.
    controller.SetMessage("", 1);
    EXPECT_TRUE(controller.GetSelectedPresets().empty());
    EXPECT_EQ(controller.GetMessage(), "Unable to get presets from the result list selection");
}

TEST_F(PackValidationTest, PacksByNameAndTheirNames)
{
    WritePreset("User/beta/One");
    WritePreset("Factory/Zed/Two");
    WritePreset("Factory/Alpha/Three");
    WritePreset("User/Alpha/Four");
    Browser();
    SoundDesignerModeController& controller = Make();

    // The order is by character code, so upper case comes before lower case and "beta" is last.
    // Alpha exists under both Factory and User but is listed once.
    EXPECT_EQ(controller.GetPackNames(), (std::vector<std::string>{"Alpha", "Zed", "beta"}));
    EXPECT_TRUE(controller.LoadPack("Alpha"));
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Selected Pack Alpha"), 1));
    // Sorted here because the test fixes which presets belong to the pack, not whether factory or
    // user ones come first.
    auto alpha = Names(controller.GetSelectedPresets());
    std::sort(alpha.begin(), alpha.end());
    EXPECT_EQ(alpha, (std::vector<std::string>{"Four", "Three"})) << "factory and user";
    // Despite its name, GetAllPresets is expected to give the factory presets only: the user
    // presets One and Four are not among them.
    auto factory = Names(controller.GetAllPresets());
    std::sort(factory.begin(), factory.end());
    EXPECT_EQ(factory, (std::vector<std::string>{"Three", "Two"}));

    const int loaded = mObserver.packsLoaded;
    EXPECT_FALSE(controller.LoadPack("Empty"));
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("No Preset in bank Empty"), 0));
    // The observer is told even though the load failed, so a listener can't take the notification
    // as proof of a filled pack.
    EXPECT_EQ(mObserver.packsLoaded, loaded + 1);

    EXPECT_FALSE(controller.LoadPack(""));
    EXPECT_TRUE(controller.GetSelectedPresets().empty());
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Please select a pack"), 0));
}

// No browser is created here, and each of the three calls must throw std::runtime_error with the
// same text instead of returning an empty or false result.
TEST_F(PackValidationTest, WithoutBrowserEveryQueryThrows)
{
    SoundDesignerModeController& controller = Make();
    const std::string expected = "The preset Browser Controller hasn't been created yet";
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { controller.GetPackNames(); }), expected);
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { controller.LoadPack("Pk"); }), expected);
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { controller.RemovePresetFromBrowser("/x"); }), expected);
}

TEST_F(PackValidationTest, ACleanPackIsValid)
{
    WritePreset("Factory/Pk/Name");
    WritePreset("Factory/Pk/Other");
    Browser();
    SoundDesignerModeController& controller = Make();
    Validate("Pk");
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Pk is valid !"), 1));
    // The streamed part is evaluated only when the expectation fails, that is when the set has an
    // element, so begin() isn't dereferenced on an empty set.
    EXPECT_TRUE(controller.errors.Empty()) << *Codes(controller.errors).begin();
    EXPECT_TRUE(controller.warnings.Empty()) << *Codes(controller.warnings).begin();
    EXPECT_DOUBLE_EQ(controller.GetProgress(), 1.0);
}

// Each case writes one preset into a fresh root and compares the full set of codes in one list, so
// an extra finding fails as well as a missing one. For the first case, "nice" lacks a capital (0)
// and a full stop (1).
TEST_F(PackValidationTest, FindingsOfOnePresetEach)
{
    const std::string display = "Trellion 3/User/Pk/Name";
    // The warning flag chooses which list is compared; the other list isn't looked at. The field
    // code names the one issue whose message text is checked too.
    const struct
    {
        std::string relative;
        std::function<void(PresetData&)> edit;
        bool warning;
        std::set<int> codes;
        int code;
        std::string message;
    } cases[] = {
        {"User/Pk/Name", [](PresetData& p) { p.id.comment = "nice"; }, true, {0, 1, 19}, 19, display},
        {"Factory/bad_pack/my_pad ( x )", {}, false, {2, 3, 4, 5, 6, 18}, 18,
         "Pack bad_pack for file Trellion 3/Factory/bad_pack/my_pad ( x )"},
        {"User/Pk/Default",
         [](PresetData& p) {
             // A user preset gives code 8, whose repair turns it into a factory one; the name
             // Default with subtype and characteristics emptied gives 22.
             p.id.SetSubtype("");
             p.id.characteristics.clear();
         },
         false, {8, 22}, 22, "Expected Type:Template for file Trellion 3/User/Pk/Default"},
    };
    for (const auto& c : cases)
    {
        // Teardown runs from user to used: controller, then browser, then the folder with the
        // files. Without it the findings and presets of one case would show up in the next.
        mController.reset();
        mManager.SetPresetBrowserController(nullptr);
        std::filesystem::remove_all(mRoot.Path());
        // remove_all deletes the root folder itself, so it has to be created again before a preset
        // is written.
        std::filesystem::create_directories(mRoot.Path());
        WritePreset(c.relative, c.edit);
        Browser();
        SoundDesignerModeController& controller = Make();
        // The pack is the folder right above the file: "Factory/bad_pack/my_pad ( x )" gives
        // "bad_pack".
        const std::string pack = std::filesystem::path(c.relative).parent_path().filename().string();
        Validate(pack);
        const PresetIssueList& list = c.warning ? controller.warnings : controller.errors;
        EXPECT_EQ(Codes(list), c.codes) << c.relative;
        EXPECT_EQ(IssueMessage(list, c.code), c.message) << c.relative;
        EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(pack + " is not valid", 2)) << c.relative;
    }
}

TEST_F(PackValidationTest, ArchiveVersionAboveTheReleasedOne)
{
    const std::string path = WritePreset("Factory/Pk/Name");
    Browser();
    SoundDesignerModeController& controller = Make();
    // Lowers the limit instead of writing a newer archive: the preset is an ordinary one, and 7 is
    // low enough for its class version to count as too new. It must be set before the validation
    // runs.
    controller.releasedClassVersion = 7;
    Validate("Pk");
    EXPECT_EQ(Codes(controller.errors), std::set<int>{37});
    EXPECT_EQ(IssueMessage(controller.errors, 37),
              "Factory/Pk/Name. This file cannot be read by the released version of the instrument.");
    EXPECT_EQ(controller.errors.GetIssues(37).front().filePath, path);
}

// The broken file must not end the run, and nothing read from it may carry over into the findings
// of the preset checked after it.
TEST_F(PackValidationTest, AnUnreadablePresetIsAnIssueAndTheNextIsStillChecked)
{
    const std::string broken = WritePreset("User/Pk/Name");
    WritePreset("User/Pk/Zz Last", [](PresetData& p) { p.id.comment = "nice"; });
    Browser();
    Overwrite(broken, "garbage bytes that are no archive");
    std::vector<std::string> messagesWhileChecking;
    // The checker is used as a probe: at each word it records the message the controller shows at
    // that moment, which would be replaced by the time the validation ends.
    SoundDesignerModeController& controller = Make([&] {
        auto checker = std::make_unique<ScriptedSpellChecker>();
        checker->onWord = [&](const std::string&) { messagesWhileChecking.push_back(mController->GetMessage()); };
        return checker;
    });
    Validate("Pk");

    EXPECT_EQ(IssueMessage(controller.errors, 43), "Trellion 3/User/Pk/Name");
    ASSERT_FALSE(messagesWhileChecking.empty());
    // The first recorded word belongs to the readable preset, so the message about the broken one
    // was still showing then. This relies on Name being checked before Zz Last.
    EXPECT_EQ(messagesWhileChecking.front(), "Can't read Trellion 3/User/Pk/Name");
    EXPECT_EQ(Codes(controller.warnings), (std::set<int>{0, 1, 19})) << "the next preset is checked";
    // Both files lie under User, yet only the readable one gets code 8: the rule checks are not
    // applied to a file that failed to read.
    ASSERT_EQ(controller.errors.GetIssues(8).size(), 1u);
    EXPECT_EQ(controller.errors.GetIssues(8).front().preset.id.name, "Zz Last");
    EXPECT_TRUE(controller.errors.GetIssues(38).empty()) << "the next file's header is its own";
}

TEST_F(PackValidationTest, SpellingWithTheDictionaryFiles)
{
    TempFolder product;
    // TRY lists the letters used to build suggestions: adding an "l" to "Helo" gives "Hello",
    // which the word list below contains. The first line of each .dic file is its word count.
    product.WriteFile("resources/dictionary/en_US.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n");
    product.WriteFile("resources/dictionary/en_US.dic", "4\nHello\nthere\nwarm\npad\n");
    // Trellion is in this second list only, so the single spelling warning expected below also
    // proves that both lists are loaded.
    product.WriteFile("resources/dictionary/en_US_corvane.dic", "1\nTrellion\n");
    Resources resources(product / "module.so", product.Path());
    resources.SetResourcesFolder(product / "resources");

    WritePreset("Factory/Pk/Name", [](PresetData& p) { p.id.comment = "Helo there, Trellion."; });
    Browser();
    SoundDesignerModeController& controller = Make([&] { return MakeProductSpellChecker(resources); });
    // Without this check a dictionary that failed to load would show up only later, as a missing
    // warning.
    ASSERT_NE(controller.GetSpellChecker(), nullptr);
    Validate("Pk");
    ASSERT_EQ(controller.warnings.GetIssues(44).size(), 1u);
    EXPECT_EQ(IssueMessage(controller.warnings, 44), "Name: Helo -> (Hello)");

    // With no dictionary files the factory gives null, and validation must still run, just without
    // spelling findings. The misspelt preset stays on disk, so the empty list is due to the absent
    // checker.
    TempFolder empty;
    Resources without(empty / "module.so", empty.Path());
    without.SetResourcesFolder(empty.Path());
    EXPECT_EQ(MakeProductSpellChecker(without), nullptr);
    mController.reset();
    SoundDesignerModeController& unchecked =
        Make([&] { return MakeProductSpellChecker(without); });
    Validate("Pk");
    EXPECT_TRUE(unchecked.warnings.GetIssues(44).empty());
}

TEST_F(PackValidationTest, ACancelKeepsWhatWasFound)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    WritePreset("User/Pk/C");
    Browser();
    SoundDesignerModeController& controller = Make([&] {
        auto checker = std::make_unique<ScriptedSpellChecker>();
        // The cancel arrives in the middle of the first preset, at its first word, so the test
        // fixes how far the run still goes.
        checker->onWord = [&](const std::string&) { mController->RequestCancel(); };
        return checker;
    });
    Validate("Pk");
    EXPECT_EQ(controller.GetMessageAndKind(), std::make_pair(std::string("Validation cancelled"), 2));
    EXPECT_DOUBLE_EQ(controller.GetProgress(), 1.0);
    // Each of the three user presets would add one issue of code 8, so the size of this list
    // counts the presets checked.
    ASSERT_EQ(controller.errors.GetIssues(8).size(), 1u) << "only the first preset was checked";
}

TEST_F(PackValidationTest, TheSelectionIsValidatedAsTheFullResultList)
{
    const std::string a = WritePreset("Factory/Pk/A");
    Browser();
    SoundDesignerModeController& controller = Make();
    FakeBrowserView view;
    Bind(view);
    mBrowser->Model().results = {Row(a)};
    mBrowser->Model().selectedIndexes = {0};
    ASSERT_TRUE(controller.LoadPack("From Selection"));
    // The message is copied inside the task, straight after ValidatePack, so that nothing done at
    // the end of the task can replace it first.
    std::string during;
    ASSERT_TRUE(controller.RunTask(
        [&] {
            controller.ValidatePack();
            during = controller.GetMessage();
        },
        false));
    EXPECT_EQ(during, "Full Result List is valid !");
}
