/*
 * Checks the entry-by-entry writer by reading its archives back with ForEachEntry and Unzip, so
 * the writing and reading halves have to agree. Several cases put the writer in an inner scope:
 * its destructor runs there, and the temporary file is looked for right after. The last test turns
 * to the reading side alone and shows how a damaged entry reaches a visitor.
 */
#include "ziptool/src/ZipTool.h"
#include "ziptool/src/ZipWriter.h"

#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"
#include "ziptool/tests/RawZipWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace Corvane;
using Corvane::Test::MessageOf;
using Corvane::Test::RawZipWriter;
using Corvane::Test::TempFolder;

namespace
{
// Gives a map from entry name to content, folders included with empty text. Holds at most 100
// entries of 1 MiB each; longer content would arrive cut.
std::map<std::string, std::string> ReadAll(const std::string& archive)
{
    std::map<std::string, std::string> read;
    zip::ForEachEntry(archive, 100, 1 << 20, [&](const std::string& name, std::istream& content) {
        read[name] = std::string(std::istreambuf_iterator<char>(content), {});
    });
    return read;
}
} // namespace

TEST(ZipWriter, EntriesFromMemoryAndStreamsReadBack)
{
    TempFolder temp;
    const std::string archive = temp / "pack.zip";
    // Five bytes by explicit length, since the first is a NUL; CR and LF would also reveal any
    // text-mode translation.
    const std::string binary("\0\x01\xff\r\n", 5);
    {
        zip::ZipWriter writer(archive);
        writer.AddEntry("Presets/Trellion 3/Bank A/Lead", "archive text");
        writer.AddEntry("Files\\User\\kick.wav", binary); // written with "/"
        std::istringstream stream(std::string(20, 'x'));
        writer.AddEntry("Files/big.txt", stream);
        writer.AddEntry("empty", "");
        EXPECT_FALSE(fs::exists(archive)) << "nothing appears before Commit";
        writer.Commit();
    }
    EXPECT_FALSE(fs::exists(archive + ".part"));
    // The library adds an entry for every parent folder.
    EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"Files/", ""},
                                                                    {"Files/User/", ""},
                                                                    {"Files/User/kick.wav", binary},
                                                                    {"Files/big.txt", std::string(20, 'x')},
                                                                    {"Presets/", ""},
                                                                    {"Presets/Trellion 3/", ""},
                                                                    {"Presets/Trellion 3/Bank A/", ""},
                                                                    {"Presets/Trellion 3/Bank A/Lead", "archive text"},
                                                                    {"empty", ""}}));

    // The unpacking side agrees.
    zip::Unzip(archive, temp / "out");
    EXPECT_EQ(TempFolder::ReadFile(temp / "out/Files/User/kick.wav"), binary);
}

TEST(ZipWriter, RefusesUnsafeFolderAndDuplicateNames)
{
    TempFolder temp;
    zip::ZipWriter writer(temp / "pack.zip");
    writer.AddEntry("a/b.txt", "first");
    // The last two name folders: an empty name and one ending in "/".
    for (const char* name : {"../x", "/abs", "C:x", "a\\..\\..\\x", "", "dir/"})
        EXPECT_EQ(MessageOf([&] { writer.AddEntry(name, "x"); }), std::string("Unsafe entry name in archive: ") + name);
    EXPECT_EQ(MessageOf([&] { writer.AddEntry("a/b.txt", "again"); }), "Duplicate entry name in archive: a/b.txt");
    // The backslash spelling is normalised before the duplicate check, yet the message quotes the
    // name as the caller gave it.
    EXPECT_EQ(MessageOf([&] { writer.AddEntry("a\\b.txt", "again"); }), "Duplicate entry name in archive: a\\b.txt");
    // Each refusal throws before any content reaches the library, so the writer is still usable.
    writer.Commit();
    EXPECT_EQ(ReadAll(temp / "pack.zip"), (std::map<std::string, std::string>{{"a/b.txt", "first"}}));
}

TEST(ZipWriter, AbandonedOrFailedWritesLeaveNoTemporaryFileAndKeepTheOldArchive)
{
    TempFolder temp;
    const std::string archive = temp.WriteFile("old.zip", "previous archive");
    {
        zip::ZipWriter writer(archive);
        writer.AddEntry("a", "a");
        // Shows that there was a temporary file to remove; without this the check after the scope
        // would prove nothing.
        EXPECT_TRUE(fs::exists(archive + ".part"));
    } // no Commit
    EXPECT_FALSE(fs::exists(archive + ".part"));
    EXPECT_EQ(TempFolder::ReadFile(archive), "previous archive");

    // A stream that fails while it is read.
    {
        std::ifstream unreadable(temp.Path()); // a folder: reading fails at once
        zip::ZipWriter writer(archive);
        EXPECT_EQ(MessageOf([&] { writer.AddEntry("dir-content", unreadable); }),
                  "Cannot read the content of entry: dir-content");
    }
    EXPECT_FALSE(fs::exists(archive + ".part"));

    // The target is a folder: Commit cannot rename over it.
    fs::create_directories(temp / "taken.zip");
    {
        zip::ZipWriter writer(temp / "taken.zip");
        writer.AddEntry("a", "a");
        // The rename is the step that fails, so the finished ".part" file still exists and the
        // destructor has to remove it.
        EXPECT_NE(MessageOf([&] { writer.Commit(); }), "no exception");
    }
    EXPECT_FALSE(fs::exists(temp / "taken.zip.part"));

    // A folder it may not write into.
    fs::create_directories(temp / "locked");
    // Other users need to pass through the temporary folder; otherwise the failure could come from
    // here and not from "locked".
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((temp / "locked").c_str(), 0555), 0);
    {
        // Root is not bound by the missing write bit, so the attempt has to run without its
        // rights.
        Corvane::Test::UnprivilegedScope unprivileged;
        EXPECT_NE(MessageOf([&] { zip::ZipWriter writer(temp / "locked/x.zip"); }), "no exception");
    }
    ::chmod((temp / "locked").c_str(), 0755);
    EXPECT_TRUE(fs::is_empty(temp / "locked"));
}

TEST(ZipForEachEntry, DamagedEntryContentEndsInTheBadState)
{
    TempFolder temp;
    RawZipWriter writer;
    writer.Add("good.txt", "good content");
    writer.Add("bad.txt", "checksummed content");
    const std::string archive = temp / "crc.zip";
    writer.WriteTo(archive);
    // Change one stored byte: the entry keeps its size but fails its checksum.
    std::string bytes = TempFolder::ReadFile(archive);
    // RawZipWriter's Add stores data undeflated, so the text can be found as it is in the file.
    const auto at = bytes.find("checksummed");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'C';
    temp.WriteFile("crc.zip", bytes);

    std::map<std::string, bool> bad;
    zip::ForEachEntry(archive, 10, 1 << 20, [&](const std::string& name, std::istream& content) {
        char buffer[64];
        // The last, short read fails for an undamaged entry too, so the end of this loop says
        // nothing; only bad() tells damage from a normal end.
        while (content.read(buffer, sizeof buffer))
        {
        }
        bad[name] = content.bad();
    });
    EXPECT_EQ(bad, (std::map<std::string, bool>{{"bad.txt", true}, {"good.txt", false}}));
}
