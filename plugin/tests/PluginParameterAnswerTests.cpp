// What a host reads of the instrument's parameters, byte for byte, against a
// table recorded from an earlier build: the parameter count, every listed
// parameter's info (its texts up to their ends), value texts, text readings
// and plain conversions, the units and program lists and the MIDI controller
// assignments. The tables keep a checksum per parameter: a fresh instance's
// (data/host-parameter-answers.txt), and an instance's own answers after a
// restored preset renamed a macro and after a source re-ranged a parameter
// (data/host-parameter-answers-overrides.txt). With
// TRELLION_WRITE_HOST_ANSWERS set the test writes them instead of comparing;
// its text, if not "1", names the code recorded ("main at <commit>") in the
// table's header.

#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "testsupport/WaitUntil.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <boost/crc.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Corvane::Test::TestHost;
using Corvane::Test::TestInstance;
using namespace Steinberg;

namespace
{
const std::string kTablePath = TRELLION_PLUGIN_TESTS_DATA "/host-parameter-answers.txt";
const std::string kOverridesTablePath = TRELLION_PLUGIN_TESTS_DATA "/host-parameter-answers-overrides.txt";

/** Every byte the answers gave, in the order asked. */
class Answers
{
public:
    template <typename T>
    void Add(const T& value)
    {
        mCrc.process_bytes(&value, sizeof value);
    }
    /** A text up to its terminator: what follows it a host never reads (the
        SDK's program lists leave it as their memory was, its parameters kept
        a longer earlier title's end there). */
    void AddText(const Vst::String128 text)
    {
        std::size_t length = 0;
        while (length < 128 && text[length] != 0)
            ++length;
        mCrc.process_bytes(text, std::min<std::size_t>(length + 1, 128) * sizeof(Vst::TChar));
    }
    std::uint32_t Checksum() const { return mCrc.checksum(); }

private:
    boost::crc_32_type mCrc;
};

/** Normalised values a host asks texts and plain values of: fixed points and
    every step of a discrete parameter (at most 256). */
std::vector<double> ValuesToAsk(int32 stepCount)
{
    std::vector<double> values{0.0, 1e-4, 0.1, 0.25, 1.0 / 3.0, 0.5, 0.6, 0.75, 0.9, 0.9999, 1.0};
    if (stepCount > 0 && stepCount <= 256)
        for (int32 k = 0; k <= stepCount; ++k)
            values.push_back(static_cast<double>(k) / stepCount);
    return values;
}

/** Texts a user types into a host's field. */
const std::vector<std::u16string> kTyped{u"0", u"1", u"2", u"-1", u"0.5", u" 3 ", u"12abc", u"", u"100 %"};

/** The answers about one parameter tag (every one asked as a host does, the
    buffers filled with a pattern first so an answer that writes less shows). */
void AskAboutTag(Vst::IEditController& controller, Vst::ParamID tag, int32 stepCount, Answers& answers)
{
    for (const double value : ValuesToAsk(stepCount))
    {
        Vst::String128 text;
        std::memset(text, 0xA5, sizeof text);
        answers.Add(controller.getParamStringByValue(tag, value, text));
        answers.Add(text);
        double read = -7.0;
        answers.Add(controller.getParamValueByString(tag, text, read));
        answers.Add(read);
        const double plain = controller.normalizedParamToPlain(tag, value);
        answers.Add(plain);
        answers.Add(controller.plainParamToNormalized(tag, plain));
        answers.Add(controller.plainParamToNormalized(tag, static_cast<double>(stepCount) * value));
    }
    for (const std::u16string& typed : kTyped)
    {
        Vst::String128 text{};
        std::memcpy(text, typed.c_str(), (typed.size() + 1) * sizeof(char16_t));
        double read = -7.0;
        answers.Add(controller.getParamValueByString(tag, text, read));
        answers.Add(read);
    }
}

/** The table's lines: "count n", "units c", "midi c", "unknown c" and
    "index id checksum" for every listed parameter. */
std::vector<std::string> AnswerTable(TestInstance& instance)
{
    Vst::IEditController& controller = *instance.mController;
    std::vector<std::string> lines;
    char line[96];
    const int32 count = controller.getParameterCount();
    lines.push_back("count " + std::to_string(count));

    Answers units;
    FUnknownPtr<Vst::IUnitInfo> unitInfo(instance.mComponent);
    if (unitInfo)
    {
        const int32 unitCount = unitInfo->getUnitCount();
        units.Add(unitCount);
        for (int32 u = -1; u <= unitCount; ++u)
        {
            Vst::UnitInfo unit;
            std::memset(&unit, 0xA5, sizeof unit);
            units.Add(unitInfo->getUnitInfo(u, unit));
            units.Add(unit.id);
            units.Add(unit.parentUnitId);
            units.Add(unit.programListId);
            units.AddText(unit.name);
        }
        const int32 lists = unitInfo->getProgramListCount();
        units.Add(lists);
        for (int32 l = 0; l < lists; ++l)
        {
            Vst::ProgramListInfo list;
            std::memset(&list, 0xA5, sizeof list);
            units.Add(unitInfo->getProgramListInfo(l, list));
            units.Add(list.id);
            units.Add(list.programCount);
            units.AddText(list.name);
            for (int32 p = 0; p < list.programCount && p < 1024; ++p)
            {
                Vst::String128 name;
                std::memset(name, 0xA5, sizeof name);
                units.Add(unitInfo->getProgramName(list.id, p, name));
                units.AddText(name);
            }
        }
        for (int16 channel = 0; channel <= 16; ++channel)
        {
            Vst::UnitID unit = -7;
            units.Add(unitInfo->getUnitByBus(Vst::kEvent, Vst::kInput, 0, channel, unit));
            units.Add(unit);
        }
    }
    std::snprintf(line, sizeof line, "units %08x", units.Checksum());
    lines.emplace_back(line);

    Answers midi;
    FUnknownPtr<Vst::IMidiMapping> mapping(instance.mComponent);
    if (mapping)
        for (int16 channel = 0; channel < 16; ++channel)
            for (Vst::CtrlNumber number = 0; number <= Vst::kCountCtrlNumber; ++number)
            {
                Vst::ParamID id = 0xA5A5A5A5u;
                midi.Add(mapping->getMidiControllerAssignment(0, channel, number, id));
                midi.Add(id);
            }
    std::snprintf(line, sizeof line, "midi %08x", midi.Checksum());
    lines.emplace_back(line);

    Answers unknown;
    for (const int32 index : {-1, count, std::numeric_limits<int32>::max()})
    {
        Vst::ParameterInfo info;
        std::memset(&info, 0xA5, sizeof info);
        unknown.Add(controller.getParameterInfo(index, info));
    }
    AskAboutTag(controller, 0x7ffffff0u, 0, unknown);
    std::snprintf(line, sizeof line, "unknown %08x", unknown.Checksum());
    lines.emplace_back(line);

    for (int32 index = 0; index < count; ++index)
    {
        Answers answers;
        Vst::ParameterInfo info;
        std::memset(&info, 0xA5, sizeof info);
        answers.Add(controller.getParameterInfo(index, info));
        answers.Add(info.id);
        answers.AddText(info.title);
        answers.AddText(info.shortTitle);
        answers.AddText(info.units);
        answers.Add(info.stepCount);
        answers.Add(info.defaultNormalizedValue);
        answers.Add(info.unitId);
        answers.Add(info.flags);
        AskAboutTag(controller, info.id, info.stepCount, answers);
        std::snprintf(line, sizeof line, "%d %u %08x", index, info.id, answers.Checksum());
        lines.emplace_back(line);
    }
    return lines;
}

std::vector<std::string> ReadTable(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

/** With TRELLION_WRITE_HOST_ANSWERS set, writes the table under its header
    and the line naming the tree and code that recorded it. */
void WriteTableIfAsked(const std::string& path, const std::string& header, const std::vector<std::string>& lines)
{
    const char* recording = std::getenv("TRELLION_WRITE_HOST_ANSWERS");
    if (recording == nullptr)
        return;
    std::ofstream out(path);
    out << header << "# Recorded by the optimised tree (" TRELLION_BUILD_TYPE ", GCC " __VERSION__ ")";
    if (std::strcmp(recording, "1") != 0)
        out << " from " << recording;
    out << ".\n";
    for (const std::string& line : lines)
        out << line << '\n';
}

/** Compares with the recorded table, naming the first differing lines. */
void ExpectRecordedTable(const std::string& path, const std::vector<std::string>& shown)
{
    const std::vector<std::string> recorded = ReadTable(path);
    ASSERT_FALSE(recorded.empty()) << path;
    ASSERT_EQ(recorded.size(), shown.size()) << path;
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != recorded[i] && ++differing <= 20)
            ADD_FAILURE() << "now: " << shown[i] << "  recorded: " << recorded[i];
    EXPECT_EQ(differing, 0) << path;
}

/** The listed parameter's record, or a zeroed one. */
Vst::ParameterInfo InfoOf(Vst::IEditController& controller, Vst::ParamID id)
{
    Vst::ParameterInfo info{};
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
        if (controller.getParameterInfo(i, info) == kResultOk && info.id == id)
            return info;
    return Vst::ParameterInfo{};
}

std::u16string Title(Vst::IEditController& controller, Vst::ParamID id)
{
    return std::u16string(reinterpret_cast<const char16_t*>(InfoOf(controller, id).title));
}

/** The table once two readings in a row agree: the message thread may still
    be applying what the condition waited for saw begin. */
std::vector<std::string> SettledTable(TestInstance& instance)
{
    std::vector<std::string> table = AnswerTable(instance);
    for (int reading = 0; reading < 20; ++reading)
    {
        std::vector<std::string> again = AnswerTable(instance);
        if (again == table)
            break;
        table = std::move(again);
    }
    return table;
}

/** Lines of a section: the table's lines with the section's name in front. */
void AppendSection(const std::string& section, const std::vector<std::string>& lines, std::vector<std::string>& out)
{
    for (const std::string& line : lines)
        out.push_back(section + " " + line);
}
} // namespace

TEST(PluginParameterAnswers, EveryHostVisibleAnswerIsTheRecordedOne)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    std::vector<std::string> shown;
    {
        TestInstance instance(host);
        ASSERT_TRUE(instance.Ready());
        shown = AnswerTable(instance);
        // A second instance answers the same, the first one alive beside it.
        TestInstance second(host);
        ASSERT_TRUE(second.Ready());
        EXPECT_EQ(AnswerTable(second), shown);
    }
    EXPECT_TRUE(host.ModuleExit());

    WriteTableIfAsked(kTablePath,
                      "# What a host reads of each parameter (PluginParameterAnswers): count, the units'\n"
                      "# and MIDI mapping's checksums, an unknown tag's, then index, id and checksum.\n",
                      shown);
    ExpectRecordedTable(kTablePath, shown);
}

// The answers an instance gives from its own texts and mappings, where they
// differ from the content's every instance shares: a preset restored by the
// host with its second macro renamed, then the shifter's range switched,
// which re-ranges the shifter's frequency.
TEST(PluginParameterAnswers, AnswersAfterARenamedMacroAndAReRangeAreTheRecordedOnes)
{
    TestHost& host = TestHost::Instance();
    ASSERT_TRUE(host.ModuleEntry());
    std::vector<std::string> shown;
    {
        TestInstance instance(host);
        ASSERT_TRUE(instance.Ready());
        Vst::IEditController& controller = *instance.mController;
        // The second macro's host id; its title is the loaded preset's name for it.
        constexpr Vst::ParamID kSecondMacro = 3013;
        const auto range = instance.FindParameter("Shifter Range");
        const auto frequency = instance.FindParameter("Shifter Frequency");
        ASSERT_TRUE(range && frequency);

        // A factory preset the host hands over, then the project's state with
        // its second macro renamed, as a host saved it after the user's edit.
        Corvane::JuceCorvaneLib::PresetData preset;
        ASSERT_TRUE(Corvane::JuceCorvaneLib::PresetData::ReadPresetFile(
            TRELLION_FACTORY_PRESETS "/Trellion 3/Factory/Essentials/Arpeggio", preset, 0));
        ASSERT_TRUE(instance.RestoreState(Corvane::JuceCorvaneLib::PresetArchive::Write(preset)));
        Corvane::JuceCorvaneLib::PresetData project;
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
            Corvane::JuceCorvaneLib::PresetArchive::Read(instance.SaveState(), project);
            return project.id.name == "Arpeggio";
        })) << "the preset is in force";
        project.SetStringValue("__Macro2_Name", "Sweep");
        ASSERT_TRUE(instance.RestoreState(Corvane::JuceCorvaneLib::PresetArchive::Write(project)));
        ASSERT_TRUE(Corvane::Test::WaitUntil(
            [&] { return Title(controller, kSecondMacro).find(u"Sweep") != std::u16string::npos; }))
            << "the restored name reaches the host";
        AppendSection("renamed", SettledTable(instance), shown);

        // The fourth range: -500..500 Hz, its default the middle (the first
        // range's is the bottom), set last.
        ASSERT_EQ(controller.setParamNormalized(*range, 0.75), kResultOk);
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
            return controller.normalizedParamToPlain(*frequency, 1.0) == 500.0 &&
                   InfoOf(controller, *frequency).defaultNormalizedValue == 0.5;
        })) << "the range reaches the frequency's mapping and default";
        AppendSection("reranged", SettledTable(instance), shown);
    }
    EXPECT_TRUE(host.ModuleExit());

    WriteTableIfAsked(kOverridesTablePath,
                      "# What a host reads of each parameter (PluginParameterAnswers) after a restored\n"
                      "# preset renamed the second macro (\"renamed\"), then after the shifter's range\n"
                      "# re-ranged its frequency (\"reranged\"): the lines of host-parameter-answers.txt.\n",
                      shown);
    ExpectRecordedTable(kOverridesTablePath, shown);
}
