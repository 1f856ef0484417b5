/*
 * Loads real test libraries through DynamicLibrary and checks both what the object reports and
 * what is mapped in the process. For the second part IsMapped asks the system loader directly, so
 * a wrong report by the object cannot hide a library that was left behind. Mappings belong to the
 * whole process: a library still loaded after one test would upset the checks of a later one.
 */
#include "basictools/dylib/DynamicLibrary.h"
#include "basictools/resources/ModulePaths.h"
#include "basictools/resources/Resources.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

using Corvane::DynamicLibrary;

namespace
{
bool IsMapped(const std::string& path)
{
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the process.
    // That handle counts as one more reference, so without the dlclose below the check itself
    // would keep the library mapped.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

using ValueFunction = int (*)();
using TextFunction = const char* (*)();
} // namespace

TEST(DynamicLibrary, LoadsByAbsolutePathAndFindsExports)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TEST_LIBRARY_A)) << library.GetLastError();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(library.GetLastError(), "");
    EXPECT_EQ(library.GetPath(), TEST_LIBRARY_A);
    // The pointer leads into the library's code and may be called only while `library` keeps it
    // loaded.
    const auto value = library.GetFunction<ValueFunction>("CorvaneTestLibraryValue");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 17);
    EXPECT_EQ(library.GetSymbol("NoSuchExport"), nullptr);
}

TEST(DynamicLibrary, MissingFileFailsWithTheLoaderMessage)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("/nonexistent/libnothing.so"));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_NE(library.GetLastError().find("libnothing.so"), std::string::npos) << library.GetLastError();
    EXPECT_EQ(library.GetSymbol("CorvaneTestLibraryValue"), nullptr);
}

TEST(DynamicLibrary, RefusesARelativePathWithoutCallingTheLoader)
{
    const std::filesystem::path absolute(TEST_LIBRARY_A);
    const std::filesystem::path previous = std::filesystem::current_path();
    // From the library's own folder the system loader would find "./lib…".
    std::filesystem::current_path(absolute.parent_path());
    DynamicLibrary library;
    // The three inputs are a path starting with a dot, a bare file name and an empty string. All
    // must be refused with the same text, and IsMapped confirms that nothing was loaded on the
    // way.
    for (const std::string& path : {"./" + absolute.filename().string(), absolute.filename().string(), std::string()})
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(library.Load(path));
        EXPECT_EQ(library.GetLastError(), "path is not absolute");
        EXPECT_FALSE(IsMapped(TEST_LIBRARY_A));
    }
    // The current folder is shared by the whole process, so it is put back for later tests. The
    // loop uses EXPECT, which does not return on a failure, so a failed check still reaches this
    // line.
    std::filesystem::current_path(previous);
}

TEST(DynamicLibrary, LoadingAnotherLibraryFreesTheFirst)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TEST_LIBRARY_A));
    EXPECT_TRUE(IsMapped(TEST_LIBRARY_A));
    ASSERT_TRUE(library.Load(TEST_LIBRARY_B));
    EXPECT_FALSE(IsMapped(TEST_LIBRARY_A));
    EXPECT_TRUE(IsMapped(TEST_LIBRARY_B));
    // Both libraries export this name; A answers 17 and B answers 23, so the value tells which one
    // was reached.
    EXPECT_EQ(library.GetFunction<ValueFunction>("CorvaneTestLibraryValue")(), 23);
}

TEST(DynamicLibrary, UnloadClearsTheHandleAndTheError)
{
    DynamicLibrary library;
    // The refused load leaves an error text, which gives Unload something to clear.
    EXPECT_FALSE(library.Load("relative.so"));
    library.Unload();
    EXPECT_EQ(library.GetLastError(), "");

    ASSERT_TRUE(library.Load(TEST_LIBRARY_A));
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetHandle(), nullptr);
    EXPECT_FALSE(IsMapped(TEST_LIBRARY_A));
}

TEST(DynamicLibrary, DestructorUnloads)
{
    {
        DynamicLibrary library;
        ASSERT_TRUE(library.Load(TEST_LIBRARY_B));
    }
    EXPECT_FALSE(IsMapped(TEST_LIBRARY_B));
}

TEST(ModulePaths, BinaryPathIsTheModuleHoldingTheCaller)
{
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(TEST_LIBRARY_A));
    // This function's code sits in the library, so it must report the library's path although the
    // test program calls it. The direct calls further down are made from the program and expect
    // the program's path.
    const auto binaryPath = library.GetFunction<TextFunction>("CorvaneTestLibraryBinaryPath");
    ASSERT_NE(binaryPath, nullptr);
    // The file name has capitals: its case must survive.
    EXPECT_EQ(binaryPath(), std::filesystem::canonical(TEST_LIBRARY_A).string());
    EXPECT_NE(std::string(binaryPath()).find("libCorvaneTestLibA.so"), std::string::npos);

    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(Corvane::GetCurrentBinaryPath(), program);
    EXPECT_EQ(Corvane::GetHostFullPath(), program);
}

// The product loads SQLite by base name from the system's library folder when
// no "Shared" folder carries its own copy.
TEST(DynamicLibrary, LoadsTheSystemSqliteFoundByBaseName)
{
    Corvane::Resources resources("/nonexistent/a/b/libProduct.so", std::string());
    const std::string path = resources.GetDyLibFullPath("sqlite3");
    // rfind with position 0 tests for a prefix, so a version suffix after ".so" is accepted.
    EXPECT_EQ(path.rfind(TEST_SYSTEM_LIBRARY_DIR "/libsqlite3.so", 0), 0u) << path;
    DynamicLibrary library;
    ASSERT_TRUE(library.Load(path)) << library.GetLastError();
    const auto version = library.GetFunction<ValueFunction>("sqlite3_libversion_number");
    ASSERT_NE(version, nullptr);
    // SQLite packs its version into one number, major * 1000000 + minor * 1000 + patch, so this
    // accepts 3.0.0 and later.
    EXPECT_GE(version(), 3000000);
}
