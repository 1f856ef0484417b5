// Presets prepared for a hardware device: the sample settings of their
// instrument, the optional conversion and the hand-over to the device.

#include "wrapperlib/src/actions/tests/SamplesTestSupport.h"

#include "jucecorvanelib/src/Preset/FileToExport.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::FileToExport;
using JuceCorvaneLib::PresetData;

// The same number stands in the file name "Instrument 22_actions.xml" that the first test writes.
// The two must change together, or the preset no longer finds its settings.
constexpr std::uint32_t kPresetFileType = 22;
const std::string kElement = R"(<samplesmanager><sample param="FromFile" processor_param="X"/></samplesmanager>)";

// Sets just the name and the instrument type. Everything else in the preset keeps its default, so
// the tests depend on these two fields alone.
PresetData PresetOf(std::uint32_t type, const std::string& name)
{
    PresetData preset;
    preset.id.name = name;
    preset.id.instrumentType = type;
    return preset;
}

struct Sent
{
    std::vector<std::string> params;
    std::string text;
    bool flag = false;
};

// Calls the controller directly with presets built in memory. Whether anything is sent is read
// from the callback having run or not, not from a return value.
class HardwarePresetTest : public SamplesTest
{
protected:
    /** What the routine got, when it ran. */
    std::optional<Sent> Send(std::uint32_t type, bool flag)
    {
        PresetData preset = PresetOf(type, "P");
        std::vector<FileToExport> targets;
        std::optional<Sent> sent;
        // The lambda holds a reference to the local result, so this relies on the callback running
        // before the call returns. If it does not run, the optional stays empty, which is how "not
        // sent" is reported.
        mController.SendPresetToHardware(preset, targets, flag,
                                         [&sent](PresetData&, std::vector<FileToExport>&,
                                                 const SampleExportSettings& settings, const std::string& text,
                                                 bool f) { sent = Sent{settings.sampleParams, text, f}; });
        return sent;
    }
};

TEST_F(HardwarePresetTest, ThePresetTravelsOnlyWithTheSettingsOfItsInstrument)
{
    struct Case
    {
        const char* what;
        std::string file; // "Instrument 22_actions.xml"
        bool sent;
    };
    const Case cases[] = {
        {"the element", "<rootnode>" + kElement + "</rootnode>", true},
        {"another root", "<other>" + kElement + "</other>", false},
        {"no samples element", R"(<rootnode><param_forcer val="1"/></rootnode>)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each pass replaces the same file under one controller. The first case sends and the next
        // two must not, so settings kept from an earlier read would make them fail.
        mFolder.WriteFile("Instrument 22_actions.xml", "<?xml version=\"1.0\"?>\n" + c.file);
        const auto sent = Send(kPresetFileType, true);
        ASSERT_EQ(sent.has_value(), c.sent);
        if (!c.sent)
            continue;
        EXPECT_EQ(sent->params, std::vector<std::string>{"FromFile"});
        EXPECT_EQ(sent->text, "");
        EXPECT_TRUE(sent->flag);
    }

    // The instrument of slot 1: its loaded actions, whatever its file says.
    ASSERT_EQ(LoadManager(), "");
    // The file now names "FromFile", but it is written after the manager was loaded. Getting
    // Sample1 and Sample2 below shows that the loaded actions were used and not the file.
    WriteActions("Instrument 15", kElement);
    const auto sent = Send(kSamplesInstrument, false);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->params, (std::vector<std::string>{"Sample1", "Sample2"}));
}

TEST_F(HardwarePresetTest, PreparationConvertsWhenAskedAndHandsThePresetToTheDevice)
{
    ASSERT_EQ(LoadManager(), "");
    FakeOutputHW& hardware = *mController.mFakeHardware;
    // The log level is shared by the whole process, so it is kept here and put back in the last
    // line. Just EXPECT checks follow, as a failing ASSERT would leave the function before that.
    const int level = CLog::GetInstance().GetCategoryLevel("pc_comm");
    CLog::GetInstance().SetCategoryLevel("pc_comm", CLog::kDebug);

    std::vector<FileToExport> targets;
    PresetData plain = PresetOf(kSamplesInstrument, "Plain");
    mController.PrepareToSendToHardware(plain, targets, false);
    PresetData converted = PresetOf(kSamplesInstrument, "Old Keys");
    mController.PrepareToSendToHardware(converted, targets, true);
    // Without the conversion flag the message must be missing, although the debug level would let
    // it through.
    EXPECT_FALSE(mLog.Contains("Need to convert preset before sending -> Plain"));
    EXPECT_TRUE(mLog.Contains("| pc_comm | debug | [PrepareToSendToHardware] Need to convert preset before sending "
                              "-> Old Keys"));
    EXPECT_EQ(hardware.mSentPresets,
              (std::vector<std::pair<std::string, std::size_t>>{{"Plain", 0}, {"Old Keys", 0}}));

    // Without the factory samples folder the samples cannot be listed: the
    // device gets nothing and the failure is logged.
    std::filesystem::remove_all(Factory());
    PresetData lost = PresetOf(kSamplesInstrument, "Lost");
    mController.PrepareToSendToHardware(lost, targets, false);
    // Still the two presets from before, so "Lost" never reached the device.
    EXPECT_EQ(hardware.mSentPresets.size(), 2u);
    EXPECT_TRUE(mLog.Contains("| pc_comm | error | [PrepareToSendToHardware] Lost not sent: "));
    CLog::GetInstance().SetCategoryLevel("pc_comm", level);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
