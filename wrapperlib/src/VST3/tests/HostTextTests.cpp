// Text a host's generic parameter editor types: the whole text is one number
// as the C locale writes it, optionally followed by the unit the host shows,
// or a list parameter's item name; on a list of numbers a number is the item
// of that number, on a list of words a step; anything else is refused and
// changes nothing, whatever the process locale.

#include "wrapperlib/src/VST3/tests/EditTestSupport.h"

#include "basictools/mapping/PotardMappingVariant.h"

#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
constexpr std::int32_t kTextInstrument = 61;

namespace TextIds
{
inline constexpr std::uint32_t kLevel = 0; // 0..1, no unit
inline constexpr std::uint32_t kTime = 1;  // 0..1000 ms
inline constexpr std::uint32_t kWave = 2;  // Sine, Saw, Square
inline constexpr std::uint32_t kVoices = 3; // 1 to 32 voices
inline constexpr std::uint32_t kRange = 4;  // LFO, then ratios 0.250 to 4.000
} // namespace TextIds
using namespace TextIds;

void BuildTextInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kTextInstrument))
        return;
    registry.CreateInstrumentDesc(kTextInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kTextInstrument);
    Described(desc, "Level", false, 0.25f);
    ParamDescriptor& time = Described(desc, "Time", false, 0.25f);
    time.mUnit = "ms";
    time.mMapping = ParamValueMapping(MappingTools::LinearPotardMapping(), 0.0f, 1000.0f);
    Listed(desc, "Wave", false, {"Sine", "Saw", "Square"});
    std::vector<std::string> voices;
    for (int count = 1; count <= 32; ++count)
        voices.push_back(std::to_string(count));
    Listed(desc, "Voices", false, voices).mUnit = "voices";
    Listed(desc, "Range", false, {"LFO", "0.250", "0.500", "1.000", "2.000", "4.000"});
}

/** The normalised value of a voice count. */
constexpr float VoicesAt(int count)
{
    return static_cast<float>(count - 1) / 31.0f;
}

struct TypedText
{
    std::uint32_t id;
    const char* text;
    /** The normalised value read; none: refused. */
    std::optional<float> normalized;
};

class HostTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildTextInstrument();
        mController.MakeCollaborators();
        mController.BuildLiveSlot(0, kTextInstrument);
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    Steinberg::tresult Read(std::uint32_t id, const std::string& text, Steinberg::Vst::ParamValue& normalized)
    {
        std::u16string wide(text.begin(), text.end());
        return mController.getParamValueByString(id, reinterpret_cast<Steinberg::Vst::TChar*>(wide.data()),
                                                 normalized);
    }

    TestController mController;
};

TEST_F(HostTextTest, AWholeNumberWithTheShownUnitOrAnItemIsTakenAndAnythingElseChangesNothing)
{
    const std::vector<TypedText> table{
        {kLevel, "0.5", 0.5f},          {kLevel, " 0.5 ", 0.5f},     {kLevel, "12 ms", std::nullopt},
        {kLevel, "12abc", std::nullopt}, {kLevel, "nan", std::nullopt}, {kLevel, "inf", std::nullopt},
        {kLevel, "", std::nullopt},     {kLevel, "1e40", std::nullopt}, {kLevel, "Saw", std::nullopt},
        {kLevel, "0,5", std::nullopt},

        {kTime, "0.5", 0.0005f},        {kTime, "12 ms", 0.012f},    {kTime, "12ms", 0.012f},
        {kTime, "12 s", std::nullopt},  {kTime, "12abc", std::nullopt}, {kTime, "nan", std::nullopt},
        {kTime, "inf", std::nullopt},   {kTime, "", std::nullopt},   {kTime, "1e40", std::nullopt},
        {kTime, "Saw", std::nullopt},   {kTime, "0,5", std::nullopt}, {kTime, "0,5 ms", std::nullopt},

        {kWave, "Saw", 0.5f},           {kWave, "Square", 1.0f},     {kWave, "1", 0.5f},
        {kWave, "0.5", std::nullopt},   {kWave, "12 ms", std::nullopt}, {kWave, "12abc", std::nullopt},
        {kWave, "nan", std::nullopt},   {kWave, "inf", std::nullopt}, {kWave, "", std::nullopt},
        {kWave, "1e40", std::nullopt},  {kWave, "3", std::nullopt},  {kWave, "0,5", std::nullopt},

        // On a list of numbers the number typed is the item, never a step.
        {kVoices, "7", VoicesAt(7)},    {kVoices, " 7", VoicesAt(7)}, {kVoices, "7 ", VoicesAt(7)},
        {kVoices, "07", VoicesAt(7)},   {kVoices, "7 voices", VoicesAt(7)}, {kVoices, "8 Voices", VoicesAt(8)},
        {kVoices, "7.0", VoicesAt(7)},  {kVoices, "32", 1.0f},       {kVoices, "1", 0.0f},
        {kVoices, "33", std::nullopt},  {kVoices, "0", std::nullopt}, {kVoices, "7.5", std::nullopt},
        {kVoices, "7 ms", std::nullopt}, {kVoices, "seven", std::nullopt}, {kVoices, "", std::nullopt},
        {kRange, "LFO", 0.0f},          {kRange, "2", 0.8f},         {kRange, " 0.25 ", 0.2f},
        {kRange, "4.000", 1.0f},        {kRange, "3", std::nullopt}, {kRange, "0,5", std::nullopt},
    };
    // A host may run with a comma for the decimal point: the texts read the same.
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " missing: install locales-all";
        for (const TypedText& row : table)
        {
            const std::string label = std::string(locale) + ", parameter " + std::to_string(row.id) + ", \"" +
                                      row.text + "\"";
            const double before = mController.getParamNormalized(row.id);
            Steinberg::Vst::ParamValue normalized = -1.0;
            const Steinberg::tresult result = Read(row.id, row.text, normalized);
            if (row.normalized)
            {
                EXPECT_EQ(result, Steinberg::kResultTrue) << label;
                EXPECT_FLOAT_EQ(static_cast<float>(normalized), *row.normalized) << label;
            }
            else
            {
                EXPECT_EQ(result, Steinberg::kResultFalse) << label;
                EXPECT_EQ(normalized, -1.0) << label << ": the host's value is left alone";
            }
            EXPECT_EQ(mController.getParamNormalized(row.id), before) << label << ": reading sets nothing";
        }
    }
}

} // namespace
} // namespace Corvane::WrapperLib::Test
