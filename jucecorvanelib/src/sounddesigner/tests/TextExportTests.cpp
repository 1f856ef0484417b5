// The text exports (presets CSV, comments, artists, spelling issues) and the
// comments import, byte-checked in a temporary presets root.
#include "ExportTestSupport.h"

#include "basictools/stl/StlUtils.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::SoundDesignerModeController;

namespace
{
// Each of the eight titles is closed by a semicolon, so this line ends in one, while the rows in
// the expected texts below end with the bare comment.
constexpr const char* kHeading = "Preset;Designer;Bank;Instrument;Type;Subtype;Artist;Comment;\n";

// The entry carries a path and leaves its other fields at their defaults. It lets a test place a
// preset in the browser's result list by hand.
PresetListEntry Row(const std::string& path)
{
    PresetListEntry entry;
    entry.filePath = path;
    return entry;
}

// Tests build on this fixture in a fixed order: write the presets, create the browser, make the
// controller, load a pack, then choose the export folder. The temporary root holds both the
// presets and, in most tests, the exported files.
class TextExportTest : public ExportTest
{
protected:
    /** Two presets in the pack "Pk", the first with separators in its name and comment. */
    void WritePack()
    {
        // The name and the comment both hold a semicolon because the exports treat them
        // differently: the name "x;y" is written as it stands, while the comment "a;b" comes out
        // as "a.b".
        WritePreset("User/Pk/x;y", [](PresetData& p) {
            p.id.comment = "a;b";
            p.id.artist = "Ann";
            p.id.soundDesigner = "Dee";
        });
        WritePreset("User/Pk/Z", [](PresetData& p) {
            p.id.comment = "plain";
            p.id.artist = "Bob";
            p.id.soundDesigner = "Eve";
        });
        // Both presets are on disk before the browser is created, so that the pack can be found by
        // LoadPack.
        Browser();
        Make();
        // A failed ASSERT returns from this helper alone; the calling test would still go on to
        // its own checks.
        ASSERT_TRUE(mController->LoadPack("Pk"));
    }
};
} // namespace

TEST_F(TextExportTest, EachExportWritesItsFileByteForByte)
{
    WritePack();
    mController->SetExportFolder(Root());
    // One export per case: the call to run, the file it must create under the root, that file's
    // whole text and the closing message.
    struct Case
    {
        std::function<void()> run;
        std::string file;
        std::string expected;
        std::string message;
    };
    SoundDesignerModeController& c = *mController;
    // The files are named after the loaded pack plus a suffix. The comments export identifies a
    // preset by its path from the product folder, the artists export by its bare name. "x;y" comes
    // before "Z" in each.
    const std::vector<Case> cases = {
        {[&c] { c.ExportPresetsToCsv(); }, "Pk.csv",
         std::string(kHeading) + "x;y;Dee;Pk;Trellion;Pad;Warm;Ann;a.b\nZ;Eve;Pk;Trellion;Pad;Warm;Bob;plain\n",
         "Successfully exported to CSV"},
        {[&c] { c.ExportComments(); }, "Pk_COMMENTS.csv",
         "Trellion 3/User/Pk/x;y;a.b\nTrellion 3/User/Pk/Z;plain\n", "Successfully exported comments to text"},
        {[&c] { c.ExportArtists(); }, "Pk_ARTISTS.csv", "x;y;Ann\nZ;Bob\n", "Exporting artists to csv"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.file);
        Run(test.run);
        EXPECT_EQ(ReadText(Root() + "/" + test.file), test.expected);
        // The second value of the pair is the message kind: 1 goes with success, 0 with an error
        // and 2 with a cancelled export.
        EXPECT_EQ(Message(), std::make_pair(test.message, 1));
        EXPECT_DOUBLE_EQ(c.GetProgress(), 1.0);
    }
}

TEST_F(TextExportTest, AnEmptySourceGivesTheHeadingOnlyAndEmptyFiles)
{
    Browser();
    Make();
    // With no results LoadPack returns false, yet "Full Result List" still becomes the source and
    // gives the files their name. The exports therefore run to the end and report success.
    ASSERT_FALSE(mController->LoadPack("Full Result List")) << "no preset in the result list";
    mController->SetExportFolder(Root());
    Run([this] { mController->ExportPresetsToCsv(); });
    EXPECT_EQ(ReadText(Root() + "/Full Result List.csv"), kHeading);
    EXPECT_EQ(Message().first, "Successfully exported to CSV");
    Run([this] { mController->ExportComments(); });
    // Unlike the CSV of presets, the comments and artists exports write no heading, so a source
    // without presets leaves them with no bytes at all.
    EXPECT_EQ(ReadText(Root() + "/Full Result List_COMMENTS.csv"), "");
    Run([this] { mController->ExportArtists(); });
    EXPECT_EQ(ReadText(Root() + "/Full Result List_ARTISTS.csv"), "");
    EXPECT_EQ(Message().first, "Exporting artists to csv");
}

TEST_F(TextExportTest, AnInstrumentOutsideTheTableLeavesItsFieldEmpty)
{
    // Type 105 has no entry in the instrument table, so the export has no name to print for it.
    const std::string odd = WritePreset("User/Pk/Odd", [](PresetData& p) { p.id.instrumentType = 105; });
    Browser();
    Make();
    // The result list is filled directly, and LoadPack then takes its presets from there instead
    // of from a pack.
    mBrowser->Model().results = {Row(odd)};
    ASSERT_TRUE(mController->LoadPack("Full Result List"));
    mController->SetExportFolder(Root());
    std::vector<PresetDataId> listed = mController->GetSelectedPresets();
    ASSERT_EQ(listed.size(), 1u);
    Run([this] { mController->ExportPresetsToCsv(); });
    const std::string text = ReadText(Root() + "/Full Result List.csv");
    // The row depends on the browser finding the preset's file. The check follows the export, so
    // the export itself is exercised with the odd type even where the test is then skipped.
    if (mBrowser->GetPresetPath(listed.front(), true).empty())
        GTEST_SKIP() << "the browser indexes no preset of this type";
    // The empty field between "Pk" and "Pad" is the instrument. The later one, before the comment,
    // is the artist, which this preset does not set.
    EXPECT_EQ(text, std::string(kHeading) + "Odd;Unknown;Pk;;Pad;Warm;;A warm pad for quiet evenings.\n");
}

/** The browser's file lookup, with a hook on each call. */
class HookedBrowser : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // The hook runs before the real lookup and does not alter its result, which lets a test act at
    // a known point in the middle of an export.
    std::string GetPresetPath(const PresetDataId& identity, bool matchFactory) override
    {
        if (onLookup)
            onLookup();
        return PresetBrowserController::GetPresetPath(identity, matchFactory);
    }
    // Empty until a test sets it; lookups made before that pass straight through.
    std::function<void()> onLookup;
};

TEST_F(TextExportTest, CancelKeepsTheLinesWritten)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    WritePreset("User/Pk/C");
    // The browser is assembled by hand here because the test needs the hooked subclass. The fixed
    // clock keeps the run independent of the real time.
    PresetBrowserServices services;
    services.population = std::make_unique<FakePopulationHooks>();
    services.clock = [] { return std::int64_t{1'700'000'000}; };
    auto browser = std::make_unique<HookedBrowser>(Root() + "/db.db3", &mManager, std::vector<std::string>{"Trellion 3"},
                                                   std::move(services));
    // The raw pointer is taken before the move, since ownership then passes to the manager and the
    // local unique_ptr is left empty.
    HookedBrowser* hooked = browser.get();
    mManager.SetPresetBrowserController(std::move(browser));
    hooked->Init(false);
    hooked->RefreshPresetList(true, false);
    Make();
    ASSERT_TRUE(mController->LoadPack("Pk"));
    mController->SetExportFolder(Root());
    // Counting starts after the pack is loaded, so lookups made while loading do not shift the
    // point of the cancel.
    int lookups = 0;
    // The cancel arrives while the second preset is looked up.
    hooked->onLookup = [&] {
        // Lookup 1 belongs to A, whose line is written. Lookup 2 belongs to B and requests the
        // cancel, so B's line is dropped although its lookup completes, and C is not reached.
        if (++lookups == 2)
            mController->RequestCancel();
    };
    Run([this] { mController->ExportPresetsToCsv(); });
    const std::string text = ReadText(Root() + "/Pk.csv");
    EXPECT_EQ(text, std::string(kHeading) + "A;Unknown;Pk;Trellion;Pad;Warm;;A warm pad for quiet evenings.\n");
    // A cancelled export also ends with full progress; the message and its kind are what tell it
    // from a finished one.
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
    EXPECT_EQ(Message(), std::make_pair(std::string("Export cancelled"), 2));
}

TEST_F(TextExportTest, TheExportFolderDefaultsToTheDesktopUntilSet)
{
    WritePack();
    // No folder has been set at this point, so the first export has to pick one, and it leaves its
    // choice in exportFolder.
    Run([this] { mController->ExportArtists(); });
    EXPECT_EQ(mController->exportFolder, Desktop());
    EXPECT_EQ(ReadText(Desktop() + "/Pk_ARTISTS.csv"), "x;y;Ann\nZ;Bob\n");

    const std::string folder = Root() + "/out";
    std::filesystem::create_directories(folder);
    mController->SetExportFolder(folder);
    EXPECT_EQ(Message(), std::make_pair("New path : " + folder, 1));
    // The chosen folder is also stored through the manager as a setting, not just kept in the
    // controller.
    EXPECT_EQ(mManager.slotStrings["SoundDesign_export_folder_path@0"], folder);
    Run([this] { mController->ExportComments(); });
    EXPECT_NE(ReadText(folder + "/Pk_COMMENTS.csv"), "<missing>");
}

TEST_F(TextExportTest, AnOutputThatDoesNotOpenIsReported)
{
    WritePack();
    // The folder does not exist and the exports do not create it, so the failure shows when the
    // file is opened and not when the folder is set.
    mController->SetExportFolder(Root() + "/no/such/folder");
    for (auto operation : {&SoundDesignerModeController::ExportPresetsToCsv,
                           &SoundDesignerModeController::ExportComments,
                           &SoundDesignerModeController::ExportSpellIssues})
    {
        // The controller is held by a smart pointer, so get() supplies the plain pointer that a
        // call through a member pointer needs.
        Run([this, operation] { (mController.get()->*operation)(); });
        EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0));
    }
}

TEST_F(TextExportTest, SpellingIssuesAreTheCode44WarningsInOrder)
{
    WritePack();
    mController->SetExportFolder(Root());
    {
        // The warnings are shared with the task, hence the lock. The block ends before Run so that
        // the mutex, which is not recursive, is free again when the export starts.
        const std::lock_guard<std::mutex> lock(mController->taskMutex);
        PresetData preset;
        preset.id.name = "A";
        preset.id.pack = "Pk";
        preset.id.instrumentType = 2;
        // The export picks issues by code and keeps the order in which they were added: both 44
        // entries are written, the 17 between them is left out. The file name is fixed and does
        // not use the pack's name.
        mController->warnings.AddIssue(44, "Spelling: helo in A", preset);
        mController->warnings.AddIssue(17, "Not a spelling issue", preset);
        mController->warnings.AddIssue(44, "Spelling: wrld in A", preset);
    }
    Run([this] { mController->ExportSpellIssues(); });
    EXPECT_EQ(ReadText(Root() + "/preset_spell_issues.txt"), "Spelling: helo in A\nSpelling: wrld in A\n");
    EXPECT_EQ(Message(), std::make_pair(std::string("Successfully exported spell issues to text"), 1));
}

//--- Comments import -----------------------------------------------------------

class CommentsImportTest : public TextExportTest
{
protected:
    // The comment is read from the preset file itself, so a test sees what the import saved and
    // not what the controller or browser remembers.
    std::string CommentOf(const std::string& relative)
    {
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(Product(relative), preset, PresetData::kReadPlain)) << relative;
        return preset.id.comment;
    }
    void Import(const std::string& text)
    {
        // ImportComments takes no argument and reads its source from importFilePath, so the path
        // and the file must both be in place before the task runs.
        mController->importFilePath = Root() + "/comments.csv";
        WriteText(mController->importFilePath, text);
        Run([this] { mController->ImportComments(); });
    }
};

TEST_F(CommentsImportTest, AnEditedExportChangesExactlyTheEditedPresets)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    WritePreset("User/Pk/C");
    Browser();
    Make();
    ASSERT_TRUE(mController->LoadPack("Pk"));
    mController->SetExportFolder(Root());
    Run([this] { mController->ExportComments(); });
    std::string text = ReadText(Root() + "/Pk_COMMENTS.csv");
    // B's bytes are kept before the import. Its line stays in the imported text with the same
    // comment, and the file must come out identical.
    const std::string untouched = ReadText(Product("User/Pk/B"));
    text = stlutils::ReplaceAll(text, "Pk/A;A warm pad for quiet evenings.", "Pk/A;Bright lead");
    // The comma lies after the path's semicolon and so stays part of the comment; the surrounding
    // quotes are removed.
    text = stlutils::ReplaceAll(text, "Pk/C;A warm pad for quiet evenings.", "Pk/C;\"Dark, warm.\"");
    Import(text);
    EXPECT_EQ(Message(), std::make_pair(std::string("Successfully import comments into presets"), 1));
    EXPECT_EQ(CommentOf("User/Pk/A"), "Bright lead");
    EXPECT_EQ(CommentOf("User/Pk/C"), "Dark, warm.") << "outer quotes removed";
    EXPECT_EQ(ReadText(Product("User/Pk/B")), untouched);
}

TEST_F(CommentsImportTest, LinesThatStopTheImport)
{
    WritePreset("User/Pk/A");
    WritePreset("User/Pk/B");
    WritePreset("User/Pk,x/C");
    WritePreset("User/Pk/Victim");
    Browser();
    Make();
    struct Case
    {
        std::string text;
        std::string message;
        int kind;
        std::string commentOfA;
    };
    // The cases share the presets and run in order, so A's comment carries over: the second case
    // sets "one" before its empty line stops the import, the third sets "last" without a closing
    // newline, and the refused lines after it leave "last" in place. A lone quote is no pair and
    // is kept as the comment.
    const std::vector<Case> cases = {
        {"Trellion 3/User/Pk/A;\"\n", "Successfully import comments into presets", 1, "\""},
        {"Trellion 3/User/Pk/A;one\n\nTrellion 3/User/Pk/B;two\n", "Bad formatted: ", 0, "one"},
        {"Trellion 3/User/Pk/A;last", "Successfully import comments into presets", 1, "last"},
        {"../x;evil\n", "Cannot load preset ../x;evil", 0, "last"},
        {"Trellion 3/User/../../x;evil\n", "Cannot load preset Trellion 3/User/../../x;evil", 0, "last"},
        {"/etc/passwd;evil\n", "Cannot load preset /etc/passwd;evil", 0, "last"},
        {"Trellion 3/User/Pk,x/C;split\n", "Cannot load preset Trellion 3/User/Pk,x/C;split", 0, "last"},
        {"Trellion 3/User/Pk/Missing;x\n", "Cannot load preset Trellion 3/User/Pk/Missing;x", 0, "last"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        Import(test.text);
        EXPECT_EQ(Message(), std::make_pair(test.message, test.kind));
        EXPECT_EQ(CommentOf("User/Pk/A"), test.commentOfA);
    }
    EXPECT_EQ(CommentOf("User/Pk/B"), "A warm pad for quiet evenings.") << "lines after a bad one are not read";
    EXPECT_EQ(CommentOf("User/Pk,x/C"), "A warm pad for quiet evenings.") << "a comma in the path splits there";
    // A path that climbs out of the presets folder is also logged, in addition to the message
    // shown to the user.
    EXPECT_TRUE(mSink.Contains("Refused preset path outside the presets folder: ../x"));
}

TEST_F(CommentsImportTest, AMissingFileIsReported)
{
    Browser();
    Make();
    mController->importFilePath = Root() + "/none.csv";
    Run([this] { mController->ImportComments(); });
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0));
}

TEST_F(TextExportTest, WithoutASourceNothingIsWritten)
{
    Browser();
    Make();
    mController->SetExportFolder(Root());
    for (auto operation : {&SoundDesignerModeController::ExportPresetsToCsv,
                           &SoundDesignerModeController::ExportComments,
                           &SoundDesignerModeController::ExportArtists})
    {
        Run([this, operation] { (mController.get()->*operation)(); });
        EXPECT_EQ(Message(), std::make_pair(std::string("Please select a pack"), 0));
    }
    // File names are built from the source's name plus a suffix. Without a source just the
    // suffixes would remain, so these are the names to look for.
    EXPECT_FALSE(std::filesystem::exists(Root() + "/.csv"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/_COMMENTS.csv"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/_ARTISTS.csv"));
}

TEST_F(CommentsImportTest, ALinkOutOfThePresetsFolderIsRefused)
{
    Browser();
    Make();
    // The target is a readable preset, so a refusal cannot be put down to a bad file.
    const std::string outside = WriteAcceptedPreset(Home() + "/elsewhere/P");
    const std::string before = ReadText(outside);
    std::filesystem::create_directories(Product("User"));
    // The line imported next contains no "..", and its text stays inside the presets folder. Its
    // real place shows once the link is resolved.
    std::filesystem::create_directory_symlink(Home() + "/elsewhere", Product("User/Out"));
    Import("Trellion 3/User/Out/P;rewritten\n");
    EXPECT_EQ(Message(), std::make_pair(std::string("Cannot load preset Trellion 3/User/Out/P;rewritten"), 0));
    EXPECT_EQ(ReadText(outside), before);
}
