// The sample description of an instrument read from SamplesParameters.xml,
// and the file search in a folder tree.
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Samples/SampleHelper.h"

#include "basictools/exception/CException.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
// TypesWithoutSamples asserts that this type is not in UsesSamples; the missing-file test needs no
// more than a valid type.
constexpr int kProduct = 2;

// Takes the name from the instrument table, so the value attributes written into the test XML
// match the table whatever it holds.
std::string NameOf(int type)
{
    return GetInstrumentTypeEntry(static_cast<std::uint32_t>(type)).baseName;
}

// GoogleTest builds a new fixture object for each test, so files and log messages of one test are
// not seen by the next.
class SampleHelperTest : public ::testing::Test
{
protected:
    // The relative name is the same on each call and the full path comes back, ready to be passed
    // to GetSampleHelper.
    std::string Write(const std::string& body)
    {
        return mFolder.WriteFile("samples/SamplesParameters.xml", "<?xml version=\"1.0\"?>\n" + body);
    }

    Corvane::Test::TempFolder mFolder;
    Corvane::Test::CapturingLogSink mLog;
};
} // namespace

TEST_F(SampleHelperTest, TheFirstNodeOfTheTypeWithSamplesIsRead)
{
    const int sampler = 15; // plays samples
    // Four nodes, one reason each: the first has the right type but no samples and must be passed
    // over, export-all included; the second is the one read; the third has the type again but
    // comes too late; the fourth has no value attribute and is there for type 105 below.
    const std::string path = Write("<rootnode>"
                                   "<samplesmanager value=\"" + NameOf(sampler) + "\" export-all=\"1\"/>"
                                   "<samplesmanager value=\"" + NameOf(sampler) + "\">"
                                   "  <sample param=\"Osc1 Sample\" preview=\"1\" export-subfolder=\"Waves\"/>"
                                   "  <other param=\"ignored\"/>"
                                   "  <sample param=\"Osc2 Sample\"/>"
                                   "</samplesmanager>"
                                   "<samplesmanager value=\"" + NameOf(sampler) + "\"><sample param=\"Late\"/></samplesmanager>"
                                   "<samplesmanager export-all=\"1\"><sample param=\"Unnamed\"/></samplesmanager>"
                                   "</rootnode>");
    SampleHelper helper;
    // Were the list appended to instead of replaced, the size below would be 3.
    helper.samples.push_back({"stale", 1});
    ASSERT_TRUE(GetSampleHelper(sampler, helper, path));
    ASSERT_EQ(helper.samples.size(), 2u);
    EXPECT_EQ(helper.samples[0].param, "Osc1 Sample");
    EXPECT_EQ(helper.samples[0].preview, 1);
    EXPECT_EQ(helper.samples[1].param, "Osc2 Sample");
    EXPECT_EQ(helper.samples[1].preview, 0) << "absent preview reads 0";
    // Runs parallel to samples: a sample without export-subfolder still adds an empty entry, so
    // the same index fits both lists.
    EXPECT_EQ(helper.exportSubfolders, (std::vector<std::string>{"Waves", ""}));
    EXPECT_FALSE(helper.exportAll) << "the second node's, absent";
    EXPECT_EQ(helper.samplesFolder, GetInstrumentTypeEntry(static_cast<std::uint32_t>(sampler)).sampleBankFolder);

    // The helper is reused with two samples in it, so finding "Unnamed" at the front also shows
    // that a second call starts afresh.
    ASSERT_TRUE(GetSampleHelper(105, helper, path)) << "a type without table name matches value=\"\" only";
    EXPECT_EQ(helper.samples.front().param, "Unnamed");
    EXPECT_EQ(helper.samplesFolder, "");
}

TEST_F(SampleHelperTest, TypesWithoutSamples)
{
    const int sampler = 15; // plays samples
    ASSERT_EQ(UsesSamples().count(kProduct), 0u);
    // The unnamed node does have samples, so neither call below may fall back on it when its own
    // type yields nothing.
    const std::string path = Write("<rootnode><samplesmanager value=\"" + NameOf(kProduct) +
                                   "\"/><samplesmanager value=\"\"><sample param=\"Unnamed\"/></samplesmanager></rootnode>");
    SampleHelper helper;
    EXPECT_FALSE(GetSampleHelper(kProduct, helper, path)) << "a node without samples";
    EXPECT_TRUE(helper.samples.empty());
    // Has to be checked before the sampler call, which logs this very message into the same sink.
    EXPECT_FALSE(mLog.Contains("has samples but no samplesmanager node"));

    // No node names the sampler here. For a type in UsesSamples that is worth a log line, besides
    // the false result.
    EXPECT_FALSE(GetSampleHelper(sampler, helper, path));
    EXPECT_TRUE(mLog.Contains("The instrument " + NameOf(sampler) +
                              " has samples but no samplesmanager node defined in SamplesParameters.xml"));
}

TEST_F(SampleHelperTest, MissingAndBrokenFiles)
{
    SampleHelper helper;
    helper.exportAll = true;
    // An absent file is an ordinary false with a log line, whereas a file without a usable
    // rootnode throws, as the loop below shows.
    EXPECT_FALSE(GetSampleHelper(kProduct, helper, mFolder / "absent.xml"));
    EXPECT_FALSE(helper.exportAll) << "reset first";
    EXPECT_TRUE(mLog.Contains("SamplesParameters.xml file not existing."));

    // One body has a different root, the other a tag that is never closed; both must end in the
    // same message, which starts with the file's path.
    for (const char* body : {"<other/>", "<rootnode><unclosed></rootnode>"})
    {
        const std::string path = Write(body);
        try
        {
            GetSampleHelper(kProduct, helper, path);
            ADD_FAILURE() << body;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(e.Message(), path + ": Node (rootnode) required not defined ") << body;
        }
    }
}

// kick.wav lies two levels down, so the search has to descend to find it.
TEST_F(SampleHelperTest, FindFileInTreeStopsAtTheFirstMatch)
{
    namespace fs = std::filesystem;
    mFolder.WriteFile("a/b/kick.wav", "x");
    mFolder.WriteFile("c/snare.wav", "x");
    // A default-constructed iterator is the end iterator, and it is also what the search returns
    // when nothing matches.
    const fs::recursive_directory_iterator end;
    const auto found = FindFileInTree(fs::recursive_directory_iterator(mFolder.Path()), end, "kick.wav");
    ASSERT_NE(found, end);
    EXPECT_EQ(found->path().generic_string(), mFolder / "a/b/kick.wav");
    // Needs a new iterator: a directory iterator is single-pass, and the first search has already
    // advanced its own.
    EXPECT_EQ(FindFileInTree(fs::recursive_directory_iterator(mFolder.Path()), end, "hat.wav"), end);
}
