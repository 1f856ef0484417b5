/*
 * Runs FindSamplesFolder on folder trees built in a temporary directory, one per table row, and
 * checks the folder it returns and the single line it logs. The bundle's folder is expected just
 * where it has samples and the factory folder is empty or absent. In the other rows the factory
 * path comes back, even when that folder does not exist.
 */
#include "jucecorvanelib/src/Samples/SamplesFolder.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace
{

TEST(SamplesFolder, TheBundlesFolderStandsInForAMissingOrEmptyFactoryFolder)
{
    struct Case
    {
        const char* what;
        bool factoryFolder;  // the maker's folder exists (empty unless filled)
        bool factoryFilled;
        bool bundled;        // the bundle holds data/sample/<name>
        bool expectBundled;
        const char* logged;
    };
    // The last two rows return the same factory path; only the log line tells an existing empty
    // folder from none at all.
    const Case cases[] = {
        {"factory folder with samples", true, true, true, false, "[CONF] Samples located on "},
        {"empty factory folder", true, false, true, true, "[CONF] Samples located on "},
        {"no factory folder", false, false, true, true, "[CONF] Samples located on "},
        {"empty factory folder, nothing bundled", true, false, false, false, "[CONF] Samples located on "},
        {"neither", false, false, false, false, "[CONF] No samples folder defined."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new root for each row, so folders made for one case cannot satisfy the next.
        Corvane::Test::TempFolder root;
        const std::string maker = root / "shared/Corvane/";
        const std::string factory = maker + "Samples/Keys 2";
        const std::string bundle = root / "Plug.vst3";
        // Only the folder of the plug-in binary is made; Plug.so is passed below as a path and
        // never created.
        std::filesystem::create_directories(bundle + "/Contents/x86_64-linux");
        if (c.factoryFolder)
            std::filesystem::create_directories(factory);
        if (c.factoryFilled)
            root.WriteFile("shared/Corvane/Samples/Keys 2/a.wav", "RIFF");
        if (c.bundled)
            root.WriteFile("Plug.vst3/data/sample/Keys 2/a.wav", "RIFF");

        // Made anew for each row, so the count of one message below covers this row's call alone.
        Corvane::Test::CapturingLogSink log;
        CLog::GetInstance().SetCategoryLevel("description", CLog::kInfo);
        const std::string found = FindSamplesFolder("Keys 2", maker, bundle + "/Contents/x86_64-linux/Plug.so");
        EXPECT_EQ(found, c.expectBundled ? bundle + "/data/sample/Keys 2" : factory);
        const std::vector<std::string> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test; the text after the prefix is not checked.
        EXPECT_EQ(messages[0].rfind(c.logged, 0), 0u) << messages[0];
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
