// Finding and reading the default preset.

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/VST3/DefaultPresetFinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Corvane::WrapperLib::Test
{
namespace
{
constexpr const char* kProduct = "Trellion 3";
constexpr const char* kFeatured = "presets.featured.xml";

/** A presets root with user data in a temporary folder. */
class DefaultPresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The variable is redirected so that user data paths are formed below the temporary folder
        // instead of in the real home folder of whoever runs the tests.
        const char* old = std::getenv("XDG_DATA_HOME");
        // An empty optional records that the variable was unset, which differs from being set to
        // an empty text. The value is copied because the setenv call below may invalidate the
        // pointer from getenv.
        mOldDataHome = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_DATA_HOME", (mFolder.Path() + "/data").c_str(), 1);
        mRoot = mFolder.Path() + "/root";
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the earlier state, set or unset, is put
        // back for the tests that follow.
        if (mOldDataHome)
            ::setenv("XDG_DATA_HOME", mOldDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    void Featured(const std::string& items)
    {
        // The list goes to root/Trellion 3/presets.featured.xml in the temporary folder, which is
        // where Find looks, given mRoot, the product and the file name.
        mFolder.WriteFile(std::string("root/") + kProduct + "/" + kFeatured, "<presets>" + items + "</presets>");
    }
    std::string Find(const std::string& bank) { return FindDefaultPresetPath(kProduct, mRoot, kFeatured, bank); }

    Corvane::Test::TempFolder mFolder;
    std::optional<std::string> mOldDataHome;
    std::string mRoot;
};

TEST_F(DefaultPresetTest, FeaturedItemsMatchProductAndBank)
{
    EXPECT_EQ(Find(""), "") << "no featured file";
    Featured(R"(<item path="Trellion 3"/><item path="Other/Pads/A"/>)"
             R"(<item path="Trellion 3/Pads/Warm"/><item path="Trellion 3/Keys/Bright"/>)");
    // With no bank asked for, the first item of the product wins. The bare product path and the
    // item of another product are passed over, and Pads/Warm stands before Keys/Bright.
    EXPECT_EQ(Find(""), "Trellion 3/Pads/Warm") << "a path of one component never matches";
    EXPECT_EQ(Find("Keys"), "Trellion 3/Keys/Bright");
    EXPECT_EQ(FindDefaultPresetPath("", mRoot, kFeatured, ""), "");
    // No root (no presets folder) is no place below the working folder or "/".
    EXPECT_EQ(FindDefaultPresetPath(kProduct, "", kFeatured, ""), "");
    EXPECT_EQ(FindDefaultPresetPath(kProduct, "root", kFeatured, ""), "");
}

TEST_F(DefaultPresetTest, FactoryFolderIsTheLastResortAndTheUserDefaultWins)
{
    // The one featured item lies in bank Leads, so a search for Pads gets past the list and on to
    // the later places.
    Featured(R"(<item path="Trellion 3/Leads/X"/>)");
    EXPECT_EQ(Find("Pads"), "") << "no factory bank folder";

    const std::string userDefault = JuceCorvaneLib::GetDefaultPresetPath("");
    // The substr below cuts the temporary folder off the front of the path, which is valid only if
    // the path starts with it. The added 1 drops the slash, as WriteFile takes a relative path.
    ASSERT_EQ(userDefault.rfind(mFolder.Path(), 0), 0u);
    mFolder.WriteFile(userDefault.substr(mFolder.Path().size() + 1), "x");
    // The content "x" is no preset, yet the path is returned: finding does not check that the file
    // can be loaded. The user default comes back as a full path.
    EXPECT_EQ(Find("Pads"), userDefault);
}

TEST_F(DefaultPresetTest, FactoryBankSkipsHiddenFiles)
{
    Featured(R"(<item path="Trellion 3/Leads/X"/>)");
    // Below the root given, where the featured list lies too.
    const std::string bank = mRoot + "/" + kProduct + "/Factory/Pads/";
    ASSERT_EQ(bank.rfind(mFolder.Path(), 0), 0u);
    mFolder.WriteFile(bank.substr(mFolder.Path().size() + 1) + ".hidden", "x");
    // The folder exists now but holds just a dot file, which counts as no preset at all.
    EXPECT_EQ(Find("Pads"), "");
    mFolder.WriteFile(bank.substr(mFolder.Path().size() + 1) + "Visible", "x");
    // A factory preset is returned relative to the root, starting with the product, in the form
    // LoadDefaultPresetFile accepts together with that root.
    EXPECT_EQ(Find("Pads"), std::string(kProduct) + "/Factory/Pads/Visible");
}

TEST_F(DefaultPresetTest, LoadingReadsRelativePathsBelowTheRoot)
{
    Corvane::Test::CapturingLogSink log;
    JuceCorvaneLib::PresetData record;
    EXPECT_FALSE(LoadDefaultPresetFile("", mRoot, record));
    EXPECT_TRUE(log.Contains("Load default preset failed - init preset path empty"));
    EXPECT_FALSE(LoadDefaultPresetFile("Trellion 3/Pads/None", mRoot, record));
    EXPECT_TRUE(log.Contains("Load preset failed [File not found] "));

    JuceCorvaneLib::PresetData written;
    written.id.name = "Warm";
    written.id.pack = "Pads";
    mFolder.WriteFile("root/Trellion 3/Pads/Warm", JuceCorvaneLib::PresetArchive::Write(written));
    // Fatal on failure, because the checks below rely on the record holding "Warm" while further
    // files are refused.
    ASSERT_TRUE(LoadDefaultPresetFile("Trellion 3/Pads/Warm", mRoot, record));
    EXPECT_EQ(record.id.name, "Warm");

    mFolder.WriteFile("root/Trellion 3/Pads/Broken", "22 serialization::archive 10 garbage");
    EXPECT_FALSE(LoadDefaultPresetFile("Trellion 3/Pads/Broken", mRoot, record));
    EXPECT_TRUE(log.Contains("Read preset failed : "));
    EXPECT_EQ(record.id.name, "Warm") << "a rejected file changes nothing";

    // Sparse: 65 MiB are never written, and never read.
    const std::string huge = mFolder.WriteFile("root/Trellion 3/Pads/Huge", JuceCorvaneLib::PresetArchive::Write(written));
    // Growing the file to 68157440 bytes leaves a valid archive at its start, so the size is the
    // reason it is refused, not its content.
    std::filesystem::resize_file(huge, std::uint64_t{65} << 20);
    EXPECT_FALSE(LoadDefaultPresetFile("Trellion 3/Pads/Huge", mRoot, record));
    EXPECT_TRUE(log.Contains("Read preset failed : the file is too large "));
    EXPECT_EQ(record.id.name, "Warm");
}

TEST_F(DefaultPresetTest, RelativePathsNeverReadTheWorkingDirectory)
{
    JuceCorvaneLib::PresetData stray;
    stray.id.name = "Stray";
    // The same relative path exists below the working directory but not below the root, so a
    // loader that opened the path as it stands would return "Stray".
    mFolder.WriteFile("cwd/Trellion 3/Pads/Warm", JuceCorvaneLib::PresetArchive::Write(stray));
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.Path() + "/cwd");
    JuceCorvaneLib::PresetData record;
    // The result is kept and the working directory restored before anything is checked, since the
    // directory is shared by the whole process and lies inside a folder that is removed with the
    // fixture.
    const bool loaded = LoadDefaultPresetFile("Trellion 3/Pads/Warm", mRoot, record);
    std::filesystem::current_path(before);
    EXPECT_FALSE(loaded);
    EXPECT_NE(record.id.name, "Stray");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
