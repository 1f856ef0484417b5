// The product's own content description: it reads, every engine control is
// a host parameter bound once, and the values a host shows, their defaults
// and the content's version agree with the engine and the module.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "basictools/version/Version.h"
#include "engine/core/ParameterTable.h"
#include "engine/core/TrellionProcessor.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterIdTable.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

constexpr std::size_t kReservedVst = 94 + 2080;
constexpr std::size_t kReservedInternal = 63;

using Processor::kParameterCount;
using Processor::kParameterTable;
using Processor::ParameterKind;

/** Engine parameters that are no host parameter, and why. */
bool IsNoHostParameter(const std::string& engineName)
{
    // DATA_BLOCK: a 256-byte block the internal parameter "EngineData" carries.
    // RESERVED_nn: stored by the engine, without effect.
    return engineName == "DATA_BLOCK" || engineName.rfind("RESERVED_", 0) == 0;
}

/** The engine index of every engine name. */
const std::map<std::string, std::uint32_t>& EngineIndices()
{
    static const std::map<std::string, std::uint32_t> indices = [] {
        std::map<std::string, std::uint32_t> map;
        for (std::uint32_t i = 0; i < kParameterCount; ++i)
            map.emplace(kParameterTable[i].mName, i);
        return map;
    }();
    return indices;
}

/** The engine name without its digits, the family key of the tables below;
    an oscillator group shows its oscillators' texts ("CHOIX_KEYB_OSC3" and
    "CHOIX_KEYB_OSC_VEXA1" both give "CHOIX_KEYB_OSC"). */
std::string FamilyOf(const std::string& engineName)
{
    std::string family;
    for (const char c : engineName)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            family += c;
    const std::string group = "_VEXA";
    if (family.size() > group.size() && family.compare(family.size() - group.size(), group.size(), group) == 0)
        family.resize(family.size() - group.size());
    return family;
}

/** Choices the engine shows by their number and the content by a name:
    family, engine text, item text. */
struct NamedChoice
{
    const char* family;
    const char* engine;
    const char* item;
};
constexpr NamedChoice kNamedChoices[] = {
    {"SYNC_ON_OSC", "2", "Windowed"},
    {"SYNC_ON_OSC", "1", "Hard"},
    {"RANGE_OSC", "0.001", "LFO"},
    {"CHOIX_KEYB_OSC", "0", "Free"},
    {"CHOIX_KEYB_OSC", "1", "Fixed"},
    {"CHOIX_KEYB_OSC", "2", "Follower 1"},
    {"CHOIX_KEYB_OSC", "3", "Follower 2"},
    {"CHOIX_KEYB_OSC", "4", "Follower 3"},
    {"CHOIX_KEYB_OSC", "5", "Follower 4"},
    {"CHOIX_KEYB_FILTRE", "0", "Off"},
    {"CHOIX_KEYB_FILTRE", "1", "Follower 1"},
    {"CHOIX_KEYB_FILTRE", "2", "Follower 2"},
    {"CHOIX_KEYB_FILTRE", "3", "Follower 3"},
    {"CHOIX_KEYB_FILTRE", "4", "Follower 4"},
    {"CHOIX_SEQ_OSC", "0", "Off"},
    {"CHOIX_SEQ_OSC", "1", "Sequencer 1"},
    {"CHOIX_SEQ_OSC", "2", "Sequencer 2"},
    {"CHOIX_SEQ_OSC", "3", "Sequencer 3"},
    {"CHOIX_SEQ_OSC", "4", "Sequencer 4"},
    {"CHOIX_SEQ_FILTRE", "0", "Off"},
    {"CHOIX_SEQ_FILTRE", "1", "Sequencer 1"},
    {"CHOIX_SEQ_FILTRE", "2", "Sequencer 2"},
    {"CHOIX_SEQ_FILTRE", "3", "Sequencer 3"},
    {"CHOIX_SEQ_FILTRE", "4", "Sequencer 4"},
    {"SELECT_FILTRE", "LowPass 12dB", "Multimode 12dB"},
    {"SELECT_FILTRE", "BandReject", "Band 24dB"},
    {"SYNC_TEMPO_LFO", "0", "Slow"},
    {"SYNC_TEMPO_LFO", "1", "Free"},
    {"SYNC_TEMPO_LFO", "2", "Tempo"},
    {"TYPE_SORTIE_SEQUENCEUR", "0", "Up per Loop"},
    {"TYPE_SORTIE_SEQUENCEUR", "1", "Down per Loop"},
    {"TYPE_SORTIE_SEQUENCEUR", "2", "Rows 1-2 per Loop"},
    {"TYPE_SORTIE_SEQUENCEUR", "3", "Rows 1-3 per Loop"},
    {"TYPE_SORTIE_SEQUENCEUR", "4", "Rows 2-3 per Loop"},
    {"TYPE_SORTIE_SEQUENCEUR", "5", "Up per Step"},
    {"TYPE_SORTIE_SEQUENCEUR", "6", "Down per Step"},
    {"TYPE_SORTIE_SEQUENCEUR", "7", "Rows 1-2 per Step"},
    {"TYPE_SORTIE_SEQUENCEUR", "8", "Rows 1-3 per Step"},
    {"TYPE_SORTIE_SEQUENCEUR", "9", "Rows 2-3 per Step"},
    {"TYPE_SORTIE_SEQUENCEUR", "10", "Random"},
    {"TYPE_SORTIE_SEQUENCEUR", "11", "Held"},
    {"SUIVANT_PAS_SEQUENCEUR", "-1", "Stop"},
    {"SUIVANT_PAS_SEQUENCEUR", "0", "Step 1"},
    {"SUIVANT_PAS_SEQUENCEUR", "1", "Step 2"},
    {"SUIVANT_PAS_SEQUENCEUR", "2", "Step 3"},
    {"SUIVANT_PAS_SEQUENCEUR", "3", "Step 4"},
    {"SUIVANT_PAS_SEQUENCEUR", "4", "Step 5"},
    {"SUIVANT_PAS_SEQUENCEUR", "5", "Step 6"},
    {"SUIVANT_PAS_SEQUENCEUR", "6", "Step 7"},
    {"SUIVANT_PAS_SEQUENCEUR", "7", "Step 8"},
    {"SUIVANT_PAS_SEQUENCEUR", "8", "Random"},
    {"SUIVEUR_MODE", "0", "Fast"},
    {"SUIVEUR_MODE", "1", "Slow"},
    {"CHORUS_TYPE", "0", "1 Tap"},
    {"CHORUS_TYPE", "1", "2 Taps"},
    {"CHORUS_TYPE", "2", "3 Taps"},
    {"BODSHIFT_RANGE", "1", "2 Hz - 1 kHz"},
    {"BODSHIFT_RANGE", "2", "+-5 Hz"},
    {"BODSHIFT_RANGE", "3", "+-50 Hz"},
    {"BODSHIFT_RANGE", "4", "+-500 Hz"},
    {"BODSHIFT_RANGE", "5", "+-5 kHz"},
    {"POLYPHONIE", "0", "Mono"},
    {"POLYPHONIE", "1", "Poly All Voices"},
    {"POLYPHONIE", "2", "Poly"},
};

/** Texts the content cannot show: the engine's text for a family, when the
    value gives it ("" for every value). */
struct TextException
{
    const char* family;
    const char* engine;
};
constexpr TextException kTextExceptions[] = {
    {"TEMPS_RELEASE_VCA", "Note Hold"}, // the hold at the longest release of the amplifier envelopes
    {"FORMANT_VOYELLE", ""},            // the vowel letter of a continuous vowel position
};

/** Texts that depend on another parameter are compared in the setting the
    content shows: the LFOs' rates in the free clock mode. */
struct TextContext
{
    const char* engine;
    const char* other;
    float value;
};
constexpr TextContext kTextContexts[] = {
    {"RATE_LFO1", "SYNC_TEMPO_LFO1", 0.5f},
    {"RATE_LFO2", "SYNC_TEMPO_LFO2", 0.5f},
};

/** The first number of a text, its decimals and the unit that follows it
    (the engine's "R:0.25  L:0.75" gives 0.25). */
struct ShownNumber
{
    double value = 0.0;
    int decimals = 0;
    std::string unit;
};
std::optional<ShownNumber> ReadShownNumber(const std::string& text)
{
    const auto first = text.find_first_of("-0123456789");
    if (first == std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    ShownNumber shown;
    shown.value = std::strtod(text.c_str() + first, &end);
    const std::string number(text.c_str() + first, static_cast<const char*>(end));
    const auto point = number.find('.');
    shown.decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
    std::string rest(end);
    rest.erase(0, rest.find_first_not_of(' '));
    shown.unit = rest.substr(0, rest.find(' '));
    return shown;
}

/** How many base units (Hz, s, dB) one unit is. */
double UnitScale(const std::string& unit)
{
    if (unit == "kHz")
        return 1000.0;
    if (unit == "ms")
        return 0.001;
    return 1.0;
}

bool SameText(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

/** The value the engine receives for a plug-in value. */
float EngineValue(const ParamDescriptor& d, float normalized)
{
    float value = normalized;
    EXPECT_TRUE(PlugInHandler::ScaleParamValueToIProcessor(d, normalized, 0, value)) << d.mName;
    return value;
}

/** The file is read once per process, as in the plug-in: every test sees
    that one read. */
class ProductContentTest : public ContentReadTest
{
protected:
    static void SetUpTestSuite()
    {
        Processors().GetEntries().clear();
        ContentLoader loader(kInstrumentId, true, {});
        sResult = MultiThreadLoader::Load(loader, std::string(TRELLION_SOURCE_DIR) + "/resources/trellion_plugin.xml",
                                          "Test Host");
    }
    void SetUp() override
    {
        ContentReadTest::SetUp();
        mInstrumentId = kInstrumentId;
        ASSERT_EQ(sResult, 1);
    }

    /** The host parameters the content declares (the framework's reserved
        ones follow them). */
    std::vector<const ParamDescriptor*> ContentVst() const
    {
        const auto& list = Descriptors().mVstParamDescriptors;
        std::vector<const ParamDescriptor*> content;
        for (std::size_t i = 0; i + kReservedVst < list.size(); ++i)
            content.push_back(&list[i]);
        return content;
    }
    /** The content's value controls: bound to an engine value parameter, not
        a MIDI controller helper (those stay as the framework drives them). */
    std::vector<std::pair<const ParamDescriptor*, std::uint32_t>> ValueControls() const
    {
        std::vector<std::pair<const ParamDescriptor*, std::uint32_t>> controls;
        for (const ParamDescriptor* d : ContentVst())
        {
            const auto index = EngineIndices().find(d->mProcessorParamName);
            if (d->mTransmission == Transmission::kNotTransmitted || d->mIsMidiChannelParam ||
                index == EngineIndices().end() || kParameterTable[index->second].mKind != ParameterKind::kValue)
                continue;
            controls.emplace_back(d, index->second);
        }
        return controls;
    }

    static constexpr std::int32_t kInstrumentId = 2;
    static inline int sResult = 0;
};

TEST_F(ProductContentTest, ReadsWithItsOneEngine)
{
    ASSERT_EQ(Processors().GetEntries().size(), 1u);
    EXPECT_EQ(Processors().GetEntries()[0].mType, "./libtrellionEngine.so");
    EXPECT_TRUE(Processors().GetEntries()[0].mIsMain);

    EXPECT_EQ(Vst("Filter1_Cutoff").mProcessorParamName, "FREQ_FILTRE1");
    EXPECT_EQ(Vst("Filter1_Cutoff").mDisplayName, "Filter 1 Cutoff");
    EXPECT_EQ(Vst("EnvAUX2_Attack").mDisplayName, "Envelope AUX2 Attack");
    EXPECT_EQ(Vst("EnvAUX2_Attack").mProcessorParamName, "TEMPS_ATTAQUE_AUX2");
    EXPECT_EQ(Vst("Mix16_Link").mProcessorParamName, "LINK16_SUPERMIXE");
    EXPECT_EQ(Vst("SeqStep8_Value3").mProcessorParamName, "SORTIE3_PAS8_SEQUENCEUR");
    EXPECT_EQ(Vst("OscGroup2_Coarse").mDisplayName, "Oscillators 4-6 Coarse");
    EXPECT_EQ(Vst("Osc9_FM5In").mProcessorParamName, "IN_FM5_OSC9");
    EXPECT_EQ(Vst("Osc3_PulseWidth").mParentGroupName, "Oscillators");
    EXPECT_EQ(Vst("Osc3_PulseWidth").mGroupName, "Oscillator 3");
    EXPECT_EQ(Vst("Filter2_Type").GetItemCount(), 7u);
    EXPECT_TRUE(Vst("Amp1_Level").mMapping.CurveGivesPlainValues());
    EXPECT_EQ(Vst("VST3_CtrlAllSoundsOff").mProcessorParamName, "ALL_SOUNDS_OFF");
    EXPECT_EQ(Vst("VST3_CtrlAllNotesOff").mProcessorParamName, "ALL_NOTES_OFF");
    EXPECT_EQ(Internal("EngineData").mDefaultValue.GetSize(), 256u);
    // The MIDI controller helpers run for 2080 ids; host parameters added
    // since then (the rack's slots, then the four macros) take the ids past them.
    const auto& list = Descriptors().mVstParamDescriptors;
    ASSERT_EQ(list.size(), Descriptors().mFirstMIDIHelper + 2080 + 34);
    EXPECT_EQ(list[Descriptors().mFirstMIDIHelper + 2080].mName, "Rack_Slot1");
    EXPECT_EQ(list[Descriptors().mFirstMIDIHelper + 2083].mName, "Rack_Osc1");
    EXPECT_EQ(list[Descriptors().mFirstMIDIHelper + 2109].mName, "Rack_Amp2");
    EXPECT_EQ(list.back().mName, "__Macro4");
}

TEST_F(ProductContentTest, BindsEveryEngineParameterOnceOrSaysWhyNot)
{
    std::map<std::string, int> hostBindings;
    std::map<std::string, int> allBindings;
    for (const ParamDescriptor* d : ContentVst())
        if (d->mTransmission != Transmission::kNotTransmitted)
        {
            ++hostBindings[d->mProcessorParamName];
            ++allBindings[d->mProcessorParamName];
        }
    const auto& internal = Descriptors().mInternalParamDescriptors;
    for (std::size_t i = 0; i + kReservedInternal < internal.size(); ++i)
        if (internal[i].mTransmission != Transmission::kNotTransmitted)
            ++allBindings[internal[i].mProcessorParamName];

    for (const auto& [name, count] : allBindings)
        EXPECT_EQ(EngineIndices().count(name), 1u) << name << " is no engine parameter";
    for (const auto& entry : kParameterTable)
    {
        const std::string name = entry.mName;
        EXPECT_LE(allBindings[name], 1) << name << " is bound more than once";
        if (IsNoHostParameter(name))
            EXPECT_EQ(hostBindings[name], 0) << name;
        else
            EXPECT_EQ(hostBindings[name], 1) << name << " is not a host parameter";
    }
}

TEST_F(ProductContentTest, ValueTextsAgreeWithTheEngine)
{
    Processor::TrellionProcessor engine;
    std::size_t compared = 0;
    for (const auto& [d, index] : ValueControls())
    {
        const std::string family = FamilyOf(d->mProcessorParamName);
        for (const TextContext& context : kTextContexts)
            if (d->mProcessorParamName == context.engine)
                engine.SetParameter(EngineIndices().at(context.other), context.value);
        for (const float normalized : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        {
            const std::string shown = HostText(*d, normalized);
            const std::string expected = engine.MakeParameterText(index, EngineValue(*d, normalized));
            const auto excepted = std::find_if(std::begin(kTextExceptions), std::end(kTextExceptions), [&](auto& e) {
                return family == e.family && (e.engine[0] == '\0' || expected == e.engine);
            });
            if (excepted != std::end(kTextExceptions))
                continue;
            ++compared;
            const std::string where = d->mName + " at " + std::to_string(normalized) + ": \"" + shown +
                                      "\", the engine shows \"" + expected + "\"";
            if (d->mIsList)
            {
                const auto& items = d->GetItemList().mItems;
                if (items.size() == 160 && items.front() == "None")
                {
                    // A cable source: the engine shows the source number, the item its name.
                    const auto at = std::find(items.begin(), items.end(), shown);
                    const long position = static_cast<long>(at - items.begin());
                    EXPECT_EQ(expected, position == 0 ? std::string("none") : std::to_string(position - 1)) << where;
                    continue;
                }
                const auto named = std::find_if(std::begin(kNamedChoices), std::end(kNamedChoices), [&](auto& c) {
                    return family == c.family && expected == c.engine;
                });
                EXPECT_TRUE(SameText(shown, expected) || (named != std::end(kNamedChoices) && shown == named->item))
                    << where;
                continue;
            }
            const auto host = ReadShownNumber(shown);
            const auto own = ReadShownNumber(expected);
            ASSERT_TRUE(host && own) << where;
            // Each text rounds to its last decimal: they agree within both roundings.
            const double a = host->value * UnitScale(host->unit);
            const double b = own->value * UnitScale(own->unit);
            const double tolerance = 0.5 * std::pow(10.0, -host->decimals) * UnitScale(host->unit) +
                                     0.5 * std::pow(10.0, -own->decimals) * UnitScale(own->unit) +
                                     1e-6 * std::fabs(b);
            EXPECT_NEAR(a, b, tolerance) << where;
        }
    }
    EXPECT_GT(compared, 5u * 500u);
}

TEST_F(ProductContentTest, EveryShownTextTypedBackShowsItself)
{
    // A host's generic editor shows a value's text and takes it typed back:
    // the value read must show the same text, for every host parameter.
    std::size_t swept = 0;
    for (const ParamDescriptor& d : Descriptors().mVstParamDescriptors)
    {
        const VstParam param = HostParam(d);
        for (int step = 0; step <= 200; ++step)
        {
            const double normalized = step / 200.0;
            const std::string shown = HostParamText(param, normalized);
            const std::u16string typed(shown.begin(), shown.end());
            double read = -1.0;
            ASSERT_TRUE(param.fromString(typed.c_str(), read)) << d.mName << " at " << normalized << ": \"" << shown
                                                                << "\"";
            ASSERT_EQ(HostParamText(param, read), shown) << d.mName << " at " << normalized << " reads back as " << read;
            ++swept;
        }
    }
    EXPECT_GT(swept, 201u * 2000u);
}

TEST_F(ProductContentTest, ANumberTypedOnAListOfNumbersIsThatItem)
{
    struct Typed
    {
        const char* name;
        const char* text;
        /** The item's text; none: refused. */
        std::optional<std::string> item;
    };
    const Typed table[] = {
        {"Global_Voices", "7", "7"},           {"Global_Voices", " 7", "7"},  {"Global_Voices", "07", "7"},
        {"Global_Voices", "8 voices", "8"},    {"Global_Voices", "33", std::nullopt},
        {"SeqStep1_Length", " 1 ", "1"},       {"SeqStep1_Length", "8 ticks", "8"},
        {"Osc1_Range", "2", "2.000"},          {"Osc1_Range", "LFO", "LFO"},
        {"Global_VoiceMode", "Poly", "Poly"},  {"Global_VoiceMode", "1", "Poly All Voices"},
    };
    for (const Typed& row : table)
    {
        const VstParam param = HostParam(Vst(row.name));
        const std::string text = row.text;
        const std::u16string typed(text.begin(), text.end());
        double read = -1.0;
        const bool taken = param.fromString(typed.c_str(), read);
        EXPECT_EQ(taken, row.item.has_value()) << row.name << ", \"" << row.text << "\"";
        if (taken && row.item)
        {
            EXPECT_EQ(HostParamText(param, read), *row.item) << row.name << ", \"" << row.text << "\"";
        }
    }
}

TEST_F(ProductContentTest, DefaultsAreTheEngineDefaults)
{
    Processor::TrellionProcessor engine;
    for (const auto& [d, index] : ValueControls())
    {
        ASSERT_TRUE(d->mDefaultValue.IsFloat()) << d->mName;
        const float own = d->mDefaultValue.GetFloat();
        const float engineDefault = kParameterTable[index].mDefault;
        if (!d->mIsList)
        {
            EXPECT_FLOAT_EQ(own, engineDefault) << d->mName;
            continue;
        }
        // A list's default is an item: the one the engine's default stands for.
        EXPECT_EQ(engine.MakeParameterText(index, EngineValue(*d, own)), engine.MakeParameterText(index, engineDefault))
            << d->mName;
        EXPECT_FLOAT_EQ(own * static_cast<float>(d->GetItemCount() - 1),
                        std::round(own * static_cast<float>(d->GetItemCount() - 1)))
            << d->mName << " defaults between two items";
    }
    // Cables start free, except the default patch: the keyboard gate starts
    // envelope VCA1, and oscillator 1's sine feeds amplifier 1.
    const std::map<std::string, std::string> patch = {{"IN_TRIGG_ADSR_VCA1", "Keyboard Gate"},
                                                      {"INPUT_VCA1", "Oscillator 1 Sine"}};
    for (const ParamDescriptor* d : ContentVst())
    {
        const auto index = EngineIndices().find(d->mProcessorParamName);
        if (index == EngineIndices().end() || kParameterTable[index->second].mKind != ParameterKind::kCable)
            continue;
        const auto source = patch.find(d->mProcessorParamName);
        EXPECT_EQ(HostText(*d, d->mDefaultValue.GetFloat()), source == patch.end() ? "None" : source->second)
            << d->mName;
    }
}

TEST_F(ProductContentTest, KeepsTheVersionOfTheModule)
{
    EXPECT_EQ(Descriptors().mContentVersion,
              (std::array<std::uint8_t, 3>{Version::kMajor, Version::kMinor, Version::kRevision}));
    EXPECT_EQ(Descriptors().mInstrumentVersionGenerated, Version::kFullText);
}

/** The committed host ids: what every host project saved so far refers to. */
const std::string kIdTablePath = std::string(TRELLION_SOURCE_DIR) + "/resources/parameter-ids.txt";
constexpr std::size_t kFirstReleaseIdCount = 2982;

TEST_F(ProductContentTest, EveryHostParameterHasItsCommittedId)
{
    const ParameterIdTable table = ParameterIdTable::ReadFile(kIdTablePath);
    const auto& list = Descriptors().mVstParamDescriptors;
    std::string missing;
    for (std::uint32_t id = 0; id < list.size(); ++id)
    {
        const std::string* listed = table.NameOf(id);
        if (listed == nullptr)
            missing += std::to_string(id) + "\t" + list[id].mName + "\n";
        else
            EXPECT_EQ(*listed, list[id].mName) << "id " << id;
    }
    EXPECT_EQ(missing, "") << "new host parameters: append these lines to resources/parameter-ids.txt";
}

TEST_F(ProductContentTest, TheFirstReleasesIdsNeverChange)
{
    // FNV-1a over the table's first lines as released: editing one of them
    // moves saved automation to another parameter.
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t lines = 0;
    std::istringstream text(Corvane::Test::TempFolder::ReadFile(kIdTablePath));
    for (std::string line; lines < kFirstReleaseIdCount && std::getline(text, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        ++lines;
        for (const char c : line + "\n")
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    EXPECT_EQ(lines, kFirstReleaseIdCount);
    EXPECT_EQ(hash, 0x4b160f522038eef0u);
}

TEST_F(ProductContentTest, AParameterInsertedMidContentKeepsEveryOtherId)
{
    namespace fs = std::filesystem;
    const fs::path copy = mFolder / "resources";
    fs::copy(fs::path(TRELLION_SOURCE_DIR) / "resources", copy, fs::copy_options::recursive);
    const std::string main = (copy / "trellion_plugin.xml").string();
    std::string content = Corvane::Test::TempFolder::ReadFile(main);
    const auto vst = content.find("<vst>");
    ASSERT_NE(vst, std::string::npos);
    content.insert(vst + 5, R"(<param name="Inserted_Control" transmittedtoprocessor="0"/>)");
    mFolder.WriteFile("resources/trellion_plugin.xml", content);

    Processors().GetEntries().clear();
    const std::int32_t instrument = kInstrumentId + 1; // a descriptor set of its own
    ContentLoader loader(instrument, true, {});
    ASSERT_EQ(MultiThreadLoader::Load(loader, main, "Test Host"), 1);
    const InstrumentParamDesc& inserted = CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(instrument);
    const auto& original = Descriptors().mVstParamDescriptors;
    ASSERT_EQ(inserted.mVstParamDescriptors.size(), original.size() + 1);
    for (std::uint32_t id = 0; id < original.size(); ++id)
        EXPECT_EQ(inserted.mVstParamDescriptors[id].mName, original[id].mName) << "id " << id;
    EXPECT_EQ(inserted.GetParamIdFromName("Inserted_Control"), original.size());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
