// Edits of existing presets (likes, the information panel's moves and
// renames, deletes), user banks, and the checks before saves and moves,
// over preset files in a temporary data root.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/DeclarativeUI/IBrowserPopups.h"
#include "jucecorvanelib/src/Preset/PresetDataFactoryModified.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"

#include "testsupport/UnprivilegedScope.h"

#include <fstream>
#include <sstream>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace fs = std::filesystem;

namespace
{
// Reads in binary mode, so two results compare byte for byte. A file that cannot be opened gives
// an empty string, so comparing with a non-empty earlier reading also proves that the file is
// still there.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Stands in for the message popup. Each setter keeps only its latest value, while shown counts the
// calls to Show, so a test can also prove that nothing was reported.
class RecordingMessagePopup : public IBrowserMessagePopup
{
public:
    void SetKind(int value) override { kind = value; }
    void SetTitle(const std::string& value) override { title = value; }
    void ShowMessage(const std::string& value) override { message = value; }
    void Show() override { ++shown; }
    int kind = -1;
    std::string title;
    std::string message;
    int shown = 0;
};

// Stands in for the text dialog without blocking: Show only counts, and the test plays the user by
// calling confirm with a typed name. The handler stays stored after a call, so one opened dialog
// can be answered several times. Icon text, the allowed characters and the cancel handler are
// dropped.
class RecordingTextPopup : public ITextInputPopup
{
public:
    void SetTitle(const std::string& value) override { title = value; }
    void SetIconText(const std::string&) override {}
    void SetText(const std::string& value) override { text = value; }
    void SetInputRestrictions(std::size_t length, const std::string&) override { maxLength = length; }
    void SetConfirmHandler(std::function<bool(const std::string&)> handler) override { confirm = std::move(handler); }
    void SetCancelHandler(std::function<void()>) override {}
    void Show() override { ++shown; }
    std::string title;
    std::string text;
    std::size_t maxLength = 0;
    std::function<bool(const std::string&)> confirm;
    int shown = 0;
};

// Each test writes its preset files first, then calls Populated, then looks rows up by path or
// key. The checks mostly look at both sides, the file on disk and its database row, because an
// edit has to keep the two in step.
class EditTest : public BrowserControllerTest
{
protected:
    /** The controller after a population of the files written so far. */
    PresetBrowserController& Populated()
    {
        // Make has to come first because mBrowser is used straight after it. Files written after
        // this call have no row until another population. The returned reference is valid only as
        // long as mBrowser holds this controller.
        Make();
        mBrowser->Init(false);
        mBrowser->RefreshPresetList(true, false);
        return *mBrowser;
    }
    std::string User(const std::string& relative) const { return Root() + "/Trellion 3/User/" + relative; }
    /** A user preset of another instrument, listed in the bank "Mixed". */
    void ListForeignPresetInMixed()
    {
        // Only database rows are added here; no file is written at the path. A test that needs the
        // file on disk creates it itself. Called after Populated, it gives the bank "Mixed" a
        // preset of instrument 3 next to whatever the population found.
        FixturePreset foreign("Foreign", Root() + "/Instrument 3/User/Mixed/Foreign");
        foreign.instrument = 3;
        foreign.pack = "Mixed";
        foreign.factory = false;
        AddFixtureInstruments(Db());
        AddFixturePreset(Db(), foreign);
    }
    std::string KeyOf(const std::string& path)
    {
        // The path must match the stored text exactly. A move changes file_path but not key_id, so
        // tests fetch the key before an edit and use it to find the row afterwards.
        return Text("SELECT key_id FROM Preset_Id WHERE file_path = ?", {path});
    }
    std::string RowOf(const std::string& key)
    {
        // Joins name, bank and path into one string, such as "P|New|" followed by the path, so one
        // comparison covers all three. The bank name comes through the join on Packs, which also
        // shows that the row points at an existing bank.
        return Text("SELECT pi.name || '|' || p.name || '|' || pi.file_path FROM Preset_Id pi JOIN Packs p ON p.key_id = "
                    "pi.pack WHERE pi.key_id = ?",
                    {key});
    }
    /** The panel's record of one preset with a new name and bank. */
    PresetInfo Edit(const std::string& key, const std::string& name, const std::string& bank)
    {
        // Starting from the stored record keeps the fields the test does not touch as they are in
        // the library.
        PresetInfo edit(key, mBrowser->Model());
        edit.name = name;
        // The old packKey belongs to the old bank, so it is cleared when the bank name changes;
        // otherwise the record would carry a new name with the key of another bank. With an
        // unchanged bank, as in Edit(key, "Lead", "Bank"), name and key still agree and both stay.
        if (bank != edit.packName)
        {
            edit.packName = bank;
            edit.packKey.clear();
        }
        return edit;
    }
};
} // namespace

// The factory file has to stay byte for byte the same, so the like is stored in the separate file
// named by GetFactoryEditPath and in the favorite column of the row.
TEST_F(EditTest, LikingAFactoryPresetWritesOnlyItsSideFile)
{
    const std::string path = WritePreset({"Trellion 3/Factory/Bank/Fact"});
    PresetBrowserController& browser = Populated();
    const std::string before = Contents(path);
    ASSERT_TRUE(browser.SetFavorite(KeyOf(path), true, false, -1, true));
    EXPECT_EQ(Contents(path), before);
    EXPECT_TRUE(fs::exists(GetFactoryEditPath(path)));
    EXPECT_EQ(Text("SELECT favorite FROM Preset_Id WHERE file_path = ?", {path}), "1");
    // "Preset|Liked" is 12 characters long, so the comparison covers the start of the event and
    // ignores whatever follows.
    EXPECT_EQ(mManager.events.back().substr(0, 12), "Preset|Liked");
}

TEST_F(EditTest, LikesFollowTheKeyWhateverTheHintSays)
{
    const std::string first = WritePreset({"Trellion 3/User/Bank/First"});
    const std::string second = WritePreset({"Trellion 3/User/Bank/Second"});
    PresetBrowserController& browser = Populated();
    // The list holds two rows, so the position 99 points at nothing. The like must still reach the
    // second preset through its key and leave the first alone.
    ASSERT_TRUE(browser.SetFavorite(KeyOf(second), true, false, 99, true));
    EXPECT_FALSE(browser.Model().results[0].id.liked);
    EXPECT_TRUE(browser.Model().results[1].id.liked);

    // The preset keeps its row and its key but is hidden from the browser. The like then has no
    // list entry to update, which must neither fail nor change the list.
    Db().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE file_path = ?", {first});
    browser.RefreshPresetList(true, false);
    const std::string hiddenKey = KeyOf(first);
    const std::vector<std::string> listed = ResultNames();
    EXPECT_TRUE(browser.SetFavorite(hiddenKey, true, false, -1, true)) << "no matching row is no failure";
    EXPECT_EQ(ResultNames(), listed);
}

TEST_F(EditTest, AnUnreadablePresetIsNotLiked)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Broken"});
    PresetBrowserController& browser = Populated();
    // The file is spoiled only after the population, so a valid row exists. The temporary stream
    // closes at the end of this statement, which puts the text on disk before SetFavorite reads
    // it. The refusal must leave both file and row as they were.
    std::ofstream(path, std::ios::trunc) << "not a preset";
    EXPECT_FALSE(browser.SetFavorite(KeyOf(path), true, false, -1, true));
    EXPECT_TRUE(mSink.Contains("[PresetBrowserController::SetFavorite] Cannot read preset " + path));
    EXPECT_EQ(Contents(path), "not a preset");
    EXPECT_EQ(Text("SELECT favorite FROM Preset_Id WHERE file_path = ?", {path}), "0");
}

TEST_F(EditTest, MovesAndRenamesRewriteFileAndRow)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Lead"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);

    // Its own name: nothing renamed, file and row still rewritten.
    PresetInfo same = Edit(key, "Lead", "Bank");
    // The comment marks the rewrite: name and bank are unchanged, so only this text can show that
    // the file and the row were both written again.
    same.comment = "fresh";
    ASSERT_TRUE(browser.MovePresetFiles(same, key, false));
    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, record, 0));
    EXPECT_EQ(record.id.comment, "fresh");
    EXPECT_EQ(Text("SELECT comment FROM Preset_Id WHERE key_id = ?", {key}), "fresh");

    // Another bank and name: exactly one file, the new one.
    ASSERT_TRUE(browser.MovePresetFiles(Edit(key, "Lead 2", "Other"), key, false));
    // The old file must be gone and the new one present, while the row is found under the same
    // key. A move updates the existing row and does not replace it with a new one.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(User("Other/Lead 2")));
    EXPECT_EQ(RowOf(key), "Lead 2|Other|" + User("Other/Lead 2"));
}

TEST_F(EditTest, MovingTheCurrentPresetByAnotherSpellingOfItsPathKeepsItCurrent)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Lead"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    // "User/./Bank/../Bank/Lead" resolves to "User/Bank/Lead", the file being moved, though the
    // two strings differ. A plain text comparison would miss this and leave the current path
    // pointing at a file that has moved away.
    browser.Model().currentPresetPath = Root() + "/Trellion 3/User/./Bank/../Bank/Lead";
    ASSERT_TRUE(browser.MovePresetFiles(Edit(key, "Lead", "Other"), key, false));
    EXPECT_EQ(browser.Model().currentPresetPath, User("Other/Lead")) << "the current preset followed its file";
}

TEST_F(EditTest, AHiddenPlaylistPresetChangesBankButKeepsItsFile)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Kept"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, record, 0));
    // The flag is written to the file after the population, so the row knows nothing of it and the
    // move has to learn it from the file. Only the bank in the row changes then: file_path stays,
    // and not even a folder for the new bank appears.
    record.id.hidden = true;
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    ASSERT_TRUE(browser.MovePresetFiles(Edit(key, "Kept", "Elsewhere"), key, false));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(fs::exists(User("Elsewhere")));
    EXPECT_EQ(RowOf(key), "Kept|Elsewhere|" + path);
}

TEST_F(EditTest, EditsThatWouldEscapeOrOverwriteChangeNothing)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Mine"});
    const std::string other = WritePreset({"Trellion 3/User/Bank/Theirs"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    // Row and file contents are taken once and compared after every refused edit, so damage done
    // by one case shows up in that case.
    const std::string row = RowOf(key);
    const std::string mine = Contents(path);
    const std::string theirs = Contents(other);
    struct Case
    {
        std::string name;
        std::string bank;
    };
    // Joined to the bank folder, "a/../../x" lands in User/x, outside the bank, and the bank
    // "a/../../b" climbs out of User altogether. ".." does the same in one step. "CON" is a device
    // name on Windows. "Theirs" is an ordinary name, refused because another preset already has
    // that file.
    for (const Case& refused : std::vector<Case>{{"a/../../x", "Bank"},
                                                {"..", "Bank"},
                                                {"CON", "Bank"},
                                                {"Mine", ".."},
                                                {"Mine", "a/../../b"},
                                                {"Theirs", "Bank"}})
    {
        EXPECT_FALSE(browser.MovePresetFiles(Edit(key, refused.name, refused.bank), key, false))
            << refused.name << " in " << refused.bank;
        EXPECT_EQ(RowOf(key), row);
        EXPECT_EQ(Contents(path), mine);
        EXPECT_EQ(Contents(other), theirs);
    }
    EXPECT_FALSE(fs::exists(Root() + "/x"));
    // A key the database does not list.
    EXPECT_FALSE(browser.MovePresetFiles(Edit(key, "Mine", "Other"), "987654", false));
    EXPECT_EQ(Contents(path), mine);
}

TEST_F(EditTest, AFailedWriteKeepsTheOldFileAndRow)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Safe"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    const std::string row = RowOf(key);
    const fs::path locked = User("Locked");
    // The target folder exists beforehand, so what fails is writing the preset into it, not
    // creating the folder.
    fs::create_directories(locked);
    // Readable by anyone, the new bank writable by no one.
    for (const auto& entry : fs::recursive_directory_iterator(mRoot.Path()))
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // The recursive iterator visits what lies below the root but not the root itself, so the root
    // needs its own call. Without the execute bit on it, another user could not reach anything
    // inside.
    fs::permissions(mRoot.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Starts as true so that the check below passes only if MovePresetFiles really returned false.
    bool moved = true;
    {
        // Root ignores the write bits removed above, so the move has to run without those rights
        // for the write to fail. The block ends the scope right after the move, before the checks
        // look at the files.
        const UnprivilegedScope unprivileged;
        moved = browser.MovePresetFiles(Edit(key, "Safe", "Locked"), key, false);
    }
    EXPECT_FALSE(moved);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(RowOf(key), row);
}

TEST_F(EditTest, KeysArePlainIntegers)
{
    PresetBrowserController& browser = Populated();
    PresetInfo edit;
    // The text starts with a valid number, so a conversion that stops at the first non-digit would
    // accept it as 12. The whole string has to be an integer, and the edit stops before the key is
    // used.
    EXPECT_FALSE(browser.MovePresetFiles(edit, "12 OR 1=1", false));
    EXPECT_TRUE(mSink.Contains("Failed to convert '12 OR 1=1' to an int. "));
}

TEST_F(EditTest, DeletingTheLastSelectedRowSelectsAndLoadsTheOneBefore)
{
    WritePreset({"Trellion 3/User/Bank/A"});
    const std::string last = WritePreset({"Trellion 3/User/Bank/B"});
    PresetBrowserController& browser = Populated();
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);
    // The test sets the current preset and the selection by hand, both on row 1, which is B. Once
    // B is deleted, row 1 no longer exists, so the selection has to fall back to row 0 and A is
    // requested from the loader.
    browser.Model().SetCurrentPreset(browser.Model().results[1], last, 1);
    browser.Model().selectedIndexes = {1};
    browser.DeleteSelectedPresets();
    EXPECT_FALSE(fs::exists(last));
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(view.selectedRow, 0);
    // Stops the test here if nothing was requested, because calling back() on an empty container
    // is undefined.
    ASSERT_FALSE(mManager.Loader().requests.empty());
    EXPECT_EQ(mManager.Loader().requests.back().path, User("Bank/A"));
    // The view is a local object while mBrowser belongs to the fixture and outlives it, so the
    // browser is hidden while the view still exists.
    browser.SetBrowserVisible(false);
}

//--- Banks ----------------------------------------------------------------------

TEST_F(EditTest, ProtectedAndUnknownBanksAreNotDeletedOrRenamedOver)
{
    WritePreset({"Trellion 3/Factory/Factory/Init"});
    WritePreset({"Trellion 3/User/Mine/P"});
    WritePreset({"Trellion 3/User/Yours/Q"});
    PresetBrowserController& browser = Populated();
    // Three refusals: a bank that holds a factory preset, a bank the library does not know, and a
    // rename onto the name of another bank. The successful delete of "Mine" further down shows
    // that an ordinary user bank passes the same call and loses both its folder and its row.
    EXPECT_FALSE(browser.DeleteBank("Factory"));
    EXPECT_FALSE(browser.DeleteBank("Nobody"));
    EXPECT_FALSE(browser.RenameBank("Mine", "Yours"));
    EXPECT_TRUE(fs::exists(User("Mine/P")));
    EXPECT_TRUE(browser.DeleteBank("Mine"));
    EXPECT_FALSE(fs::exists(User("Mine")));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs WHERE name = 'Mine'"), "0");
}

TEST_F(EditTest, NewBankDialogCopiesIntoNewAndExistingBanks)
{
    const std::string source = WritePreset({"Trellion 3/User/Bank/Copy"});
    WritePreset({"Trellion 3/User/Full/Copy"});
    PresetBrowserController& browser = Populated();
    fs::path folder;
    // CreatePack itself refuses an existing folder, whereas the dialog's confirm handler, called
    // with the same name at the end of this test, reuses the bank.
    EXPECT_FALSE(browser.CreatePack("Full", folder)) << "the folder exists";

    RecordingMessagePopup message;
    RecordingTextPopup input;
    const BankMenu menu = browser.GetBankMenu({source}, &message, &input);
    // Must hold before the at() calls below, which would throw on a missing submenu.
    ASSERT_EQ(menu.submenus.count("Copy To Bank"), 1u);
    std::vector<std::string> items;
    for (const BankMenuItem& item : menu.submenus.at("Copy To Bank"))
        items.push_back(item.text);
    EXPECT_EQ(items, (std::vector<std::string>{"Bank", "Full", "+ New Bank"}));

    // The last item is "+ New Bank". Its action copies nothing yet; it only fills and opens the
    // text dialog, and the copy happens when confirm is called with a name.
    menu.submenus.at("Copy To Bank").back().action();
    EXPECT_EQ(input.title, "New bank");
    EXPECT_EQ(input.text, "New bank");
    EXPECT_EQ(input.maxLength, 256u);
    ASSERT_TRUE(input.confirm);
    EXPECT_TRUE(input.confirm("Fresh"));
    EXPECT_TRUE(fs::exists(User("Fresh/Copy")));
    // "Full" already holds a preset named "Copy". Its bytes are kept here to show that confirming
    // the existing bank succeeds without overwriting that preset.
    const std::string beforeFull = Contents(User("Full/Copy"));
    EXPECT_TRUE(input.confirm("Full")) << "an existing bank is reused";
    EXPECT_EQ(Contents(User("Full/Copy")), beforeFull) << "a same-named visible preset is skipped";
    EXPECT_EQ(message.shown, 0);
}

TEST_F(EditTest, RefusedNewBankNamesAreExplained)
{
    WritePreset({"Trellion 3/User/Bank/P"});
    PresetBrowserController& browser = Populated();
    // A regular file occupies the path where the bank's folder would go. It must be reported as a
    // conflict and still be a regular file at the end.
    std::ofstream(User("Taken")) << "a file";
    RecordingMessagePopup message;
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"con", "bank name cannot be used because it's reserved by the system."},
             {"Taken", "Cannot create pack: Path already exists and is not a directory"}})
    {
        // The list of presets to copy is empty, so only the name itself is judged. Lower-case
        // "con" shows that the reserved names are matched without regard to case.
        EXPECT_FALSE(browser.ConfirmNewBank(name, {}, &message)) << name;
        EXPECT_EQ(message.message, expected);
        EXPECT_EQ(message.title, "Cannot create bank");
        EXPECT_EQ(message.kind, IBrowserMessagePopup::kErrorKind);
    }
    EXPECT_TRUE(fs::is_regular_file(User("Taken")));
}

TEST_F(EditTest, ADeleteWhoseRowIsRefusedKeepsTheFileAndItsRow)
{
    const std::string path = WritePreset({"Trellion 3/User/Bank/Kept"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    // With no busy timeout and a retry pause that does nothing, the locked database is reported at
    // once and the test does not sit through real waits.
    browser.Model().GetDatabase().SetBusyTimeout(0);
    browser.Model().GetDatabase().SetRetrySleep([](std::chrono::milliseconds) {});
    {
        RawConnection other(DatabasePath());
        // The exclusive transaction of a second connection blocks the delete of the row. Since the
        // row cannot go, the file has to stay as well, or the library would list a preset that is
        // no longer on disk.
        other.Exec("BEGIN EXCLUSIVE");
        EXPECT_FALSE(browser.DeletePreset(key, path));
        // The lock has to be released before the row is counted below and before the delete is
        // tried again. The second try uses the same key and path, which shows that the refused one
        // left nothing half done.
        other.Exec("ROLLBACK");
    }
    EXPECT_TRUE(fs::exists(path)) << "the file went without its row";
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Kept'"), "1");

    EXPECT_TRUE(browser.DeletePreset(key, path)) << "once the other program let go";
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Kept'"), "0");
}

TEST_F(EditTest, DeletingABanksPresetsOfOneInstrumentKeepsTheRest)
{
    const std::string mine = WritePreset({"Trellion 3/User/Mixed/Mine"});
    PresetBrowserController& browser = Populated();
    ListForeignPresetInMixed();
    // A file named after the bank in the data root. The bank still has a preset of instrument 3
    // after the delete, so both this file and the row in Packs must survive.
    std::ofstream(Root() + "/Mixed.json") << "{}";
    // Only presets of instrument 2 are meant. "Mine" goes, while "Foreign", listed under
    // instrument 3, stays.
    browser.DeleteBankContents("Mixed", 2);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id WHERE name = 'Foreign'"), "1");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Packs WHERE name = 'Mixed'"), "1");
    EXPECT_TRUE(fs::exists(Root() + "/Mixed.json"));
}

TEST_F(EditTest, RenamedBanksKeepTheirKeysThroughTheNextPopulation)
{
    const std::string path = WritePreset({"Trellion 3/User/Old/P"});
    PresetBrowserController& browser = Populated();
    const std::string key = KeyOf(path);
    ASSERT_TRUE(browser.RenameBank("Old", "New"));
    EXPECT_EQ(RowOf(key), "P|New|" + User("New/P"));
    // Drops the first controller so that a new one populates from the renamed files over the
    // existing rows. The old reference browser is invalid from here on. Had the rename left file
    // and row disagreeing, the population would have listed the preset a second time or under
    // another key; the count of 1 and the same key rule that out.
    mBrowser.reset();
    Populated();
    EXPECT_EQ(RowOf(key), "P|New|" + User("New/P"));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM Preset_Id"), "1");
}

TEST_F(EditTest, ARenamedBankTakesTheFilesTheLibraryDoesNotListAlongAndNeverMergesFolders)
{
    WritePreset({"Trellion 3/User/Old/P"});
    // Nothing in the database mentions this file, so a rename that moved only the listed presets
    // would leave it behind in the old folder.
    std::ofstream(User("Old/notes.txt")) << "mine";
    // A bank listed through another instrument's preset only: the main
    // instrument's folder of that name holds nothing the library lists.
    fs::create_directories(Root() + "/Instrument 3/User/Mixed");
    std::ofstream(Root() + "/Instrument 3/User/Mixed/Foreign") << "{}";
    fs::create_directories(User("Mixed"));
    std::ofstream(User("Mixed/keep.txt")) << "mine";
    PresetBrowserController& browser = Populated();
    ListForeignPresetInMixed();

    ASSERT_TRUE(browser.RenameBank("Old", "New"));
    EXPECT_TRUE(fs::exists(User("New/notes.txt")));
    EXPECT_FALSE(fs::exists(User("Old")));
    ASSERT_TRUE(browser.RenameBank("Mixed", "Blend"));
    EXPECT_TRUE(fs::exists(User("Blend/keep.txt"))) << "the file the library did not list went with the bank";
    EXPECT_FALSE(fs::exists(User("Mixed/keep.txt")));

    // A folder of the new name the library does not list: nothing moves.
    fs::create_directories(User("Taken"));
    // The folder is made after the population and has no bank in the library, so the clash can
    // only be noticed on disk. The refusal must come before anything has moved, which is why both
    // folders are checked.
    std::ofstream(User("Taken/stray.txt")) << "mine";
    EXPECT_FALSE(browser.RenameBank("New", "Taken"));
    EXPECT_TRUE(fs::exists(User("New/P")));
    EXPECT_TRUE(fs::exists(User("New/notes.txt")));
    EXPECT_TRUE(fs::exists(User("Taken/stray.txt")));
}

//--- Save checks ------------------------------------------------------------------

TEST_F(EditTest, SaveAndMoveChecks)
{
    // The four files set up the clashes used below: "Other" exists in the same bank, in the
    // factory bank "Stock" and in "Target", while "Loaded" exists only in "Bank".
    const std::string loaded = WritePreset({"Trellion 3/User/Bank/Loaded"});
    const std::string other = WritePreset({"Trellion 3/User/Bank/Other"});
    WritePreset({"Trellion 3/Factory/Stock/Other"});
    WritePreset({"Trellion 3/User/Target/Other"});
    PresetBrowserController& browser = Populated();
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);
    PresetDataId current;
    current.name = "Loaded";
    current.pack = "Bank";
    current.instrumentType = 2;
    mManager.SetCurrentPresetDataWithType(current, 2);

    // The state before the edit, used by every case as the starting point and as the second
    // argument of the check.
    PresetInfo previous(KeyOf(loaded), browser.Model());
    struct Case
    {
        const char* what;
        int rows;
        bool soundDesign;
        std::string name;
        std::string bank;
        bool allowed;
        std::string message;
    };
    const std::string existing = "You are trying to update to an existing preset.\nOperation not permitted.";
    // With one row selected the name counts: "Other" in "Bank" hits an existing preset, while
    // "Loaded" in "Bank" is the preset itself and passes. With two rows the name is empty and
    // "Multiple Selection" is accepted as a bank text, yet a reserved bank name is still refused.
    // The last case pairs a user preset with the name and bank of a factory preset.
    const std::vector<Case> cases{
        {"to Factory", 1, false, "Loaded", "Factory", false, "This bank name is not allowed."},
        {"trailing blank", 1, false, "Loaded", "X ", false, "bank name cannot start or end with a space."},
        {"onto another preset", 1, false, "Other", "Bank", false, existing},
        {"own name", 1, false, "Loaded", "Bank", true, ""},
        {"multiple selection", 2, false, "", "Multiple Selection", true, ""},
        {"reserved bank, two rows", 2, false, "", "CON", false,
         "bank name cannot be used because it's reserved by the system."},
        {"user onto factory", 1, true, "Other", "Stock", false,
         "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
         "name.\nOperation not permitted."},
    };
    for (const Case& c : cases)
    {
        view.selectedRows = c.rows;
        mManager.soundDesign = c.soundDesign;
        PresetInfo edit = previous;
        edit.name = c.name;
        edit.packName = c.bank;
        // A fresh string for each case, so an allowed edit must leave it empty and no message
        // carries over from the case before.
        std::string error;
        EXPECT_EQ(browser.CanMovePresetsToBank(edit, previous, error), c.allowed) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }

    // Two rows, one of which already exists in the target bank.
    view.selectedRows = 2;
    mManager.soundDesign = false;
    PresetInfo both;
    // Both presets of "Bank" go to "Target", where "Loaded" is free but "Other" is taken. One
    // clash is enough to refuse the whole selection.
    both.keys = {KeyOf(loaded), KeyOf(other)};
    both.packName = "Bank";
    both.instrumentKey = "2";
    PresetInfo move = both;
    move.packName = "Target";
    std::string error;
    EXPECT_FALSE(browser.CanMovePresetsToBank(move, both, error));
    EXPECT_EQ(error, "You are trying to move a multiple selection, but one of the preset is already "
                     "existing.\nOperation not permitted.");
    browser.SetBrowserVisible(false);
}

TEST_F(EditTest, PlainSavesBecomeSaveAsWhenTheyMust)
{
    PresetBrowserController& browser = Populated();
    struct Case
    {
        const char* what;
        bool factory;
        std::string bank;
        bool soundDesign;
        bool saveAs;
    };
    // A factory preset or an empty bank cannot be the target of a plain save, so the request turns
    // into a save-as. In sound design mode the same factory preset stays a plain save.
    for (const Case& c : std::vector<Case>{{"factory preset", true, "Bank", false, true},
                                           {"empty bank", false, "", false, true},
                                           {"factory in sound design", true, "Bank", true, false}})
    {
        PresetDataId current;
        current.name = "Saved";
        current.pack = c.bank;
        current.factory = c.factory;
        current.instrumentType = 2;
        mManager.SetCurrentPresetDataWithType(current, 2);
        mManager.soundDesign = c.soundDesign;
        mSink.Clear();
        PresetDataId identity;
        SaveRequest request;
        // Fills both arguments from the manager's current preset; no preset file is written in
        // this test.
        browser.PrepareSave(identity, request);
        EXPECT_EQ(request.saveAs, c.saveAs) << c.what;
        EXPECT_EQ(request.partIndex, 0);
        EXPECT_EQ(identity.name, "Saved");
    }
}
