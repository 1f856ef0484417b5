// The folder index of the samples manager and its path helpers.

#include "wrapperlib/src/actions/FilePathIndexer.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/actions/SamplesManager.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;

TEST(FilePathIndexer, OneFolderHasOneEntryAndSixteenFillTheIndex)
{
    FilePathIndexer indexer;
    // The start value 99 shows whether a call writes the index: a known folder gives its entry and
    // a refusal gives -1.
    std::int32_t index = 99;
    ASSERT_TRUE(indexer.AddPath("/samples/factory/", index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(indexer.AddPath("/samples/./factory", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(indexer.GetCount(), 1);
    EXPECT_EQ(indexer.GetPath(0), "/samples/factory");

    index = 99;
    EXPECT_FALSE(indexer.AddPath("/" + std::string(258, 'x'), index)); // 259 characters
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(indexer.AddPath("./", index)); // nothing to register
    EXPECT_EQ(index, -1);

    for (int i = 1; i < 16; ++i)
    {
        ASSERT_TRUE(indexer.AddPath("/samples/" + std::to_string(i), index));
        EXPECT_EQ(index, i);
    }
    index = 99;
    EXPECT_FALSE(indexer.AddPath("/samples/16", index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(indexer.AddPath("/samples/factory", index)); // a full index refuses even a known folder

    // A freed entry is the first free one again.
    indexer.ClearPath(3);
    EXPECT_EQ(indexer.GetCount(), 15);
    ASSERT_TRUE(indexer.AddPath("/samples/new", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(indexer.GetCount(), 16);
}

TEST(SamplePaths, LexicalNormalisation)
{
    // Unlike the standard lexically_normal, a trailing slash is dropped. In "a/../.." the first
    // ".." cancels "a" and the second has nothing left to cancel, so it stays; directly behind a
    // root it is dropped, as in "/../x".
    const std::pair<const char*, const char*> cases[] = {
        {"a/./b/../c", "a/c"}, {"../x", "../x"}, {".", "."},       {"", ""},
        {"a/b/", "a/b"},       {"a/../..", ".."}, {"/a/../b", "/b"}, {"/../x", "/x"},
    };
    for (const auto& [path, normal] : cases)
        EXPECT_EQ(ToGenericUtf8(LexicallyNormal(path)), normal) << path;
}

TEST(SamplePaths, WeaklyCanonicalKeepsTheMissingTailBehindTheCanonicalHead)
{
    Corvane::Test::TempFolder folder;
    fs::create_directories(folder / "real/sub");
    fs::create_directory_symlink(folder / "real", folder / "link");
    const std::string real = fs::canonical(folder / "real").string();
    EXPECT_EQ(ToGenericUtf8(WeaklyCanonical(folder / "link/sub/missing/./deeper")), real + "/sub/missing/deeper");
    // "gone" does not exist, so the ".." after it is worked out on the text alone and cancels it.
    EXPECT_EQ(ToGenericUtf8(WeaklyCanonical(folder / "link/gone/../other")), real + "/other");
    EXPECT_EQ(ToGenericUtf8(WeaklyCanonical("")), "");

    // The canonical form's error comes through: here the current folder is gone.
    const int saved = ::open(".", O_RDONLY | O_DIRECTORY);
    // The working directory belongs to the whole process, so it is held open as a descriptor and
    // restored at the end; a failure to open it must stop the test before the change.
    ASSERT_GE(saved, 0);
    fs::create_directory(folder / "gone");
    ASSERT_EQ(::chdir((folder / "gone").c_str()), 0);
    fs::remove(folder / "gone");
    // A relative path needs the working directory as its start, and that was removed while the
    // process stood in it. EXPECT and not ASSERT, so that the way back below still runs.
    EXPECT_THROW(WeaklyCanonical("relative/file.wav"), fs::filesystem_error);
    EXPECT_EQ(::fchdir(saved), 0);
    ::close(saved);
}

TEST(SamplePaths, ErrorTextsAndNumberedNames)
{
    EXPECT_EQ(GetSamplePathErrorText(0), "Success");
    EXPECT_EQ(GetSamplePathErrorText(10), "Path to sample file is too long");
    // A code without a text gives an empty string and no exception.
    EXPECT_EQ(GetSamplePathErrorText(11), "");
    EXPECT_EQ(SamplesManager::MakeNumberedPath("User/kick.wav", 2), "User/kick_2.wav");
    EXPECT_EQ(SamplesManager::MakeNumberedPath("User/kick", 3), "User/kick_3");
    const std::vector<std::string> ignored = {".txt", ".wav"};
    // The comparison is exact, so the caller has to pass the extension in the case used in the
    // list.
    EXPECT_EQ(SamplesManager::FindIgnoredExtension(ignored, ".wav"), ignored.begin() + 1);
    EXPECT_EQ(SamplesManager::FindIgnoredExtension(ignored, ".WAV"), ignored.end());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
