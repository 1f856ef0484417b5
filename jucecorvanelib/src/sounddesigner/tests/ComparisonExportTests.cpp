// The preset comparison table: presets selected in the result list, side by
// side or only their differences, written as one CSV file.
#include "ExportTestSupport.h"

#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "jucecorvanelib/src/sounddesigner/ComparisonTable.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::FormatDataParameterValue;

namespace
{
PresetListEntry ExportRow(const std::string& path)
{
    PresetListEntry entry;
    entry.filePath = path;
    return entry;
}

class NoResultListView : public FakeBrowserView
{
public:
    bool HasResultList() const override { return false; }
};

class ComparisonExportTest : public ExportTest
{
protected:
    ComparisonExportTest()
    {
        Browser();
        Make();
        mView.Add("List Packs Filter");
        mView.Add("List Types Filter");
        mBrowser->setBrowserComponent(&mView);
    }
    /** Selects the files in the result list and exports them; the file's text. */
    std::string Export(const std::vector<std::string>& paths, bool diff)
    {
        mBrowser->Model().results.clear();
        mBrowser->Model().selectedIndexes.clear();
        for (const std::string& path : paths)
        {
            mBrowser->Model().selectedIndexes.push_back(static_cast<std::int32_t>(mBrowser->Model().results.size()));
            mBrowser->Model().results.push_back(ExportRow(path));
        }
        std::filesystem::remove(Output());
        Run([this, diff] { mController->ExportPresetComparison(Output(), diff); });
        return ReadText(Output());
    }
    std::string Output() const { return Root() + "/presets.csv"; }
    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    FakeBrowserView mView;
};
} // namespace

TEST_F(ComparisonExportTest, TwoPresetsDifferingInOneValue)
{
    const std::string a = WritePreset("User/Pk/A");
    const std::string b = WritePreset("User/Pk/B", [](PresetData& p) { p.floatValues["Cutoff"] = 0.5f; });
    EXPECT_EQ(Export({a, b}, true), Lines({"Preset,\"A\",\"B\"", "", "Info", "", "Metadata", "",
                                           "Modified Parameters", "Cutoff,\"0.250000\",\"0.500000\"", "",
                                           "Added Parameters", "", "Modified Data Parameters", "",
                                           "Added Data Parameters"}));
    EXPECT_EQ(Message(), std::make_pair(std::string("Export done"), 1));
}

TEST_F(ComparisonExportTest, AValueOnlyInTheSecondPresetIsAdded)
{
    const std::string a = WritePreset("User/Pk/A");
    const std::string b = WritePreset("User/Pk/B", [](PresetData& p) { p.floatValues["Extra"] = 1.0f; });
    const std::string text = Export({a, b}, true);
    EXPECT_NE(text.find("\nAdded Parameters\nExtra,,\"1.000000\"\n\nModified Data Parameters\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nModified Parameters\n\nAdded Parameters"), std::string::npos) << text;
}

TEST_F(ComparisonExportTest, ThreePresetsHaveNoAddedSections)
{
    const std::string a = WritePreset("User/Pk/A");
    const std::string b = WritePreset("User/Pk/B", [](PresetData& p) { p.floatValues["Cutoff"] = 0.5f; });
    const std::string c = WritePreset("User/Pk/C");
    EXPECT_EQ(Export({a, b, c}, true),
              Lines({"Preset,\"A\",\"B\",\"C\"", "", "Info", "", "Metadata", "", "Parameters",
                     "Cutoff,\"0.250000\",\"0.500000\",\"0.250000\"", "", "Data Parameters"}));
}

TEST_F(ComparisonExportTest, AllValuesWithoutDiffAndQuoting)
{
    const std::string a = WritePreset("User/Pk/A,b", [](PresetData& p) {
        p.floatValues["Extra"] = 0.75f;
        p.SetStringValue("Label", "say \"hi\"");
    });
    const std::string b = WritePreset("User/Pk/B");
    const std::string c = WritePreset("User/Pk/C");
    const std::string text = Export({a, b, c}, false);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Preset,\"A,b\",\"B\",\"C\"") << "a comma stays in its field";
    EXPECT_NE(text.find("\nExtra,\"0.750000\"\n"), std::string::npos) << "one cell, no trailing commas:\n" << text;
    EXPECT_NE(text.find("\nLabel,\"say \"\"hi\"\"\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nBank,\"Pk\",\"Pk\",\"Pk\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFactory,\"No\",\"No\",\"No\"\n"), std::string::npos) << text;
}

TEST_F(ComparisonExportTest, DataValueTexts)
{
    mManager.paramNames[7] = "Cutoff";
    const std::string minusOne("\xff\xff\xff\xff", 4);
    const std::string sample = ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample("a.wav", 0));
    struct Case
    {
        std::string name;
        std::string bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"__Mapped_X", minusOne, "None"},
        {"__HW_Mapped_1", std::string("\x07\0\0\0", 4), "Cutoff"},
        {"Macro1_Mapped", std::string("\x09\0\0\0", 4), "9"},
        {"__Mapped_Y", std::string("\x01\x02", 2), "(hexdump) 0102"},
        {"Blob", std::string("\x01\x02\xff", 3), "(hexdump) 0102ff"},
        {"SampleObject1", sample, "AudioSample(\"a.wav\", 0, -1)"},
        {"SampleObject2", "", "AudioSample()"},
        {"Text", std::string("ab\0\0cd\0\0", 8), "ab cd"},
        {"Lines", "one\ttwo\n", "one\ttwo\n"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(FormatDataParameterValue(&mManager, test.name, test.bytes), test.expected) << test.name;
}

TEST_F(ComparisonExportTest, MultiPartPresets)
{
    PresetData multi;
    const std::string m = WritePreset("User/Pk/M", [](PresetData& p) {
        p.floatValues["Drive"] = 0.5f;
        ASSERT_TRUE(p.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
        p.id.name = "M";
    });
    const std::string s = WritePreset("User/Pk/S");
    const std::string one = Export({m}, false);
    EXPECT_EQ(one.substr(0, one.find("Omnirack Preset")), "Preset,\"M\"\n\n----------------\n") << one;
    EXPECT_NE(one.find("\n----------------\nPart 1 Preset,\"M\"\n"), std::string::npos) << one;
    EXPECT_NE(one.find("\nDrive,\"0.500000\"\n"), std::string::npos) << "the part's value, prefix taken off:\n" << one;
    EXPECT_EQ(one.find("Part 2 Preset"), std::string::npos);

    // A single preset beside a multi-part one: every header names both columns.
    const std::string mixed = Export({s, m}, false);
    EXPECT_NE(mixed.find("Omnirack Preset,\"\",\"M\"\n"), std::string::npos) << mixed;
    EXPECT_NE(mixed.find("Part 1 Preset,\"S\",\"M\"\n"), std::string::npos) << mixed;
    EXPECT_NE(mixed.find("\nDrive,,\"0.500000\"\n"), std::string::npos) << mixed;
}

TEST_F(ComparisonExportTest, FailuresWriteNoFile)
{
    const std::string a = WritePreset("User/Pk/A");
    WriteText(Root() + "/x", "not a preset");
    EXPECT_EQ(Export({a, Root() + "/x"}, false), "<missing>");
    EXPECT_EQ(Message(), std::make_pair(std::string("Failed to read x"), 0));

    EXPECT_EQ(Export({a}, true), "<missing>");
    EXPECT_EQ(Message(), std::make_pair(std::string("Need to select at least 2 presets in the result list."), 0));
    EXPECT_EQ(Export({}, false), "<missing>");
    EXPECT_EQ(Message(), std::make_pair(std::string("Need to select at least 1 preset in the result list."), 0));

    mBrowser->Model().results = {ExportRow(a)};
    mBrowser->Model().selectedIndexes = {0};
    Run([this] { mController->ExportPresetComparison(Root() + "/no/folder/out.csv", false); });
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0));

    NoResultListView bare;
    bare.Add("List Packs Filter");
    bare.Add("List Types Filter");
    mBrowser->setBrowserComponent(&bare);
    Run([this] { mController->ExportPresetComparison(Output(), false); });
    EXPECT_EQ(Message(), std::make_pair(std::string("Unable to get presets from the result list selection"), 0));
}

/** Display names and values from the instrument's descriptions. */
class NamedDescriptions : public SoundDesignManager::ParameterDescriptions
{
public:
    std::pair<std::string, std::string> GetParamDisplayNameAndValue(std::uint32_t, const std::string& name, float value,
                                                                    const VersionTriple&) const override
    {
        return {"Shown " + name, std::to_string(static_cast<int>(value * 100)) + " %"};
    }
};

TEST_F(ComparisonExportTest, RowsUseTheDescriptionsNames)
{
    Make(std::make_shared<NamedDescriptions>());
    const std::string a = WritePreset("User/Pk/A");
    const std::string b = WritePreset("User/Pk/B", [](PresetData& p) { p.floatValues["Cutoff"] = 0.5f; });
    const std::string text = Export({a, b}, true);
    EXPECT_NE(text.find("\nModified Parameters\nShown Cutoff,\"25 %\",\"50 %\"\n"), std::string::npos) << text;
}
