/*
 * Checks the rules for naming items, the message for each error code, and the keys that identify
 * paths. ValidateItemName yields a number, 0 for an acceptable name, and GetItemNameErrorMessage
 * turns such a number into text for the kind of item it is given. The path test works on real
 * files and a symbolic link in a temporary folder.
 */
#include "jucecorvanelib/src/Preset/ItemNames.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

TEST(ItemNames, NamesAreCheckedInOrder)
{
    struct Case
    {
        std::string name;
        int code;
    };
    // The first rule that fails decides the code: ".a " breaks both the dot and the space rule and
    // reports 2, the space. Reserved names match in any case but only as the whole name, so
    // "CON.txt" passes. The length limit is 255.
    const std::vector<Case> cases = {
        {"", 1},          {"con", 4},      {"Nul", 4},      {"COM9", 4},        {"lpt1", 4},
        {"COM0", 0},      {"LPT10", 0},    {"CON.txt", 0},  {"My Bank (2)", 0}, {".a ", 2},
        {" a", 2},        {".", 3},        {"a.", 3},       {"a/b", 6},         {"a\\b", 6},
        {"x\ty", 6},      {"x\x7Fy", 6},   {std::string(255, 'n'), 0},         {std::string(256, 'n'), 6},
        {"Ünïcødé", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateItemName(c.name), c.code) << c.name;
}

TEST(ItemNames, MessagesNameTheKindOfItem)
{
    // Code 5 has a text although no name above yields it. An unknown code such as -1 falls back to
    // the text of 6.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, ""},
        {1, "Playlist name cannot be empty."},
        {2, "Playlist name cannot start or end with a space."},
        {3, "Playlist name cannot start or end with a dot."},
        {4, "Playlist name cannot be used because it's reserved by the system."},
        {5, "Playlist already exists."},
        {6, "This Playlist name is not allowed."},
        {-1, "This Playlist name is not allowed."},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(GetItemNameErrorMessage("Playlist", code), message) << code;
}

TEST(ItemNames, PathKeysAreCanonicalWithTheirOwnCase)
{
    TempFolder folder;
    const std::string root = std::filesystem::canonical(folder.Path()).generic_string();
    const std::string target = folder.WriteFile("Data/A", "x");
    std::filesystem::create_symlink(target, folder / "link");
    std::filesystem::create_directories(folder / "a");

    struct Case
    {
        std::string path;
        bool canonical;
        std::string key;
    };
    // With the flag set, links are resolved; a missing path is kept as given. Without it, "." and
    // ".." are still folded. A lone "c:" keeps its small letter, while "c:/x" gets a capital
    // drive.
    const std::vector<Case> cases = {
        {folder / "link", true, root + "/Data/A"},
        {folder / "missing", true, folder / "missing"},
        {folder / "a/./b/../c", false, root + "/a/c"},
        {folder / "Data/../Data/A", true, root + "/Data/A"},
        {"c:/x", true, "C:/x"},
        {"c:\\x", false, "C:\\x"},
        {"c:", true, "c:"},
        {"/Data/A", false, "/Data/A"},
        {"/data/a", false, "/data/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCanonicalPathKey(c.path, c.canonical), c.key) << c.path << (c.canonical ? " canonical" : "");
}
