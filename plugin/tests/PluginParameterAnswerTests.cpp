// What a host reads of the instrument's parameters, byte for byte, against a
// table recorded from an earlier build: the parameter count, every listed
// parameter's info (its texts up to their ends), value texts, text readings
// and plain conversions, the units and program lists and the MIDI controller
// assignments. The table
// (data/host-parameter-answers.txt) keeps a checksum per parameter; with
// TRELLION_WRITE_HOST_ANSWERS=1 the test writes it instead of comparing.

#include "plugin/tests/TestHost.h"
#include "plugin/tests/TestInstance.h"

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

std::vector<std::string> ReadTable()
{
    std::vector<std::string> lines;
    std::ifstream in(kTablePath);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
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

    if (std::getenv("TRELLION_WRITE_HOST_ANSWERS") != nullptr)
    {
        std::ofstream out(kTablePath);
        out << "# What a host reads of each parameter (PluginParameterAnswers): count, the units'\n"
               "# and MIDI mapping's checksums, an unknown tag's, then index, id and checksum.\n";
        for (const std::string& line : shown)
            out << line << '\n';
    }
    const std::vector<std::string> recorded = ReadTable();
    ASSERT_FALSE(recorded.empty()) << kTablePath;
    ASSERT_EQ(recorded.size(), shown.size());
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != recorded[i] && ++differing <= 20)
            ADD_FAILURE() << "now: " << shown[i] << "  recorded: " << recorded[i];
    EXPECT_EQ(differing, 0);
}
