/*
 * Writes and reads preset files inside a temporary folder and checks the bytes on disk, the
 * records read back and the logged errors. Read flags choose whether the identity is taken from
 * the file's place and whether compatibility steps run. The liked mark of a factory preset lives
 * in a side file, so setting it leaves the preset's own bytes alone. A refused read must leave the
 * caller's record as it was, and a failed write must leave the old file. The last two tests
 * redirect the user data and resources folders into the temporary folder before asking for the
 * presets root.
 */
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetDataFactoryModified.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"

#include "basictools/path/FileTools.h"
#include "basictools/resources/Resources.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;
using Corvane::Test::UnprivilegedScope;

namespace
{
class PresetFilesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The parameter step captures the fixture through this, so it has to leave the registry
        // before the fixture is destroyed.
        CompatibilityUpdateRegistry::GetInstance().Clear();
        CLog::DestroyInstance();
    }

    /** A factory preset of this product whose archived identity disagrees
        with its place, saved by version 1.0.0. */
    std::string WriteFactoryPreset()
    {
        PresetData record;
        record.id.name = "Archived name";
        record.id.pack = "Archived pack";
        record.id.instrumentType = 2;
        record.id.version = "1.0.0";
        record.floatValues["A"] = 0.5f;
        // The place supplies the other set of values: "Factory" marks the preset as factory, "Bank
        // A" is the pack and "Lead One" the name.
        const std::string path = mFolder / "preset/Trellion 3/Factory/Bank A/Lead One";
        EXPECT_TRUE(PresetData::WritePresetFile(path, record));
        return path;
    }

    /** One identity step and one parameter step for presets older than 2.0. */
    void RegisterSteps()
    {
        auto& registry = CompatibilityUpdateRegistry::GetInstance();
        registry.Add(CompatibilityUpdate::ForIdentity("2.0.0", [](PresetDataId& id) { id.comment = "migrated"; }));
        registry.Add(CompatibilityUpdate::ForParameters("2.0.0", [this](PresetData& record, const std::string& prefix) {
            // Counts the runs so that a test can show which kind of read triggers parameter steps.
            ++mParameterSteps;
            record.floatValues[prefix + "Migrated"] = 1.0f;
        }));
    }

    TempFolder mFolder;
    CapturingLogSink mSink;
    int mParameterSteps = 0;
};
} // namespace

TEST_F(PresetFilesTest, ReadFlagsCheckThePlaceAndMigrate)
{
    const std::string path = WriteFactoryPreset();
    PresetDataId liked;
    liked.liked = true;
    // The side file exists before the first read, so a record that comes back without the mark
    // shows that the flags left the file out, not that it was absent.
    ASSERT_TRUE(WriteFactoryEditFile(path, liked));
    EXPECT_EQ(GetFactoryEditPath(path), mFolder / "preset/FactoryEdit/Trellion 3/Bank A/Lead One.info");
    RegisterSteps();

    struct Case
    {
        int flags;
        bool fromPlace;
        bool migrated;
    };
    // The flags are bits: 1 takes the identity from the place and merges the side file, 2 runs the
    // steps, 3 does both and 0 returns the archive as stored.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}})
    {
        SCOPED_TRACE(c.flags);
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(path, record, c.flags));
        EXPECT_EQ(record.id.name, c.fromPlace ? "Lead One" : "Archived name");
        EXPECT_EQ(record.id.pack, c.fromPlace ? "Bank A" : "Archived pack");
        EXPECT_EQ(record.id.factory, c.fromPlace);
        EXPECT_EQ(record.id.liked, c.fromPlace);
        EXPECT_EQ(record.id.comment, c.migrated ? "migrated" : "");
        EXPECT_EQ(record.floatValues.count("Migrated"), c.migrated ? 1u : 0u);

        PresetDataId identity;
        ASSERT_TRUE(PresetData::ReadPresetId(path, identity, c.flags));
        EXPECT_EQ(identity.name, record.id.name);
        EXPECT_EQ(identity.liked, record.id.liked);
        EXPECT_EQ(identity.comment, record.id.comment);
    }
    // The identity reads ran only identity steps.
    EXPECT_EQ(mParameterSteps, 2);
}

TEST_F(PresetFilesTest, PresetFileAboveItsCapIsRefusedUnread)
{
    // A real archive at its start, then 65 MiB in all: a sparse file, whose
    // bytes are never written.
    PresetData written;
    written.id.name = "Huge";
    const std::string path = mFolder.WriteFile("preset/Huge", PresetArchive::Write(written));
    // 65 MiB is 68157440 bytes, one MiB above the limit of 67108864. The start is still a real
    // archive, so the refusal comes from the size and not from bad content.
    std::filesystem::resize_file(path, std::uint64_t{65} << 20);

    PresetData record;
    record.id.name = "Kept";
    PresetDataId identity;
    identity.name = "Kept";
    // Started after the file is set up, so that the setup's allocations do not count. A largest
    // allocation below 1 MiB shows that the content was not loaded before the refusal.
    Corvane::Test::ScopedCountingThread counting;
    EXPECT_FALSE(PresetData::ReadPresetFile(path, record, PresetData::kReadPlain));
    EXPECT_FALSE(PresetData::ReadPresetId(path, identity, PresetData::kReadPlain));
    EXPECT_LT(counting.LargestAllocation(), std::size_t{1} << 20);
    EXPECT_EQ(record.id.name, "Kept");
    EXPECT_EQ(identity.name, "Kept");
    EXPECT_TRUE(mSink.Contains("Cannot read preset file " + path +
                               ": the file is too large (68157440 bytes, at most 67108864)"));
}

TEST_F(PresetFilesTest, UserPresetsIgnoreSideFiles)
{
    PresetData record;
    const std::string path = mFolder / "preset/Trellion 3/User/Mine/Pad";
    ASSERT_TRUE(PresetData::WritePresetFile(path, record));
    PresetData read;
    // The record was written without a name or pack, so "Pad" and "Mine" can come just from the
    // path.
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::kReadCheckFileSystem));
    EXPECT_EQ(read.id.name, "Pad");
    EXPECT_EQ(read.id.pack, "Mine");
    EXPECT_FALSE(read.id.factory);
    EXPECT_FALSE(WriteFactoryEditFile(path, read.id));
    EXPECT_TRUE(mSink.Contains("Not a factory preset path: " + path));
}

TEST_F(PresetFilesTest, WriteCreatesFoldersAndReplacesTheFileWhole)
{
    const std::string path = mFolder / "a/b/c/preset";
    PresetData first;
    first.floatValues["x"] = 1.0f;
    ASSERT_TRUE(PresetData::WritePresetFile(path, first));
    // The second record lacks "x", so equality below shows that the file was replaced and not
    // merged with the first.
    PresetData second;
    second.stringValues["y"] = "text";
    ASSERT_TRUE(PresetData::WritePresetFile(path, second));

    PresetData read;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, read, PresetData::kReadPlain));
    EXPECT_EQ(read, second);
    EXPECT_EQ(ListFolderEntries(mFolder / "a/b/c").size(), 1u); // no temporary file left
}

TEST_F(PresetFilesTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string folder = mFolder / "locked";
    PresetData old;
    old.id.name = "old";
    ASSERT_TRUE(PresetData::WritePresetFile(folder + "/preset", old));
    const std::string before = TempFolder::ReadFile(folder + "/preset");
    // The root folder must be open to other users. Otherwise the unprivileged writes could fail on
    // the way in and not at the locked folder.
    ASSERT_EQ(::chmod(mFolder.Path().c_str(), 0755), 0);
    // Without write permission on the folder no entry can be created or renamed in it, whatever
    // the mode of the preset file itself.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    {
        // A process running as root ignores permission bits, so the writes would succeed without
        // this. The scope closes before the mode is restored below.
        UnprivilegedScope unprivileged;
        PresetData replacement;
        replacement.id.name = "new";
        EXPECT_FALSE(PresetData::WritePresetFile(folder + "/preset", replacement));
        PresetDataId identity;
        // The side file would go below the same locked folder, under FactoryEdit, so creating its
        // folders fails too.
        EXPECT_FALSE(WriteFactoryEditFile(mFolder / "locked/Trellion 3/Factory/Bank/Name", identity));
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(TempFolder::ReadFile(folder + "/preset"), before);
    EXPECT_EQ(ListFolderEntries(folder).size(), 1u);
    EXPECT_TRUE(mSink.Contains("Cannot write preset file " + folder + "/preset"));
}

TEST_F(PresetFilesTest, UnsafeNamesGiveNoPathAndNoWrite)
{
    // The last name needs its explicit length of 3 to keep the zero byte. Cut at that byte it
    // would be the harmless "a".
    for (const std::string& unsafe : {std::string("../x"), std::string("a/b"), std::string("."), std::string(""),
                                      std::string(".."), std::string("a\\b"), std::string("a\0b", 3)})
    {
        SCOPED_TRACE(unsafe);
        PresetDataId id;
        id.name = unsafe;
        id.pack = "Bank";
        EXPECT_EQ(id.GetPresetFilePath(mFolder.Path(), false), "");
        EXPECT_TRUE(mSink.Contains("| preset | error | unsafe preset path component: " + unsafe));
        // A refused name yields an empty path, and writing to it must fail as well, so a caller
        // that skips the check still creates no file.
        EXPECT_FALSE(PresetData::WritePresetFile(id.GetPresetFilePath(mFolder.Path()), PresetData(id)));
        // Here the unsafe text is passed as the pack, which must be checked like the name.
        EXPECT_EQ(PresetDataId::GetPresetFilePath(mFolder.Path(), true, unsafe, "Name"), "");
        // Contains looks for a substring, and the message for "../x" also contains the one
        // expected for ".". Without clearing, the later case could pass on the earlier message.
        mSink.Clear();
    }
    EXPECT_EQ(ListFolderEntries(mFolder.Path()).size(), 0u);
}

TEST_F(PresetFilesTest, FilePathSpellingsAgree)
{
    PresetDataId id;
    id.name = "Name";
    id.pack = "Bank";
    id.factory = true;
    EXPECT_EQ(id.GetPresetFilePath("/root/"), "/root/Factory/Bank/Name");
    // The explicit argument wins over the identity's own factory flag, which is true here. The
    // root is given without a slash, and both spellings yield a single separator.
    EXPECT_EQ(id.GetPresetFilePath("/root", false), "/root/User/Bank/Name");
    EXPECT_EQ(PresetDataId::GetPresetFilePath("/root", true, "Other", "Preset"), "/root/Factory/Other/Preset");
    std::string out;
    id.GetPresetFilePath(out, "", true);
    // An empty root gives a relative path, without a leading slash that would point at the file
    // system root.
    EXPECT_EQ(out, "Factory/Bank/Name");
}

TEST_F(PresetFilesTest, LikingAFactoryPresetLeavesItsFileAlone)
{
    const std::string path = WriteFactoryPreset();
    const std::string before = TempFolder::ReadFile(path);
    PresetData record;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, record, PresetData::kReadCheckFileSystem));
    EXPECT_FALSE(record.id.liked);

    record.id.liked = true;
    ASSERT_TRUE(WriteFactoryEditFile(path, record.id));
    EXPECT_EQ(TempFolder::ReadFile(path), before);
    PresetDataFactoryModified modified;
    ASSERT_TRUE(ReadFactoryEditFile(path, modified));
    EXPECT_TRUE(modified.liked);
    // The side file is a Boost text archive. Its leading 22 is the length of the signature text
    // that follows, and the compared header is 31 characters long.
    EXPECT_EQ(TempFolder::ReadFile(GetFactoryEditPath(path)).substr(0, 31), "22 serialization::archive 10 0 ");

    PresetData again;
    ASSERT_TRUE(PresetData::ReadPresetFile(path, again, PresetData::kReadCheckFileSystem));
    EXPECT_TRUE(again.id.liked);
}

TEST_F(PresetFilesTest, PresetsFolderIsSeededOnceFromTheShippedPresets)
{
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1), 0);
    mFolder.WriteFile("shipped/preset/Trellion 3/Factory/Bank/Shipped", "factory");
    Resources::GetInstance().SetResourcesFolder(mFolder / "shipped/");
    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    // An ASSERT, so the test stops before GetPresetsFolder could create anything outside the
    // temporary folder.
    ASSERT_EQ(userData.rfind(mFolder / "data/Corvane/", 0), 0u);

    const std::string root = GetPresetsFolder();
    EXPECT_EQ(root, userData + "preset/");
    EXPECT_EQ(TempFolder::ReadFile(root + "Trellion 3/Factory/Bank/Shipped"), "factory");

    // Later shipments and removals do not come back: the root is only seeded once.
    mFolder.WriteFile("shipped/preset/Trellion 3/Factory/Bank/Newer", "newer");
    mFolder.WriteFile("data/Corvane/user.txt", "");
    // One shipped preset is added and one copied preset is removed, so the second call would have
    // to show a merge with the shipped folder in either direction.
    ASSERT_TRUE(RemoveFile(root + "Trellion 3/Factory/Bank/Shipped"));
    EXPECT_EQ(GetPresetsFolder(), root);
    EXPECT_EQ(GetPathStatus(root + "Trellion 3/Factory/Bank/Newer"), PathStatus::kMissing);
    EXPECT_EQ(GetPathStatus(root + "Trellion 3/Factory/Bank/Shipped"), PathStatus::kMissing);
    EXPECT_EQ(ListFolderEntries(userData).size(), 1u); // no staging folder left

    EXPECT_EQ(GetDefaultPresetPath(""), userData + "tmp/defaultpreset.pref");
    EXPECT_EQ(GetDefaultPresetPath("Keys"), userData + "tmp/defaultpresetKeys.pref");
    // The name becomes part of a file name, so one that would leave the folder gives no path.
    EXPECT_EQ(GetDefaultPresetPath("../x"), "");
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(PresetFilesTest, PresetsFolderIsCreatedWithoutShippedPresets)
{
    ASSERT_EQ(::setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1), 0);
    // The test creates no such folder, so there is nothing to copy. The root must still come into
    // being, as an empty folder.
    Resources::GetInstance().SetResourcesFolder(mFolder / "nothing/");
    const std::string root = GetPresetsFolder();
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(GetPathStatus(root), PathStatus::kFolder);
    EXPECT_EQ(ListFolderEntries(root).size(), 0u);
    ::unsetenv("XDG_DATA_HOME");
}
