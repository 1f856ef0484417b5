/*
 * Takes preset packs, which are zip archives, through export, import and placement with real files
 * in a temporary folder. ExportPresets writes records with their images and carried files; Import
 * checks the entries, stages the presets and puts carried files under the files root;
 * AddPresetsToDataBase then brings the staged presets into the library and clears the staging
 * folder. Import and placement therefore have to share one staging folder, and a record can be
 * placed only while its file is staged. Other tests feed in damaged, oversized or escaping packs
 * and check the log, the remaining files and the largest memory allocation.
 */
#include "jucecorvanelib/src/Preset/ItemNames.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPack.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/Preset/PresetPlacement.h"

#include "basictools/path/FileTools.h"
#include "basictools/resources/Resources.h"
#include "ziptool/src/ZipTool.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"
#include "ziptool/tests/RawZipWriter.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::RawZipWriter;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;
using Corvane::Test::UnprivilegedScope;

namespace
{
constexpr std::uint32_t kThisInstrument = 2; // "Trellion 3"

// The version matches the major version of instrument 2, and the Sample value gives the hooks a
// text to rewrite when they redirect a carried file.
PresetData MakeRecord(const std::string& bank, const std::string& name, float value)
{
    PresetData record;
    record.id.instrumentType = kThisInstrument;
    record.id.pack = bank;
    record.id.name = name;
    record.id.version = "3.0.0";
    record.floatValues["CUTOFF"] = value;
    record.stringValues["Sample"] = "none";
    return record;
}

// The folder name belongs to kThisInstrument, so the two must change together. An entry has no
// User or Factory level: Presets/Trellion 3/Bank/Lead in a pack ends up as Trellion
// 3/User/Bank/Lead or under Factory in the library, as the placement decides.
std::string PresetEntry(const std::string& bank, const std::string& name)
{
    return "Presets/Trellion 3/" + bank + "/" + name;
}

/** Every regular file below the folder, as paths relative to it. */
std::set<std::string> FilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    // With an error code the iterator does not throw: a folder that does not exist gives an empty
    // set, which tests rely on when they expect that nothing was written.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file())
            files.insert(fs::relative(it->path(), folder).generic_string());
    return files;
}

/** The non-folder entries of a pack. */
std::vector<std::string> FileEntries(const std::string& pack)
{
    std::vector<std::string> names = zip::ListEntries(pack);
    // Folder entries in a zip end with a slash. The removal keeps the order of the others, so
    // tests can compare the list with an ordered one.
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.back() == '/'; }),
                names.end());
    return names;
}

class PresetPackTest : public ::testing::Test
{
protected:
    // Runs before the members are destroyed, so the log instance goes away while mSink still
    // exists.
    void TearDown() override { CLog::DestroyInstance(); }

    /** Import options rooted in the temporary folder. */
    ImportOptions Options()
    {
        // All folders are given explicitly, so an import with these options stays inside the
        // temporary folder and does not use the folders of the user.
        ImportOptions options;
        options.failedNames = &mFailed;
        options.filesRoot = mFilesRoot;
        options.stagingFolder = mStaging;
        return options;
    }

    PlacementOptions Placement()
    {
        PlacementOptions options;
        options.presetsRoot = mPresetsRoot;
        // The same folder as in Options(), because the placement looks for the preset files where
        // the import staged them.
        options.stagingFolder = mStaging;
        return options;
    }

    /** A pack of hand-written entries. */
    std::string WritePack(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::string& name = "pack.zip")
    {
        // The raw writer stores names as they are given, including parent steps and absolute
        // paths. Calls without a name write the same pack.zip again and replace the earlier one.
        RawZipWriter writer;
        for (const auto& [entry, data] : entries)
            writer.Add(entry, data);
        const std::string pack = mTemp / name;
        writer.WriteTo(pack);
        return pack;
    }

    bool Contains(const std::vector<PresetData>& records, const std::string& name)
    {
        return std::any_of(records.begin(), records.end(), [&](const PresetData& r) { return r.id.name == name; });
    }

    // Must stay the first member: the path constants below are computed from it, and members are
    // initialised in the order of their declaration.
    TempFolder mTemp;
    CapturingLogSink mSink;
    const std::string mSourceRoot = mTemp / "source/presets/";
    const std::string mPresetsRoot = mTemp / "work/presets/";
    const std::string mFilesRoot = mTemp / "work/files/";
    // Lies inside the presets root, so a listing of that root also shows staged files that were
    // left behind. The roots end in a slash because paths are appended to them directly.
    const std::string mStaging = mTemp / "work/presets/import-test/";
    std::vector<std::string> mFailed;
};
} // namespace

// Follows two presets through all three stages. Lead has an image and a sample, Pad has neither,
// so the test covers a preset with everything and one with the record alone.
TEST_F(PresetPackTest, RoundTripCarriesPresetsImagesAndFilesIntoPlace)
{
    const PresetData lead = MakeRecord("Bank A", "Lead", 0.25f);
    const PresetData pad = MakeRecord("Bank B", "Pad", 0.75f);
    // Only Lead is written to the source library. Pad exists just as a record in memory and is
    // exported all the same, so the pack is built from the records passed in; the library folder
    // supplies the image.
    ASSERT_TRUE(PresetData::WritePresetFile(PresetPack::GetPresetPath(mSourceRoot, lead.id, false), lead));
    const std::string image("\x89PNG\r\n\x1a\n image", 15);
    mTemp.WriteFile("source/presets/Trellion 3/User/Bank A/Lead.png", image);
    // The explicit length of 12 is needed because the literal contains zero bytes; without it the
    // string would end after RIFF, and the comparison after the import would miss any cut at a
    // zero byte.
    const std::string sample("RIFF\0\0\0\0WAVE", 12);
    const std::string samplePath = mTemp.WriteFile("samples/kick.wav", sample);

    // The export hook carries Lead's sample and points the exported copy at it.
    ExportOptions exportOptions;
    exportOptions.presetsRoot = mSourceRoot;
    exportOptions.collectFiles = [&](PresetData& copy, std::vector<FileToExport>& files) {
        if (copy.id.name != "Lead")
            return;
        // The destination is relative to the pack's Files folder, so this one becomes the entry
        // Files/User/Loops/Bank A/kick.wav, and the import puts it at the same relative path below
        // the files root.
        files.push_back({samplePath, "User/Loops/Bank A/kick.wav", ""});
        copy.stringValues["Sample"] = "User/Loops/Bank A/kick.wav";
    };
    const std::string pack = mTemp / "export.zip";
    const ExportResult exported = ExportPresets(pack, {lead, pad}, exportOptions);
    ASSERT_TRUE(exported.ok) << exported.error;
    EXPECT_EQ(FileEntries(pack),
              (std::vector<std::string>{"Files/User/Loops/Bank A/kick.wav", PresetEntry("Bank A", "Lead"),
                                        PresetEntry("Bank A", "Lead.png"), PresetEntry("Bank B", "Pad")}));
    EXPECT_EQ(lead.stringValues.at("Sample"), "none") << "the caller's record is untouched";

    std::vector<PresetData> records;
    ASSERT_TRUE(Import(pack, records, Options()));
    // The expected result is Lead as the hook changed it: the imported record differs from the
    // caller's in the Sample path and in nothing else.
    PresetData exportedLead = lead;
    exportedLead.stringValues["Sample"] = "User/Loops/Bank A/kick.wav";
    EXPECT_EQ(records, (std::vector<PresetData>{exportedLead, pad}));
    EXPECT_TRUE(mFailed.empty());
    EXPECT_EQ(TempFolder::ReadFile(mFilesRoot + "User/Loops/Bank A/kick.wav"), sample);

    std::vector<std::string> registered;
    PlacementOptions placement = Placement();
    placement.registerPreset = [&](const PresetData& record, const std::string& path) {
        registered.push_back(record.id.name + " " + path);
    };
    ASSERT_TRUE(AddPresetsToDataBase(records, true, placement));
    const std::string placedLead = mPresetsRoot + "Trellion 3/User/Bank A/Lead";
    const std::string placedPad = mPresetsRoot + "Trellion 3/User/Bank B/Pad";
    // Called once for each placed preset, in record order, with the final library path and not the
    // staged one.
    EXPECT_EQ(registered, (std::vector<std::string>{"Lead " + placedLead, "Pad " + placedPad}));
    PresetData placed;
    ASSERT_TRUE(PresetData::ReadPresetFile(placedLead, placed, PresetData::kReadPlain));
    EXPECT_EQ(placed, exportedLead);
    ASSERT_TRUE(PresetData::ReadPresetFile(placedPad, placed, PresetData::kReadPlain));
    EXPECT_EQ(placed, pad);
    EXPECT_EQ(TempFolder::ReadFile(placedLead + ".png"), image);
    EXPECT_FALSE(fs::exists(mStaging));
    // The exact listing shows that Pad did not gain an image and that no staged or temporary file
    // remains in the tree.
    EXPECT_EQ(FilesUnder(mPresetsRoot),
              (std::set<std::string>{"Trellion 3/User/Bank A/Lead", "Trellion 3/User/Bank A/Lead.png",
                                     "Trellion 3/User/Bank B/Pad"}));
}

TEST_F(PresetPackTest, PlacementCopiesIntoTheFactoryTreeAndReplacesAnExistingPreset)
{
    const PresetData record = MakeRecord("Bank", "Keys", 0.5f);
    const std::string target = mPresetsRoot + "Trellion 3/Factory/Bank/Keys";
    // The old content is not a readable preset, so the successful read after the placement can
    // only come from the new file.
    mTemp.WriteFile("work/presets/Trellion 3/Factory/Bank/Keys", "older preset");
    const std::string pack = WritePack(
        {{PresetEntry("Bank", "Keys"), PresetArchive::Write(record)}, {PresetEntry("Bank", "Keys.png"), "image"}});
    std::vector<PresetData> records;
    ASSERT_TRUE(Import(pack, records, Options()));

    PlacementOptions placement = Placement();
    placement.soundDesignMode = true;
    // With false as the second argument and soundDesignMode set, the presets go below Factory; the
    // round trip passes true and finds them below User.
    ASSERT_TRUE(AddPresetsToDataBase(records, false, placement));
    PresetData placed;
    ASSERT_TRUE(PresetData::ReadPresetFile(target, placed, PresetData::kReadPlain));
    EXPECT_EQ(placed, record);
    EXPECT_EQ(TempFolder::ReadFile(target + ".png"), "image");
    EXPECT_FALSE(fs::exists(mStaging));
    // The preset and its image make two; a leftover from replacing the older file would make
    // three.
    EXPECT_EQ(FilesUnder(mPresetsRoot).size(), 2u) << "no temporary file is left";

    // Nothing staged: the record is reported, the library keeps what it has.
    EXPECT_FALSE(AddPresetsToDataBase(records, true, placement));
    // The first placement cleared the staging folder, so the second call has no file to take and
    // fails. The copy placed earlier must still be readable afterwards.
    EXPECT_TRUE(PresetData::ReadPresetFile(target, placed, PresetData::kReadPlain));
}

TEST_F(PresetPackTest, HostileEntryNamesAreRefusedAndTheOthersImport)
{
    // Covers parent steps, an absolute path, a drive letter, backslashes and a zero byte. For
    // instance, Files/a/../../x climbs from Files/a to Files and then out of it, ending at x. The
    // length 9 keeps the part of the last name that follows the zero byte.
    const std::string hostile[] = {
        "Files/../../evil", "/abs", "Files/a/../../x", "C:\\x", "Files/a\\..\\..\\y", std::string("Files/a\0b", 9)};
    for (const auto& name : hostile)
    {
        SCOPED_TRACE(name);
        mSink.Clear();
        // The refused entry stands between two good ones, so an import that stopped at the refusal
        // would lose Files/ok.txt and fail below.
        const std::string pack =
            WritePack({{PresetEntry("Bank", "Good"), PresetArchive::Write(MakeRecord("Bank", "Good", 1))},
                       {name, "escaped"},
                       {"Files/ok.txt", "kept"}});
        std::vector<PresetData> records;
        ASSERT_TRUE(Import(pack, records, Options()));
        EXPECT_TRUE(mSink.Contains("| preset | error | pack entry refused: " + name));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(TempFolder::ReadFile(mFilesRoot + "ok.txt"), "kept");

        // Every file lies in the files root, the staging folder (inside the presets tree) or is the pack.
        for (const auto& file : FilesUnder(mTemp.Path()))
            EXPECT_TRUE(file == "pack.zip" || file.rfind("work/files/", 0) == 0 || file.rfind("work/presets/", 0) == 0)
                << file;
        // Looks at the real root of the file system, so the test needs a machine on which /abs
        // does not exist.
        EXPECT_FALSE(fs::exists("/abs"));
        // Removes the results of this round; otherwise the ok.txt of an earlier name would hide an
        // import that no longer writes it.
        fs::remove_all(mTemp / "work");
    }
}

// The entry names in this pack are all acceptable; the destinations leave the allowed folders
// later, through a symbolic link or through a hook. The check must therefore look at the final
// destination, after the hooks have run.
TEST_F(PresetPackTest, CarriedFilesLandOnlyInsideAllowedRoots)
{
    const std::string allowed = mTemp / "work/factory-samples/";
    fs::create_directories(mFilesRoot);
    fs::create_directories(mTemp / "outside");
    // The path link/through.wav has no parent step and looks as if it stays in the files root;
    // only following the link shows that it ends in the outside folder.
    fs::create_directory_symlink(mTemp / "outside", mFilesRoot + "link");
    const std::string pack =
        WritePack({{PresetEntry("Bank", "Good"), PresetArchive::Write(MakeRecord("Bank", "Good", 1))},
                   {"Files/escape.wav", "1"},
                   {"Files/factory.wav", "2"},
                   {"Files/link/through.wav", "3"},
                   {"Files/relative.wav", "4"}});
    ImportOptions options = Options();
    // Adds a second permitted root beside the files root. The factory.wav entry is sent there by
    // an absolute path and has to arrive.
    options.allowedRoots = {allowed};
    options.presetHook = [&](PresetData&, std::vector<FileToImport>& files) {
        for (auto& file : files)
        {
            // The hook sends one file to an absolute path outside, one into the extra root and one
            // to ../relative.wav, which counted from work/files/ would be work/relative.wav.
            if (file.relativePath == "escape.wav")
                file.relativePath = mTemp / "outside/escape.wav";
            else if (file.relativePath == "factory.wav")
                file.relativePath = allowed + "Factory/factory.wav";
            else if (file.relativePath == "relative.wav")
                file.relativePath = "../relative.wav";
        }
    };
    std::vector<PresetData> records;
    ASSERT_TRUE(Import(pack, records, options));

    EXPECT_TRUE(mSink.Contains("pack entry refused: " + (mTemp / "outside/escape.wav")));
    // The message shows the destination and not the entry name, so the leading Files/ is missing
    // here.
    EXPECT_TRUE(mSink.Contains("pack entry refused: link/through.wav"));
    EXPECT_TRUE(mSink.Contains("pack entry refused: ../relative.wav"));
    EXPECT_TRUE(fs::is_empty(mTemp / "outside"));
    EXPECT_FALSE(fs::exists(mTemp / "work/relative.wav"));
    EXPECT_EQ(TempFolder::ReadFile(allowed + "Factory/factory.wav"), "2");
    // Refused files do not take the preset with them: the record is still imported.
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(PresetPackTest, BadPacksGiveFalseAndWriteNothing)
{
    // A folder with the name of a pack exists but is no regular file, so it has to give the same
    // message as a path that does not exist.
    fs::create_directories(mTemp / "folder.zip");
    for (const std::string& path : {mTemp / "folder.zip", mTemp / "missing.zip"})
    {
        std::vector<PresetData> records;
        EXPECT_FALSE(Import(path, records, Options()));
        EXPECT_TRUE(mSink.Contains("| preset | error | can only import regular files : " + path));
    }

    std::string noise(4096, '\0');
    // A fixed start value makes the bytes the same on each run, so a failure can be repeated. The
    // unsigned state wraps around on overflow, and the cast keeps bits 16 to 23 of it.
    unsigned state = 7;
    for (auto& byte : noise)
        byte = char((state = state * 1103515245u + 12345u) >> 16);
    const std::string random = mTemp.WriteFile("random.zip", noise);
    mSink.Clear();
    std::vector<PresetData> records;
    EXPECT_FALSE(Import(random, records, Options()));
    EXPECT_TRUE(mSink.Contains("| preset | error | Cannot import pack " + random));
    EXPECT_TRUE(records.empty());
    // The set lists regular files only, so folder.zip does not appear; the next line also rules
    // out empty folders made before the pack was found unreadable.
    EXPECT_EQ(FilesUnder(mTemp.Path()), (std::set<std::string>{"random.zip"}));
    EXPECT_FALSE(fs::exists(mTemp / "work"));
}

// The damaged preset is in the middle, so the test shows that the import goes on after it. Its
// record cannot be read, which leaves the entry name as the source for the reported name.
TEST_F(PresetPackTest, UnreadablePresetIsNamedAndTheOthersImport)
{
    const std::string pack =
        WritePack({{PresetEntry("Bank", "First"), PresetArchive::Write(MakeRecord("Bank", "First", 1))},
                   {PresetEntry("Bank", "Broken"), "22 serialization::archive 10 garbage"},
                   {PresetEntry("Bank", "Third"), PresetArchive::Write(MakeRecord("Bank", "Third", 3))}});
    std::vector<PresetData> records;
    std::vector<std::string> failed;
    ASSERT_TRUE(Import(pack, records, failed, nullptr));
    EXPECT_EQ(failed, std::vector<std::string>{"Broken"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(Contains(records, "First"));
    EXPECT_TRUE(Contains(records, "Third"));
}

// The entry names are harmless; the refused names are inside the records. The failure list uses
// the entry name, so the record .Intro is reported as Intro, followed by the reason in brackets.
TEST_F(PresetPackTest, PresetsWhoseNamesASaveRefusesAreNamedWithTheReasonAndTheOthersImport)
{
    const std::string pack =
        WritePack({{PresetEntry("Bank", "Intro"), PresetArchive::Write(MakeRecord("Bank", ".Intro", 1))},
                   {PresetEntry("Bank", "Lines"), PresetArchive::Write(MakeRecord("Bank", "a\nb", 2))},
                   {PresetEntry("Bank", "Good"), PresetArchive::Write(MakeRecord("Bank", "Good", 3))},
                   {PresetEntry("Bank", "Banked"), PresetArchive::Write(MakeRecord(" Bank", "Banked", 4))}});
    std::vector<PresetData> records;
    std::vector<std::string> failed;
    ASSERT_TRUE(Import(pack, records, failed, nullptr));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(Contains(records, "Good"));
    // Sorting makes the comparison independent of the order in which the import reports refusals.
    std::sort(failed.begin(), failed.end());
    // The number selects the reason: 2 for the bank with a leading space, 3 for the name with a
    // leading dot and 6 for the name with a line break.
    EXPECT_EQ(failed, (std::vector<std::string>{"Banked (" + GetItemNameErrorMessage("bank", 2) + ")",
                                                "Intro (" + GetItemNameErrorMessage("preset", 3) + ")",
                                                "Lines (" + GetItemNameErrorMessage("preset", 6) + ")"}));
}

TEST_F(PresetPackTest, APackThatStagesNoPresetLeavesNoStagingFolder)
{
    // No placement follows such an import, so nothing else would clear it.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> refused;
    };
    const std::vector<Case> cases = {
        {"every preset refused",
         {{PresetEntry("Bank", "Broken"), "22 serialization::archive 10 garbage"},
          {PresetEntry("Bank", "Damaged"), "not a preset"}},
         {"Broken", "Damaged"}},
        {"carried files only", {{"Files/kick.wav", "wave"}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The list belongs to the fixture and still holds the names of the round before, while the
        // second case expects it to be empty.
        mFailed.clear();
        std::vector<PresetData> records;
        // A pack without a usable preset is still a successful import; what was refused is told
        // through mFailed and not through the result.
        ASSERT_TRUE(Import(WritePack(c.entries), records, Options()));
        EXPECT_TRUE(records.empty());
        EXPECT_EQ(mFailed, c.refused);
        EXPECT_FALSE(fs::exists(mStaging));
    }
    EXPECT_EQ(TempFolder::ReadFile(mFilesRoot + "kick.wav"), "wave") << "carried files are placed all the same";
}

// Sets two presets side by side: Edge has exactly the permitted size, Huge is one byte larger but
// claims to be tiny. The limit must apply to the bytes that are really unpacked, as the stated
// size cannot be relied on.
TEST_F(PresetPackTest, OversizePresetIsRefusedAtTheCapWhateverItsHeaderStates)
{
    // A valid archive padded to exactly the limit still imports.
    std::string atLimit = PresetArchive::Write(MakeRecord("Bank", "Edge", 1));
    // The spaces after the archive do not disturb the reader, so the record keeps its meaning
    // while its file grows to the limit.
    atLimit.resize(PresetPack::kMaxPresetBytes, ' ');

    // Written by the library, then the entry's two size fields are made to state 10 bytes.
    const std::string pack = mTemp / "lying.zip";
    {
        std::ofstream out(pack, std::ios::binary);
        // The true declares the output seekable, so the library can go back and store the sizes in
        // the local header, which is where the patch below looks for them.
        Poco::Zip::Compress compress(out, true);
        std::istringstream edge(atLimit);
        compress.addFile(edge, Poco::DateTime(), Poco::Path(PresetEntry("Bank", "Edge"), Poco::Path::PATH_UNIX));
        std::istringstream huge(std::string(PresetPack::kMaxPresetBytes + 1, 'x'));
        compress.addFile(huge, Poco::DateTime(), Poco::Path(PresetEntry("Bank", "Huge"), Poco::Path::PATH_UNIX));
        compress.close();
    }
    std::string bytes = TempFolder::ReadFile(pack);
    const std::string name = PresetEntry("Bank", "Huge");
    int patched = 0;
    // A zip states the unpacked size twice: 22 bytes into the local header, whose name starts at
    // byte 30, and 24 bytes into the central directory record, whose name starts at byte 46. Both
    // are changed so that they agree with each other.
    for (const auto& [signature, nameOffset, sizeOffset] :
         {std::tuple<std::string, std::size_t, std::size_t>{std::string("PK\x03\x04", 4), 30, 22},
          std::tuple<std::string, std::size_t, std::size_t>{std::string("PK\x01\x02", 4), 46, 24}})
        for (auto at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1))
            if (bytes.compare(at + nameOffset, name.size(), name) == 0)
            {
                // The four bytes are the number 10 with the lowest byte first, as zip stores its
                // numbers. The name comparison above leaves Edge alone and skips chance signatures
                // in the packed data.
                bytes.replace(at + sizeOffset, 4, std::string("\x0a\0\0\0", 4));
                ++patched;
            }
    // One local header and one directory record; any other count means that the archive was laid
    // out differently and the rest would test nothing.
    ASSERT_EQ(patched, 2);
    mTemp.WriteFile("lying.zip", bytes);

    std::vector<PresetData> records;
    {
        ScopedCountingThread counting;
        ASSERT_TRUE(Import(pack, records, Options()));
        // One byte beyond the limit is enough to notice that an entry is too large, so the import
        // never needs a larger buffer than that.
        EXPECT_LE(counting.LargestAllocation(), PresetPack::kMaxPresetBytes + 1);
    }
    EXPECT_EQ(mFailed, std::vector<std::string>{"Huge"});
    EXPECT_TRUE(mSink.Contains("| preset | error | pack entry too large: " + name));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id.name, "Edge");
}

TEST_F(PresetPackTest, PackWithTooManyEntriesIsRefusedBeforeExtraction)
{
    RawZipWriter writer;
    // The loop includes the limit itself and so writes one entry too many. The message below
    // spells out 20001 and 20000, so it has to change together with kMaxEntries.
    for (std::size_t i = 0; i <= PresetPack::kMaxEntries; ++i)
        writer.Add("Files/" + std::to_string(i), "x");
    const std::string pack = mTemp / "many.zip";
    writer.WriteTo(pack);
    std::vector<PresetData> records;
    EXPECT_FALSE(Import(pack, records, Options()));
    EXPECT_TRUE(mSink.Contains("Cannot import pack " + pack + ": 20001 entries, at most 20000"));
    // The count is checked before any folder is made, so even the parent of the files root is
    // absent.
    EXPECT_FALSE(fs::exists(mTemp / "work"));
}

TEST_F(PresetPackTest, PackStatingMoreThanTheTotalOrTheDiskIsRefusedBeforeReading)
{
    // 21 carried files stating 250 MiB each: 5.1 GiB, while the archive
    // holds a few bytes; nothing that large is ever written.
    RawZipWriter writer;
    writer.Add(PresetEntry("Bank", "Lead"), PresetArchive::Write(MakeRecord("Bank", "Lead", 0.5f)));
    for (int i = 0; i < 21; ++i)
        writer.AddStating("Files/part" + std::to_string(i) + ".wav", "tiny", 250u << 20, false);
    const std::string huge = mTemp / "huge.zip";
    writer.WriteTo(huge);
    std::vector<PresetData> records;
    {
        ScopedCountingThread counting;
        EXPECT_FALSE(Import(huge, records, Options()));
        // The stated 250 MiB must not be used to size a buffer: the refusal comes from adding up
        // the stated sizes, with no entry read in full.
        EXPECT_LT(counting.LargestAllocation(), 2 * PresetPack::kMaxPresetBytes);
    }
    EXPECT_TRUE(mSink.Contains("| preset | error | Pack too large: " + huge));
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(fs::exists(mStaging));
    EXPECT_FALSE(fs::exists(mFilesRoot));

    // A pack that fits the limits but not the disk of the staging folder,
    // then of the files root.
    const std::string small = WritePack({{PresetEntry("Bank", "Lead"), PresetArchive::Write(MakeRecord("Bank", "Lead", 0.5f))},
                                         {"Files/kick.wav", std::string(4000, 'k')}},
                                        "small.zip");
    // Each folder is filled up in turn while the other has plenty of room, so the space of both
    // has to be checked.
    for (const std::string& full : {mStaging, mFilesRoot})
    {
        SCOPED_TRACE(full);
        mSink.Clear();
        ImportOptions options = Options();
        // The full folder reports 3000 bytes, less than the 4000 of kick.wav alone; the other
        // reports 1 TiB, so it cannot be the cause of the refusal.
        options.availableSpace = [&](const std::string& folder) {
            return folder == full ? std::uint64_t{3000} : std::uint64_t{1} << 40;
        };
        EXPECT_FALSE(Import(small, records, options));
        EXPECT_TRUE(mSink.Contains("Pack too large: " + small));
        EXPECT_TRUE(records.empty());
        EXPECT_FALSE(fs::exists(mStaging));
        EXPECT_FALSE(fs::exists(mFilesRoot + "kick.wav"));
    }
    // The same pack goes through with the default space check, which shows that the two refusals
    // came from the reported space and not from the pack.
    EXPECT_TRUE(Import(small, records, Options()));
}

TEST_F(PresetPackTest, CarriedFilesStreamThroughTheDiskNotMemory)
{
    // Two carried files larger than any entry held in memory may be.
    const std::string big(PresetPack::kMaxPresetBytes + (4u << 20), 'w');
    RawZipWriter writer;
    writer.Add(PresetEntry("Bank", "Lead"), PresetArchive::Write(MakeRecord("Bank", "Lead", 0.5f)));
    writer.AddStating("Files/one.wav", big, static_cast<std::uint32_t>(big.size()), true);
    writer.AddStating("Files/two.wav", big, static_cast<std::uint32_t>(big.size()), true);
    const std::string pack = mTemp / "streamed.zip";
    writer.WriteTo(pack);

    std::vector<std::string> staged;
    ImportOptions options = Options();
    options.presetHook = [&](PresetData&, std::vector<FileToImport>& files) {
        // The staged paths are copied out because the files are moved on to their destinations
        // after the hook, and the list is gone when the import returns.
        for (const auto& file : files)
            staged.push_back(file.stagedPath);
    };
    std::vector<PresetData> records;
    {
        // Opened only after the pack is written, so the large string and the writer's buffers do
        // not count.
        ScopedCountingThread counting;
        ASSERT_TRUE(Import(pack, records, options));
        EXPECT_LT(counting.LargestAllocation(), PresetPack::kMaxPresetBytes);
    }
    ASSERT_EQ(staged.size(), 2u);
    // Searching backwards from position 0 matches only at the start, so this tests that the path
    // begins with the staging folder.
    EXPECT_EQ(staged[0].rfind(mStaging, 0), 0u) << staged[0];
    EXPECT_EQ(fs::file_size(mFilesRoot + "one.wav"), big.size());
    EXPECT_EQ(fs::file_size(mFilesRoot + "two.wav"), big.size());
    // The preset stays staged for a later placement, already under User; the carried files must be
    // gone from here once they have been delivered.
    EXPECT_EQ(FilesUnder(mStaging), std::set<std::string>{"Trellion 3/User/Bank/Lead"}) << "no raw entry is left";
}

// Goes through the ways an export can fail: a carried file that is missing, three destinations
// that cannot be written and a preset without a name. Whatever the stage of the failure, no
// partial pack may remain.
TEST_F(PresetPackTest, ExportFailuresLeaveNoPack)
{
    const std::string missing = mTemp / "samples/missing.wav";
    ExportOptions options;
    options.presetsRoot = mSourceRoot;
    options.collectFiles = [&](PresetData&, std::vector<FileToExport>& files) {
        files.push_back({missing, "User/missing.wav", ""});
    };
    const ExportResult unreadable = ExportPresets(mTemp / "a.zip", {MakeRecord("Bank", "Lead", 1)}, options);
    EXPECT_FALSE(unreadable.ok);
    EXPECT_EQ(unreadable.error, "Cannot read file " + missing);

    fs::create_directories(mTemp / "taken.zip");
    fs::create_directories(mTemp / "locked");
    // The temporary folder is opened for other users so that it can still be entered in the
    // unprivileged scope; locked then permits reading but no new files.
    ASSERT_EQ(::chmod(mTemp.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((mTemp / "locked").c_str(), 0555), 0);
    // Written whole, the pack cannot be renamed over a folder; the others fail at once.
    for (const std::string& destination : {mTemp / "no-folder/x.zip", mTemp / "taken.zip", mTemp / "locked/x.zip"})
    {
        // Mode 0555 does not stop a process running as root, so the locked case needs the
        // unprivileged scope. The optional limits it to that case and ends it with the round.
        std::optional<UnprivilegedScope> unprivileged;
        if (destination == mTemp / "locked/x.zip")
            unprivileged.emplace();
        const ExportResult result = ExportPresets(destination, {MakeRecord("Bank", "Lead", 1)}, {mSourceRoot, nullptr});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Cannot write pack " + destination);
    }
    ::chmod((mTemp / "locked").c_str(), 0755);
    // The folder that blocked the rename must not have received the pack or a temporary file
    // either.
    EXPECT_TRUE(fs::is_empty(mTemp / "taken.zip"));
    fs::remove(mTemp / "taken.zip");

    // A preset that cannot name its entry fails the export too.
    PresetData nameless = MakeRecord("Bank", "", 1);
    EXPECT_EQ(ExportPresets(mTemp / "b.zip", {nameless}, {mSourceRoot, nullptr}).error,
              "Cannot write pack " + (mTemp / "b.zip"));

    // The text after the check is evaluated only on failure, when the set has a first element; on
    // success the empty set is not dereferenced.
    EXPECT_TRUE(FilesUnder(mTemp.Path()).empty()) << *FilesUnder(mTemp.Path()).begin();
}

// Both presets ask for the same destination, and A comes first, so its file is kept. Destinations
// that leave the pack are skipped with a message, and the export as a whole still succeeds.
TEST_F(PresetPackTest, ExportKeepsTheFirstOfSharedDestinationsAndSkipsEscapingOnes)
{
    const std::string first = mTemp.WriteFile("samples/first.wav", "first");
    const std::string second = mTemp.WriteFile("samples/second.wav", "second");
    ExportOptions options;
    options.presetsRoot = mSourceRoot;
    options.collectFiles = [&](PresetData& copy, std::vector<FileToExport>& files) {
        // A brings the content first and B the content second under one name; the import at the
        // end reads first, which shows whose file was packed.
        files.push_back({copy.id.name == "A" ? first : second, "User/Bank/shared.wav", ""});
        files.push_back({first, "../outside.wav", ""});
        files.push_back({first, mTemp / "absolute.wav", ""});
    };
    const std::string pack = mTemp / "shared.zip";
    ASSERT_TRUE(ExportPresets(pack, {MakeRecord("Bank", "A", 1), MakeRecord("Bank", "B", 2)}, options).ok);
    EXPECT_EQ(FileEntries(pack), (std::vector<std::string>{"Files/User/Bank/shared.wav", PresetEntry("Bank", "A"),
                                                           PresetEntry("Bank", "B")}));
    EXPECT_TRUE(
        mSink.Contains("| preset | error | File not exported, its destination leaves the pack: ../outside.wav"));
    EXPECT_TRUE(mSink.Contains("File not exported, its destination leaves the pack: " + (mTemp / "absolute.wav")));

    std::vector<PresetData> records;
    ASSERT_TRUE(Import(pack, records, Options()));
    EXPECT_EQ(TempFolder::ReadFile(mFilesRoot + "User/Bank/shared.wav"), "first");
}

TEST_F(PresetPackTest, HooksProgressAndOtherContent)
{
    const std::string allowed = mTemp / "work/factory-samples/";
    const std::string pack =
        WritePack({{PresetEntry("Bank", "One"), PresetArchive::Write(MakeRecord("Bank", "One", 1))},
                   {PresetEntry("Bank", "Two"), PresetArchive::Write(MakeRecord("Bank", "Two", 2))},
                   {"Files/a.wav", "a"},
                   {"Files/b.wav", "b"},
                   {"Files/c.wav", "c"},
                   {"readme.txt", "hello"},
                   {"", "no name"}});

    // One list of the pack's carried files goes through the hooks in turn:
    // each sees what the earlier ones left.
    std::vector<std::string> seen;
    ImportOptions options = Options();
    options.allowedRoots = {allowed};
    // The first call sees a, b and c. It drops a and redirects b and c, so the call for Two finds
    // moved/b.wav and the absolute path of c.wav, with their contents unchanged.
    options.presetHook = [&](PresetData& record, std::vector<FileToImport>& files) {
        std::string line = record.id.name + ":";
        for (const auto& file : files)
            line += " " + file.relativePath + "=" + file.ReadContents(PresetPack::kMaxFileBytes);
        seen.push_back(line);
        if (record.id.name != "One")
            return;
        files.erase(files.begin()); // a.wav: the existing file is used
        // After the erase, index 0 is b.wav and index 1 is c.wav.
        files[0].relativePath = "moved/b.wav";
        files[1].relativePath = allowed + "c.wav";
        record.stringValues["Sample"] = "moved/b.wav";
    };
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    options.progress = [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); };
    std::vector<std::pair<std::string, std::string>> other;
    options.otherContent = [&](const std::string& name, const std::string& bytes) { other.emplace_back(name, bytes); };

    std::vector<PresetData> records;
    ASSERT_TRUE(Import(pack, records, options));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"One: a.wav=a b.wav=b c.wav=c", "Two: moved/b.wav=b " + allowed + "c.wav=c"}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].stringValues.at("Sample"), "moved/b.wav");
    // Holds b.wav alone: a.wav was taken off the list, so it is not written, and c.wav went to the
    // other allowed root.
    EXPECT_EQ(FilesUnder(mFilesRoot), std::set<std::string>{"moved/b.wav"});
    EXPECT_EQ(TempFolder::ReadFile(allowed + "c.wav"), "c");

    // The readme lies outside both Presets and Files and is passed on with its bytes; the entry
    // without a name is not reported.
    EXPECT_EQ(other, (std::vector<std::pair<std::string, std::string>>{{"readme.txt", "hello"}}));
    ASSERT_FALSE(progress.empty());
    // Compares the last report with a pair made twice from its total, so the progress must end
    // with done equal to total.
    EXPECT_EQ(progress.back(), std::make_pair(progress.back().second, progress.back().second));
    // The done count must grow with each report: a repeated or falling value fails.
    for (std::size_t i = 1; i < progress.size(); ++i)
        EXPECT_LT(progress[i - 1].first, progress[i].first);
}

// Covers the overloads that take no options and find their folders themselves, from the user data
// folder and the calling thread.
TEST_F(PresetPackTest, CallerSpellingsUseTheUserFoldersAndTheThreadStagingFolder)
{
    // Points the user data folder into the temporary folder; it has to come before the first call
    // that asks for a user path.
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (mTemp / "data").c_str(), 1), 0);
    Resources::GetInstance().SetResourcesFolder(mTemp / "nothing/");
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    const std::string presetsRoot = GetPresetsFolder();
    const std::string staging = GetImportStagingFolder();
    EXPECT_EQ(staging.rfind(presetsRoot + "import-", 0), 0u) << staging;
    EXPECT_EQ(staging, GetImportStagingFolder()) << "one folder per thread";

    const PresetData record = MakeRecord("Bank", "Lead", 1);
    const std::string pack =
        WritePack({{PresetEntry("Bank", "Lead"), PresetArchive::Write(record)}, {"Files/User/kick.wav", "kick"}});

    std::vector<PresetData> records;
    std::vector<PresetDataId> identities;
    int hookCalls = 0;
    ASSERT_TRUE(Import(pack, records, identities, [&](PresetData&, std::vector<FileToImport>&) { ++hookCalls; }));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(identities, std::vector<PresetDataId>{record.id});
    // The preset is still waiting for a placement, so the import leaves its staging folder in
    // place.
    EXPECT_TRUE(fs::exists(staging));

    std::vector<FileToImport> extraFiles;
    std::size_t lastDone = 0;
    ASSERT_TRUE(Import(pack, records, extraFiles, [&](std::size_t done, std::size_t) { lastDone = done; }));
    EXPECT_GT(lastDone, 0u);
    ASSERT_EQ(extraFiles.size(), 1u);
    // The returned list holds final paths: User/kick.wav from the pack has become an absolute path
    // below the sample folder of the user data.
    EXPECT_EQ(extraFiles[0].relativePath, userData + "sample/User/kick.wav");
    EXPECT_EQ(TempFolder::ReadFile(userData + "sample/User/kick.wav"), "kick");

    // The second import added its record to the one already in the vector, so a caller who wants
    // just the new ones has to clear it first.
    ASSERT_EQ(records.size(), 2u);
    // Both imports staged the same preset in the same folder, so there is one file to place;
    // passing both records would ask for it twice.
    EXPECT_TRUE(AddPresetsToDataBase({records[1]}, true));
    EXPECT_EQ(GetPathStatus(presetsRoot + "Trellion 3/User/Bank/Lead"), PathStatus::kFile);
    EXPECT_FALSE(fs::exists(staging));
    ::unsetenv("XDG_DATA_HOME");
}
