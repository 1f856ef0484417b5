/*
 * Covers the path text helpers and the file functions, the latter against real files in a
 * temporary folder. The text helpers work on strings alone, so their paths need not exist. The
 * file tests go through reading with a size cap, comparing contents and replacing a file through a
 * temporary one. For failures they check both the result and what is left behind: cleared output,
 * untouched old content, no stray file and a log line.
 */
#include "basictools/path/FileTools.h"
#include "basictools/path/PathTools.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Corvane;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;

// Both slash kinds separate. The directory comes back with forward slashes, while RemoveExtension
// leaves the separators as they were. Separators at the end are dropped before the last part is
// cut, so "/a/b/" gives "/a", yet its file name is empty. A dot counts only in the last part, so
// "dir.v2/file" has no extension, and ".hidden" is all extension.
TEST(PathTools, TextHelpers)
{
    struct Case
    {
        std::string path;
        std::string directory;
        std::string fileName;
        std::string extension;
        std::string withoutExtension;
    };
    const Case cases[] = {
        {"/a/b/file.xml", "/a/b", "file.xml", ".xml", "/a/b/file"},
        {"/a/b/", "/a", "", "", "/a/b/"},
        {"C:\\a\\b\\f", "C:/a/b", "f", "", "C:\\a\\b\\f"},
        {"file", "", "file", "", "file"},
        {"///", "", "", "", "///"},
        {"x.tar.gz", "", "x.tar.gz", ".gz", "x.tar"},
        {"dir.v2/file", "dir.v2", "file", "", "dir.v2/file"},
        {"a/b\\c", "a/b", "c", "", "a/b\\c"},
        {"dir\\.hidden", "dir", ".hidden", ".hidden", "dir\\"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetDirectoryOfPath(c.path), c.directory) << c.path;
        EXPECT_EQ(GetFileNameOfPath(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension) << c.path;
    }
    EXPECT_EQ(GetDirectoryOfPath(GetDirectoryOfPath("/a/b/c")), "/a");
    // The second argument replaces the separators: the result is what follows the last ':'.
    EXPECT_EQ(GetFileNameFromPath("Corvane::WrapperLib::Create", ":"), "Create");
}

TEST(PathTools, RelativePath)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("gui/skins/main.xml", "<a/>");
    EXPECT_EQ(GetRelativePath(file, folder.Path()), "gui/skins/main.xml");
    // The base folder gui/other is never created, so it need not exist for the relative path to be
    // found.
    EXPECT_EQ(GetRelativePath(file, folder / "gui/other"), "../skins/main.xml");
}

TEST(FileTools, StatusRemovalAndListing)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("sub/a.txt", "abc");
    EXPECT_EQ(GetPathStatus(file), PathStatus::kFile);
    EXPECT_EQ(GetPathStatus(folder / "sub"), PathStatus::kFolder);
    EXPECT_EQ(GetPathStatus(folder / "none"), PathStatus::kMissing);
    // A device is neither a regular file nor a folder.
    EXPECT_EQ(GetPathStatus("/dev/null"), PathStatus::kOther);

    folder.WriteFile("sub/inner/b.txt", "");
    auto entries = ListFolderEntries(folder / "sub");
    // A folder listing has no guaranteed order, so it is sorted before being checked by index.
    std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.name < y.name; });
    // Only direct children are listed: b.txt, inside inner, is not among them.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[0].status, PathStatus::kFile);
    EXPECT_EQ(entries[1].name, "inner");
    EXPECT_EQ(entries[1].status, PathStatus::kFolder);
    EXPECT_THROW(ListFolderEntries(folder / "none"), std::filesystem::filesystem_error);

    EXPECT_TRUE(RemoveFile(file));
    // Removing a file that is already gone returns false and does not throw.
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_EQ(GetPathStatus(file), PathStatus::kMissing);
}

TEST(FileTools, ReadFileToString)
{
    TempFolder folder;
    // The length is given because the constructor would otherwise stop at the zero byte, and the
    // test is there to show that such bytes survive.
    const std::string bytes("a\0b", 3);
    const std::string file = folder.WriteFile("three.bin", bytes);
    // The cap is inclusive: three bytes are read with a cap of 3.
    EXPECT_EQ(ReadFileToString(file, 3), bytes);
    std::string content;
    EXPECT_TRUE(ReadWideFileToString(file, content, 1024));
    EXPECT_EQ(content, bytes);

    // An empty string stands for a failed read as well as for an empty file. ReadWideFileToString
    // tells the two apart by its result, and it clears the output on failure.
    EXPECT_EQ(ReadFileToString(folder / "missing", 1024), "");
    EXPECT_FALSE(ReadWideFileToString(folder / "missing", content, 1024));
    EXPECT_EQ(content, "");
    EXPECT_EQ(ReadFileToString(folder.Path(), 1024), "");
}

TEST(FileTools, FileOverItsCapIsRefusedUnread)
{
    TempFolder folder;
    // A sparse file: its size is there, its bytes never are.
    const std::string file = folder / "huge.bin";
    {
        std::ofstream create(file, std::ios::binary);
    }
    std::filesystem::resize_file(file, (std::uint64_t{65} << 20));
    CapturingLogSink sink;
    ScopedCountingThread counting;
    std::string content;
    EXPECT_EQ(ReadWholeFile(file, std::uint64_t{64} << 20, content), FileReadResult::kTooLarge);
    EXPECT_EQ(ReadFileToString(file, std::uint64_t{64} << 20), "");
    // The refused file has 65 MiB, so a largest allocation below 1 MiB shows that no buffer of its
    // size was made before the refusal.
    EXPECT_LT(counting.LargestAllocation(), std::size_t{1} << 20);
    EXPECT_TRUE(sink.Contains("File too large: " + file + " (68157440 bytes, at most 67108864)"));
    // Two reads were refused above, but only one line is logged.
    EXPECT_EQ(sink.Count(), 1);

    const std::string exact = folder.WriteFile("four.bin", "1234");
    EXPECT_EQ(ReadWholeFile(exact, 4, content), FileReadResult::kRead);
    EXPECT_EQ(content, "1234");
    EXPECT_EQ(ReadWholeFile(exact, 3, content), FileReadResult::kTooLarge);
    // The output still held "1234" from the read before; a refusal must clear it.
    EXPECT_EQ(content, "");
    const std::string empty = folder.WriteFile("empty.bin", "");
    // An empty file fits a cap of 0, so 0 does not mean unlimited.
    EXPECT_EQ(ReadWholeFile(empty, 0, content), FileReadResult::kRead);
}

TEST(FileTools, FilesHaveSameContentsComparesEveryByte)
{
    TempFolder folder;
    // Longer than one read piece, so a difference near the end is in a later one.
    const std::string big(200000, 'x');
    std::string late = big;
    late.back() = 'y';
    const std::string a = folder.WriteFile("a", big);
    struct Case
    {
        const char* what;
        std::string other;
        bool same;
    };
    const Case cases[] = {
        {"same bytes", folder.WriteFile("b", big), true},
        {"last byte differs", folder.WriteFile("c", late), false},
        {"shorter", folder.WriteFile("d", big.substr(1)), false},
        {"missing", folder / "none", false},
        {"a folder", folder.Path(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FilesHaveSameContents(a, c.other), c.same);
        // Compared in both orders, since a missing, shorter or unreadable file must be noticed on
        // either side.
        EXPECT_EQ(FilesHaveSameContents(c.other, a), c.same);
    }
    EXPECT_TRUE(FilesHaveSameContents(folder.WriteFile("e1", ""), folder.WriteFile("e2", "")));
}

TEST(FileTools, WriteFileAtomicallyReplacesAndKeepsPermissions)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("f.txt", "old content");
    // The new content arrives in another file that takes this one's place, so the permissions have
    // to be carried over; 0640 is set to make a loss visible.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(TempFolder::ReadFile(file), "new");
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(ListFolderEntries(folder.Path()).size(), 1u); // no temporary file left

    CapturingLogSink sink;
    // Missing parent folders are not created; the write fails and is logged.
    EXPECT_FALSE(WriteFileAtomically(folder / "no/such/folder/f.txt", "x"));
    EXPECT_TRUE(sink.Contains("Cannot write file: " + (folder / "no/such/folder/f.txt")));
}

// The check runs on the finished temporary file before it replaces the target. Returning false and
// throwing have the same effect: the write reports false, the exception goes no further, the old
// content stays and the temporary file is removed.
TEST(FileTools, WriteFileAtomicallyCheckSeesTheTemporaryFileAndCanAbandonTheWrite)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("f.txt", "old content");
    std::string checked;
    auto reject = [&](const std::string& temporary) {
        checked = TempFolder::ReadFile(temporary);
        return false;
    };
    CapturingLogSink sink;
    EXPECT_FALSE(WriteFileAtomically(file, "new", reject));
    EXPECT_EQ(checked, "new");
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a check returning bool.
    EXPECT_FALSE(WriteFileAtomically(file, "new", [](const std::string&) -> bool { throw std::runtime_error("x"); }));
    EXPECT_EQ(TempFolder::ReadFile(file), "old content");
    EXPECT_EQ(ListFolderEntries(folder.Path()).size(), 1u);
    EXPECT_TRUE(sink.Contains("Cannot write file: " + file));
    EXPECT_TRUE(WriteFileAtomically(file, "new", [](const std::string&) { return true; }));
    EXPECT_EQ(TempFolder::ReadFile(file), "new");
}
