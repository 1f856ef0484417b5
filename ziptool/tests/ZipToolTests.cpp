/*
 * Exercises zipping, listing, visiting and unpacking against real files in a temporary folder.
 * Ordinary archives come from ZipFolder; RawZipWriter supplies those with false sizes or climbing
 * names, which ZipFolder offers no way to ask for. Failures are mostly compared by message text
 * and followed by a look at the disk, because what a refused archive leaves behind matters as much
 * as the refusal. Tree turns a folder into a map, so whole folders compare in one expectation.
 */
#include "ziptool/src/ZipTool.h"

#include "testsupport/ExceptionMessage.h"
#include "testsupport/TempFolder.h"
#include "ziptool/tests/RawZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>

namespace fs = std::filesystem;
using namespace Corvane;
using Corvane::Test::MessageOf;
using Corvane::Test::RawZipWriter;
using Corvane::Test::TempFolder;

namespace
{
/** Relative path → file content, or "<dir>" for a folder. */
std::map<std::string, std::string> Tree(const std::string& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root))
    {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        tree[relative] = entry.is_directory() ? "<dir>" : TempFolder::ReadFile(entry.path().string());
    }
    return tree;
}

// Pseudo-random but the same on each run: the seed is fixed and the unsigned arithmetic wraps by
// definition. The bytes barely compress, so an archive of them stays about as large as its input.
std::string BinaryContent(std::size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (auto& byte : bytes)
    {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return bytes;
}

class ZipToolTest : public ::testing::Test
{
protected:
    /** A folder with nested sub-folders, an empty folder and a binary file. */
    std::string MakeSource()
    {
        mTemp.WriteFile("src/top.txt", "top level\n");
        // The length 4 is given because the literal starts with a NUL, which would otherwise end
        // it at once.
        mTemp.WriteFile("src/sub/data.bin", BinaryContent(70000) + std::string("\0\xff\r\n", 4));
        mTemp.WriteFile("src/sub/deeper/note.txt", "");
        fs::create_directories(mTemp / "src/empty");
        return mTemp / "src";
    }

    TempFolder mTemp;
};
} // namespace

TEST_F(ZipToolTest, FolderSurvivesZipAndUnzip)
{
    const std::string source = MakeSource();
    const std::string archive = mTemp / "pack.zip";
    zip::ZipFolder(source, archive);
    EXPECT_FALSE(fs::exists(archive + ".part"));

    zip::Unzip(archive, mTemp / "out/nested");
    EXPECT_EQ(Tree(mTemp / "out/nested"), Tree(source));
    // top.txt, sub, sub/data.bin, sub/deeper, sub/deeper/note.txt and empty make six; the count
    // keeps two empty trees from passing as equal.
    EXPECT_EQ(Tree(source).size(), 6u);
}

TEST_F(ZipToolTest, ListsSlashSeparatedEntriesUnderTheRoot)
{
    const std::string archive = mTemp / "playlist.zip";
    zip::ZipFolder(MakeSource(), archive, "folder");
    const auto names = zip::ListEntries(archive);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* expected : {"folder/top.txt", "folder/sub/", "folder/sub/data.bin", "folder/sub/deeper/",
                                 "folder/sub/deeper/note.txt", "folder/empty/"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const auto& name : names)
    {
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        EXPECT_EQ(name.rfind("folder/", 0), 0u) << name;
    }
}

TEST_F(ZipToolTest, RootEntryOnlyWhenAsked)
{
    mTemp.WriteFile("flat/a.txt", "a");
    mTemp.WriteFile("flat/b.txt", "b");

    zip::ZipFolder(mTemp / "flat", mTemp / "plain.zip", "projects");
    // The folder has no sub-folder, so nothing makes the library add "projects/" by itself.
    EXPECT_EQ(zip::ListEntries(mTemp / "plain.zip"), (std::vector<std::string>{"projects/a.txt", "projects/b.txt"}));

    zip::ZipFolder(mTemp / "flat", mTemp / "ProjectsBackup.zip", "projects", true);
    EXPECT_EQ(zip::ListEntries(mTemp / "ProjectsBackup.zip"),
              (std::vector<std::string>{"projects/", "projects/a.txt", "projects/b.txt"}));

    zip::ZipFolder(mTemp / "flat", mTemp / "relative.zip");
    EXPECT_EQ(zip::ListEntries(mTemp / "relative.zip"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(ZipToolTest, UnsafeEntriesFailTheWholeArchiveBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* name;
        std::uint32_t mode;
    };
    // In turn: a climb at the start, an absolute path, a drive letter, a climb that passes the
    // root midway, a climb spelt with a backslash, and a harmless name whose mode alone makes it a
    // link.
    const Case cases[] = {{"../evil", RawZipWriter::kRegularFile},
                          {"/abs", RawZipWriter::kRegularFile},
                          {"C:x", RawZipWriter::kRegularFile},
                          {"a/../../b", RawZipWriter::kRegularFile},
                          {"..\\win", RawZipWriter::kRegularFile},
                          {"link", RawZipWriter::kSymbolicLink}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        RawZipWriter writer;
        // This entry would unpack without trouble: if names were checked one by one while writing,
        // it would be left on disk.
        writer.Add("harmless.txt", "first entry, would be written first");
        writer.Add(c.name, "/etc/passwd", c.mode);
        const std::string archive = temp / "hostile.zip";
        writer.WriteTo(archive);

        EXPECT_EQ(MessageOf([&] { zip::Unzip(archive, temp / "dest/inner"); }),
                  std::string("Unsafe entry name in archive: ") + c.name);
        const auto tree = Tree(temp.Path());
        ASSERT_EQ(tree.size(), 1u) << "nothing is written beside the archive";
        EXPECT_EQ(tree.begin()->first, "hostile.zip");
    }
}

TEST_F(ZipToolTest, SafeHandWrittenArchiveUnpacks)
{
    RawZipWriter writer;
    writer.Add("dir/", "", 040755);
    writer.Add("dir/file.txt", "content");
    writer.Add("dots..name", "x"); // ".." inside a name is not a parent reference
    writer.WriteTo(mTemp / "ok.zip");
    zip::Unzip(mTemp / "ok.zip", mTemp / "out");
    EXPECT_EQ(Tree(mTemp / "out"),
              (std::map<std::string, std::string>{{"dir", "<dir>"}, {"dir/file.txt", "content"}, {"dots..name", "x"}}));
}

TEST_F(ZipToolTest, DamagedArchivesFailWithTheLibraryText)
{
    zip::ZipFolder(MakeSource(), mTemp / "pack.zip");
    const std::string bytes = TempFolder::ReadFile(mTemp / "pack.zip");

    // The 70,000 barely compressible bytes make up nearly the whole file, so the cut falls inside
    // that entry.
    mTemp.WriteFile("half.zip", bytes.substr(0, bytes.size() / 2));
    const std::string half = MessageOf([&] { zip::Unzip(mTemp / "half.zip", mTemp / "out1"); });
    // The library notices this one itself; its own text comes through.
    EXPECT_NE(half, "no exception");
    EXPECT_FALSE(half.empty());
    EXPECT_EQ(half.rfind("Damaged or incomplete", 0), std::string::npos) << half;
    EXPECT_FALSE(fs::exists(mTemp / "out1"));

    // Cut exactly before the directory: every entry is whole, the archive is not.
    const auto firstDirectoryEntry = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(firstDirectoryEntry, std::string::npos);
    mTemp.WriteFile("cut.zip", bytes.substr(0, firstDirectoryEntry));
    EXPECT_EQ(MessageOf([&] { zip::Unzip(mTemp / "cut.zip", mTemp / "out2"); }),
              "Damaged or incomplete zip archive: " + (mTemp / "cut.zip"));
    EXPECT_EQ(MessageOf([&] { zip::ListEntries(mTemp / "cut.zip"); }), "Damaged or incomplete zip archive: " + (mTemp / "cut.zip"));

    mTemp.WriteFile("garbage.zip", "this is not a zip archive at all");
    EXPECT_EQ(MessageOf([&] { zip::ListEntries(mTemp / "garbage.zip"); }),
              "Damaged or incomplete zip archive: " + (mTemp / "garbage.zip"));
    EXPECT_NE(MessageOf([&] { zip::Unzip(mTemp / "missing.zip", mTemp / "out3"); }), "no exception");
    EXPECT_FALSE(fs::exists(mTemp / "out3"));
}

TEST_F(ZipToolTest, FailedZipLeavesTheExistingArchive)
{
    mTemp.WriteFile("old.zip", "previous archive");
    EXPECT_NE(MessageOf([&] { zip::ZipFolder(mTemp / "no-such-folder", mTemp / "old.zip"); }), "no exception");
    EXPECT_EQ(TempFolder::ReadFile(mTemp / "old.zip"), "previous archive");
    EXPECT_FALSE(fs::exists(mTemp / "old.zip.part"));

    mTemp.WriteFile("src/a.txt", "a");
    // Here the source exists but the temporary file has no folder to go into.
    EXPECT_NE(MessageOf([&] { zip::ZipFolder(mTemp / "src", mTemp / "missing-dir/x.zip"); }), "no exception");
}

TEST_F(ZipToolTest, ForEachEntryCapsEntriesAndBytes)
{
    mTemp.WriteFile("src/big.bin", std::string(1 << 20, '\0')); // deflates to almost nothing
    mTemp.WriteFile("src/small.txt", "small");
    fs::create_directories(mTemp / "src/dir");
    zip::ZipFolder(mTemp / "src", mTemp / "caps.zip");

    std::map<std::string, std::string> read;
    const auto visit = [&](const std::string& name, std::istream& content) {
        read[name] = std::string(std::istreambuf_iterator<char>(content), {});
    };
    // big.bin, dir/ and small.txt: the folder counts as a visited entry. The megabyte of zeros is
    // cut at 4,096 bytes, while small.txt ends by itself after 5.
    EXPECT_EQ(zip::ForEachEntry(mTemp / "caps.zip", 10, 4096, visit), 3u);
    EXPECT_EQ(read, (std::map<std::string, std::string>{
                        {"big.bin", std::string(4096, '\0')}, {"dir/", ""}, {"small.txt", "small"}}));

    // Cleared so that small.txt from the first pass cannot linger in the second result, where the
    // cap of two entries stops before it.
    read.clear();
    EXPECT_EQ(zip::ForEachEntry(mTemp / "caps.zip", 2, 3, visit), 2u);
    EXPECT_EQ(read, (std::map<std::string, std::string>{{"big.bin", std::string(3, '\0')}, {"dir/", ""}}));
}

TEST_F(ZipToolTest, UnzipRefusesArchivesBeyondItsLimitsBeforeWriting)
{
    // 30,000 still fits the format's 16-bit entry count, so the limit and not a wrapped count is
    // what gets tested.
    const auto many = [] {
        RawZipWriter writer;
        for (int i = 0; i < 30000; ++i)
            writer.Add("e" + std::to_string(i), "x");
        return writer;
    };
    const auto oneLarge = [] {
        RawZipWriter writer;
        writer.Add("first.txt", "written first if anything were");
        // One byte over 256 MiB: 268,435,456 + 1. The data is tiny, so the refusal can rest only
        // on the stated size.
        writer.AddStating("large.bin", "small really", (256u << 20) + 1, false);
        return writer;
    };
    // Each part stays under the 256 MiB cap for one entry, so only the sum can fail: 20 x
    // 262,144,000 = 5,242,880,000. That needs 64 bits; a 32-bit sum would wrap to 947,912,704 and
    // pass the 4 GiB limit.
    const auto largeInAll = [] {
        RawZipWriter writer;
        for (int i = 0; i < 20; ++i) // 20 x 250 MiB stated: 5,000 MiB
            writer.AddStating("part" + std::to_string(i), "tiny", 250u << 20, false);
        return writer;
    };
    struct Case
    {
        const char* what;
        RawZipWriter writer;
        std::string message; // after the archive's path, or the entry name
    };
    const std::string archive = mTemp / "hostile.zip";
    const Case cases[] = {
        {"30,000 entries", many(), "Too many entries in zip archive: " + archive + " (30000, at most 20000)"},
        {"an entry over its cap", oneLarge(), "Zip entry too large: large.bin (268435457 bytes, at most 268435456)"},
        {"5,000 MiB in all", largeInAll(),
         "Zip archive too large: " + archive + " (5242880000 bytes unpacked, at most 4294967296)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.writer.WriteTo(archive);
        EXPECT_EQ(MessageOf([&] { zip::Unzip(archive, mTemp / "dest/inner"); }), c.message);
        // The parent is checked, not just dest/inner, since creating the destination already
        // counts as writing.
        EXPECT_FALSE(fs::exists(mTemp / "dest")) << "nothing is written";
    }
}

TEST_F(ZipToolTest, UnzipStopsAnEntryThatYieldsMoreThanItStatesAndTakesBackWhatItWrote)
{
    RawZipWriter writer;
    // Ascending order unpacks a/ before b/, so this file is on disk when the bomb fails and has to
    // be removed again.
    writer.Add("a/first.txt", "unpacked before the bomb");
    writer.AddStating("b/bomb.bin", std::string(std::size_t{1} << 20, '\0'), 100, true); // 1 MiB stating 100 bytes
    const std::string archive = mTemp / "bomb.zip";
    writer.WriteTo(archive);
    ASSERT_LT(fs::file_size(archive), 8192u);

    zip::UnzipLimits limits;
    // The stated 100 bytes pass the check of the headers; only a count kept while unpacking can
    // notice that the entry runs past 65,536.
    limits.maxBytesPerEntry = 65536;
    mTemp.WriteFile("dest/kept.txt", "the folder existed before");
    EXPECT_EQ(MessageOf([&] { zip::Unzip(archive, mTemp / "dest", limits); }),
              "Zip entry too large: b/bomb.bin (more than 65536 bytes)");
    EXPECT_EQ(Tree(mTemp / "dest"), (std::map<std::string, std::string>{{"kept.txt", "the folder existed before"}}));

    // Now the entry fits its own cap (1 MiB under 2 MiB), which leaves the total to fail.
    limits.maxBytesPerEntry = 2u << 20;
    limits.maxTotalBytes = 65536;
    EXPECT_EQ(MessageOf([&] { zip::Unzip(archive, mTemp / "dest", limits); }),
              "Zip archive too large: " + archive + " (more than 65536 bytes unpacked)");
    EXPECT_EQ(Tree(mTemp / "dest").size(), 1u);

    // 1 MiB plus the 24 bytes of first.txt fits both limits. Stating too small a size is then no
    // error by itself, and the entry unpacks in full.
    limits.maxTotalBytes = 2u << 20;
    zip::Unzip(archive, mTemp / "dest", limits);
    EXPECT_EQ(fs::file_size(mTemp / "dest/b/bomb.bin"), 1u << 20);
}

TEST(ZipEntryName, SafeNamesStayInsideTheirFolder)
{
    for (const char* safe : {"a.txt", "dir/", "dir/sub/file", "..a", "a..", "dir/.../x", "./x", "a:b:c/.."})
    {
        // The last name opens like a drive ("a:") and ends in a ".." component; the rest of the
        // list holds dots that are no parent reference.
        const bool expected = std::string(safe) != "a:b:c/..";
        EXPECT_EQ(zip::IsSafeEntryName(safe), expected) << safe;
    }
    for (const char* unsafe : {"/abs", "\\abs", "C:x", "c:/x", "z:\\x", "..", "../x", "a/..", "a\\..\\..\\b", "a/../b"})
        EXPECT_FALSE(zip::IsSafeEntryName(unsafe)) << unsafe;
    // The explicit length keeps the NUL and the "b" behind it; the bare literal would give the
    // name "a".
    EXPECT_FALSE(zip::IsSafeEntryName(std::string("a\0b", 3)));
}
