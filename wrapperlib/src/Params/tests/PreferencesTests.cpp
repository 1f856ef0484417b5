// The preferences file: reading every kind of entry, the faults a file can
// hold, and writing it back whatever the locale or the folder's state.

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"
#include "wrapperlib/src/Params/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <locale>
#include <fstream>
#include <string>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Replaces only the decimal sign of the classic locale. The std::locale built from it takes
// ownership, since the facet keeps the default reference count of zero, so nobody else may delete
// it.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

// Gives each test its own folder with an empty tmp directory, a log capture and a Preferences
// object placed there. Members are destroyed in reverse order, so the folder outlives both the log
// capture and the preferences.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both categories are opened down to debug level, so that messages of lower levels also
        // reach mLog. The trailing space belongs to the category's name.
        for (const char* category : {"gui", "Preferences "})
            CLog::GetInstance().SetCategoryLevel(category, CLog::kDebug);
        // The closing slash matters: without it the last part of the path would count as a file
        // name and be dropped.
        mPreferences.SetFilePath(mFolder.Path() + "/");
        ::mkdir((mFolder / "tmp").c_str(), 0777);
    }

    // Has to match the path mPreferences derives from the folder, since the expected log messages
    // are built from it.
    std::string FilePath() const { return mFolder / "tmp/plugin.pref.xml"; }

    // Adds only the declaration and the root element around the body, which goes in unchecked, so
    // tests can pass broken XML. A test that needs another root writes the file itself.
    void WriteFile(const std::string& body) const
    {
        mFolder.WriteFile("tmp/plugin.pref.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n" + body + "</rootnode>\n");
    }

    Corvane::Test::TempFolder mFolder;
    Corvane::Test::CapturingLogSink mLog;
    Preferences mPreferences;
};

TEST(PreferencesPath, FollowsTheFolderOfTheGivenPath)
{
    // Everything up to the last slash or backslash is kept and the fixed tail is appended, so a
    // file name is dropped and a Windows path ends up with mixed separators. Without a separator
    // there is no folder, and the path stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/data/", "/home/u/data/tmp/plugin.pref.xml"},
        {"/home/u/data/file.txt", "/home/u/data/tmp/plugin.pref.xml"},
        {"C:\\Users\\u\\data\\", "C:\\Users\\u\\data/tmp/plugin.pref.xml"},
        {"", ""},
        {"no-folder", ""},
    };
    for (const auto& [given, expected] : cases)
    {
        Preferences preferences;
        preferences.SetFilePath(given);
        EXPECT_EQ(preferences.GetFilePath(), expected) << given;
    }
}

TEST_F(PreferencesTest, MissingFileLeavesEverythingEmpty)
{
    // Set beforehand so that the empty lists prove that Load clears old entries even when it finds
    // no file.
    mPreferences.SetFloat("Gain", 0.5f);
    EXPECT_FALSE(mPreferences.Load());
    EXPECT_TRUE(mLog.Contains(" xml pref file not found : " + FilePath()));
    EXPECT_TRUE(mPreferences.GetFloatPreferences().empty());
    EXPECT_TRUE(mPreferences.GetDataPreferences().empty());
    EXPECT_TRUE(mPreferences.GetGuiValues().empty());
    EXPECT_TRUE(mPreferences.GetGuiTexts().empty());
}

TEST_F(PreferencesTest, ReadsEveryKindOfEntry)
{
    // Repeated param names are kept as separate entries in file order. An entry with a data
    // attribute is read whatever its element is called, as foo shows, whereas an unknown element
    // with only a value is skipped.
    WriteFile("<param name=\"Gain\" value=\"0.25\"/>\n"
              "<param name=\"Gain\" value=\"0.5\"/>\n"
              "<gui name=\"Zoom\" value=\"1.5\"/>\n"
              "<guiStr name=\"Theme\" value=\"Dark\"/>\n"
              "<foo name=\"Blob\" data=\"AAE=\"/>\n"
              "<other name=\"Ignored\" value=\"1\"/>\n");
    ASSERT_TRUE(mPreferences.Load());

    using Floats = std::vector<Preferences::FloatPreference>;
    EXPECT_EQ(mPreferences.GetFloatPreferences(), (Floats{{"Gain", 0.25f}, {"Gain", 0.5f}}));
    mPreferences.SetFloat("Gain", 1.0f);
    EXPECT_EQ(mPreferences.GetFloatPreferences(), (Floats{{"Gain", 1.0f}, {"Gain", 0.5f}})) << "only the first";

    EXPECT_EQ(mPreferences.GetGuiValues(), (std::map<std::string, float>{{"Zoom", 1.5f}}));
    EXPECT_EQ(mPreferences.GetGuiTexts(), (std::map<std::string, std::string>{{"Theme", "Dark"}}));
    ASSERT_EQ(mPreferences.GetDataPreferences().size(), 1u);
    EXPECT_EQ(mPreferences.GetDataPreferences()[0],
              (Preferences::DataPreference{"Blob", std::vector<std::uint8_t>{0x00, 0x01}}));
}

TEST_F(PreferencesTest, BadBase64DropsTheEntryAndKeepsTheRest)
{
    // A single base64 character carries six bits, too few for one byte, so the data cannot be
    // decoded. Only that entry is lost and Load still succeeds.
    WriteFile("<foo name=\"foo\" data=\"A\"/>\n<param name=\"Gain\" value=\"0.5\"/>\n");
    EXPECT_TRUE(mPreferences.Load());
    EXPECT_TRUE(mPreferences.GetDataPreferences().empty());
    EXPECT_TRUE(mLog.Contains(" Error while reading preference (bad data for data pref foo)"));
    EXPECT_EQ(mPreferences.GetFloatPreferences().size(), 1u);
}

TEST_F(PreferencesTest, ADamagedNumberDropsItsEntryAndKeepsTheRest)
{
    // Covers text that is no number, a number with something after it, "nan", which common parsers
    // accept as a float, and an empty value. Each is dropped by itself, so Tune, placed last,
    // shows that reading goes on.
    WriteFile("<param name=\"Gain\" value=\"abc\"/>\n"
              "<param name=\"Pan\" value=\"0.5x\"/>\n"
              "<gui name=\"Zoom\" value=\"nan\"/>\n"
              "<gui name=\"Width\" value=\"\"/>\n"
              "<param name=\"Tune\" value=\"0.75\"/>\n");
    EXPECT_TRUE(mPreferences.Load());
    using Floats = std::vector<Preferences::FloatPreference>;
    EXPECT_EQ(mPreferences.GetFloatPreferences(), (Floats{{"Tune", 0.75f}}));
    EXPECT_TRUE(mPreferences.GetGuiValues().empty());
    EXPECT_TRUE(mLog.Contains(" Error while reading preference (bad value for pref Gain: \"abc\")"));
    EXPECT_TRUE(mLog.Contains(" Error while reading preference (bad value for pref Zoom: \"nan\")"));
}

TEST_F(PreferencesTest, FaultsInTheFileFailTheLoad)
{
    struct Case
    {
        const char* body;
        const char* message;
        // Entries read before the fault remain: in the first case A is stored before Gain fails.
        // An unclosed element breaks the parse of the whole document, so there even the valid A is
        // not kept.
        std::size_t floatsKept;
    };
    const Case cases[] = {
        {"<param name=\"A\" value=\"0.5\"/>\n<param name=\"Gain\"/>\n",
         "Attribute (value) required not defined", 1},
        {"<param value=\"0.5\"/>\n", "Attribute (name) required not defined", 0},
        {"<param name=\"A\" value=\"0.5\">\n", "[XML] Error on parse preferences file ", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        // Without this, a message from an earlier case could satisfy the checks of the next one.
        mLog.Clear();
        WriteFile(c.body);
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse preferences file " + FilePath()));
        EXPECT_TRUE(mLog.Contains(c.message));
        EXPECT_EQ(mPreferences.GetFloatPreferences().size(), c.floatsKept) << "what was read stays";
    }

    mLog.Clear();
    // This document is well formed, but its root is not rootnode, so Load fails with a message of
    // its own.
    mFolder.WriteFile("tmp/plugin.pref.xml", "<?xml version=\"1.0\"?>\n<other/>\n");
    EXPECT_FALSE(mPreferences.Load());
    EXPECT_TRUE(mLog.Contains(" Error on opening preferences XML file : " + FilePath()));
}

TEST_F(PreferencesTest, FilesTooDeepOrTooLargeAreIgnoredWithTheErrorLog)
{
    std::string deep;
    // The elements are never closed either, yet the expected message is about depth, so the depth
    // limit has to stop the parse before the missing end tags are noticed.
    for (int i = 0; i < 100000; ++i)
        deep += "<gui>";
    // 4 << 20 is 4,194,304 spaces, which are harmless in XML. Only the size is wrong with this
    // document, and its valid entry must not be read.
    const std::string large = "<param name=\"A\" value=\"0.5\"/>\n" + std::string(std::size_t{4} << 20, ' ');
    const std::pair<std::string, std::string> cases[] = {
        {deep, "XML document too deeply nested: "},
        {large, "XML document too large: "},
    };
    for (const auto& [body, message] : cases)
    {
        SCOPED_TRACE(message);
        mLog.Clear();
        // Gives Load something to clear in each round, so the empty list at the end means more
        // than that nothing was added.
        mPreferences.SetFloat("Kept", 0.5f);
        WriteFile(body);
        EXPECT_FALSE(mPreferences.Load());
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse preferences file " + FilePath() + " " + message + FilePath()));
        EXPECT_TRUE(mPreferences.GetFloatPreferences().empty());
    }
}

TEST_F(PreferencesTest, SavesAnEmptyRoot)
{
    // Nothing was set or loaded, so this pins the smallest file: a self-closed root followed by a
    // blank line.
    ASSERT_TRUE(mPreferences.Save());
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(FilePath()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode/>\n\n");
}

TEST_F(PreferencesTest, SaveWritesEveryEntryInOrderAndReadsBack)
{
    // A comma-decimal global locale must not change the file.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));

    // Zoom stands before Alpha here but is written after it, because the gui values are held in a
    // map sorted by name. The ampersand has to be unescaped on reading and escaped again on
    // writing.
    WriteFile("<guiStr name=\"Theme\" value=\"Dark &amp; Light\"/>\n<gui name=\"Zoom\" value=\"2\"/>\n"
              "<gui name=\"Alpha\" value=\"1\"/>\n");
    ASSERT_TRUE(mPreferences.Load());
    // The length is passed because the data starts with a zero byte, where a C string would end.
    mPreferences.SetData("Blob", "\x00\x01\xff", 3);
    mPreferences.SetFloat("Gain", 0.5f);
    mPreferences.SetFloat("Pan", 0.125f);
    ASSERT_TRUE(mPreferences.Save());
    std::locale::global(previous);

    const std::string text = Corvane::Test::TempFolder::ReadFile(FilePath());
    // Entries are grouped by kind, not by the order of the calls: floats, gui values, gui texts,
    // then data, so Blob comes last although it was set first. Numbers have six decimals and a
    // point.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<rootnode>\n"
                    "\t<param name=\"Gain\" value=\"0.500000\"/>\n"
                    "\t<param name=\"Pan\" value=\"0.125000\"/>\n"
                    "\t<gui name=\"Alpha\" value=\"1.000000\"/>\n"
                    "\t<gui name=\"Zoom\" value=\"2.000000\"/>\n"
                    "\t<guiStr name=\"Theme\" value=\"Dark &amp; Light\"/>\n"
                    "\t<param name=\"Blob\" data=\"AAH/\"/>\n"
                    "</rootnode>\n\n");

    // A fresh object can only know what the file holds. The numbers used are exact both in binary
    // and with six decimals, so comparing for equality is valid.
    Preferences copy;
    copy.SetFilePath(mFolder.Path() + "/");
    ASSERT_TRUE(copy.Load());
    EXPECT_EQ(copy.GetFloatPreferences(), mPreferences.GetFloatPreferences());
    EXPECT_EQ(copy.GetDataPreferences(), mPreferences.GetDataPreferences());
    EXPECT_EQ(copy.GetGuiValues(), mPreferences.GetGuiValues());
    EXPECT_EQ(copy.GetGuiTexts(), mPreferences.GetGuiTexts());
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFile)
{
    WriteFile("<param name=\"Gain\" value=\"0.25\"/>\n");
    const std::string before = Corvane::Test::TempFolder::ReadFile(FilePath());
    // The value in memory now differs from the file, so a save that got through would change the
    // text compared below.
    mPreferences.SetFloat("Gain", 0.75f);
    ::chmod((mFolder / "tmp").c_str(), 0555);
    {
        // Root is not held back by permission bits, so the save must run without those rights. The
        // block ends before the folder is made writable again.
        const Corvane::Test::UnprivilegedScope unprivileged;
        EXPECT_FALSE(mPreferences.Save());
    }
    ::chmod((mFolder / "tmp").c_str(), 0777);
    EXPECT_TRUE(mLog.Contains(" Failed to save preferences on file " + FilePath()));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(FilePath()), before);

    // No path was ever set, so the file path is empty and Save has to report failure.
    Preferences unplaced;
    EXPECT_FALSE(unplaced.Save()) << "no folder, no file";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
