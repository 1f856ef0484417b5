// The factory presets' text description, the records built from it over the
// product's parameters, and the files written where the plug-in ships them.

#include "tools/trellion_presetgen/FactoryPresetBuilder.h"
#include "tools/trellion_presetgen/FactoryPresetText.h"

#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/singleton/CSingleton.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "testsupport/TempFolder.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Corvane;
using Corvane::Test::TempFolder;
using Tools::FactoryPresetBuilder;
using Tools::FactoryPresetSource;
using Tools::FactoryPresetText;

namespace
{
// Loading and looking up must use the same number, or Product would return descriptors that the
// load did not fill.
constexpr std::int32_t kInstrument = 2;

/** The product's parameters, read once for the whole program. */
const WrapperLib::InstrumentParamDesc& Product()
{
    // A static initialised by a lambda runs once, on the first call, however many tests ask for
    // the product.
    static const bool read = [] {
        WrapperLib::ContentLoader loader(kInstrument, true, {});
        return MultiThreadLoader::Load(loader, TRELLION_SOURCE_DIR "/resources/trellion_plugin.xml", "Test Host") == 1;
    }();
    // Checked on each call, so after a failed load every test that uses the product reports it,
    // not just the first.
    EXPECT_TRUE(read);
    return CSingleton<WrapperLib::InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(kInstrument);
}

// Returns the message for comparison. When nothing is thrown the result is "no error", which
// matches no expected text, so a missing refusal fails the test. Other exception types pass
// through to the test framework.
std::string ErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "no error";
}

// A source that Build accepts as it stands when the values are valid, so each test changes just
// the part it is about.
FactoryPresetSource Preset(std::vector<std::pair<std::string, std::string>> values, std::string type = "Bass")
{
    FactoryPresetSource source;
    source.bank = "Bank";
    source.name = "Name";
    source.type = std::move(type);
    // Reads source.type because the parameter has been moved from. A type other than Bass gets no
    // subtype, as "Synth Bass" might not belong to it.
    source.subtype = source.type == "Bass" ? "Synth Bass" : "";
    source.characteristics = {"Analog", "Warm"};
    source.comment = "A bass for the tests.";
    source.values = std::move(values);
    return source;
}

// Maps a stored value back to plain units, so tests can compare with the number written in the
// description. The name must be a known parameter, since its id is dereferenced unchecked.
float Plain(const std::string& name, float normalized)
{
    const auto& d = Product().GetDescriptor(*Product().GetParamIdFromName(name));
    return d.mMapping.NormalizedToPlain(normalized);
}
} // namespace

TEST(FactoryPresetText, ReadsPresetsWithTheDefaultDesigner)
{
    // The comment after the first header must be gone before the closing bracket is looked for,
    // and the empty line between the presets must not end anything.
    const auto presets = FactoryPresetText::Parse("# the bank\n"
                                                  "designer = Corvane\n"
                                                  "[Essentials/Warm Bass]   # a comment\n"
                                                  "type = Bass\n"
                                                  "subtype = Synth Bass\n"
                                                  "characteristics = Analog, Dark ,\n"
                                                  "comment = Low and round.\n"
                                                  "featured = yes\n"
                                                  "Filter1_Cutoff = 1.2 kHz\n"
                                                  "\n"
                                                  "[Essentials/Lead]\n"
                                                  "designer = Someone\n");
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].bank, "Essentials");
    EXPECT_EQ(presets[0].name, "Warm Bass");
    EXPECT_EQ(presets[0].designer, "Corvane");
    EXPECT_EQ(presets[0].subtype, "Synth Bass");
    // The blanks around "Dark" and the empty part after the last comma are gone.
    EXPECT_EQ(presets[0].characteristics, (std::vector<std::string>{"Analog", "Dark"}));
    EXPECT_EQ(presets[0].comment, "Low and round.");
    EXPECT_TRUE(presets[0].featured);
    ASSERT_EQ(presets[0].values.size(), 1u);
    // The value keeps its unit and inner blank; splitting them is left to the builder.
    EXPECT_EQ(presets[0].values[0], (std::pair<std::string, std::string>{"Filter1_Cutoff", "1.2 kHz"}));
    // A designer inside a preset replaces the default for that preset alone.
    EXPECT_EQ(presets[1].designer, "Someone");
    EXPECT_FALSE(presets[1].featured);
}

TEST(FactoryPresetText, RefusesWhatItCannotRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[Bank/Name\n", "line 1: a preset header ends with ']'"},
        {"[NoBank]\n", "line 1: a preset header is [Bank/Name]"},
        {"\n[A/B]\nno value here\n", "line 3: expected key = value"},
        {"type = Bass\n", "line 1: only \"designer\" comes before the first preset"},
        {"[A/B]\nX = 1\nX = 2\n", "line 3: X is given twice"},
        {"[A/B]\n[A/B]\n", "line 2: preset A/B is given twice"},
        {"[A/B]\nfeatured = maybe\n", "line 2: featured is yes or no"},
    };
    for (const auto& [text, error] : cases)
        EXPECT_EQ(ErrorOf([&] { FactoryPresetText::Parse(text); }), error) << text;
}

TEST(FactoryPresetBuilder, GivesEverySavedParameterItsPlainValueOrItsDefault)
{
    // The values cover the kinds of input: a number with its unit, a number without one, and list
    // items given by name.
    const FactoryPresetBuilder builder(Product(), "Trellion 3");
    const auto record = builder.Build(Preset({{"Filter1_Cutoff", "1.2 kHz"},
                                              {"Amp1_Level", "-14"},
                                              {"EnvVCA1_Release", "350 ms"},
                                              {"Filter1_Mode", "LowPass 24dB"},
                                              {"Filter1_AudioIn", "Oscillator 1 Ramp"}}));
    // Compared with a tolerance because the value went through the float mapping twice, to
    // normalized and back.
    EXPECT_NEAR(Plain("Filter1_Cutoff", record.floatValues.at("Filter1_Cutoff")), 1.2f, 1e-4f);
    EXPECT_NEAR(Plain("Amp1_Level", record.floatValues.at("Amp1_Level")), -14.0f, 1e-3f);
    EXPECT_NEAR(Plain("EnvVCA1_Release", record.floatValues.at("EnvVCA1_Release")), 350.0f, 0.05f);
    // List values are the item's index over the last index, so 1/3 fits index 1 in a list of four.
    EXPECT_FLOAT_EQ(record.floatValues.at("Filter1_Mode"), 1.0f / 3.0f);
    // The same rule with a long list: index 1 of 160 items.
    EXPECT_FLOAT_EQ(record.floatValues.at("Filter1_AudioIn"), 1.0f / 159.0f);
    // Untouched parameters keep their defaults; the patch's own defaults too.
    EXPECT_FLOAT_EQ(record.floatValues.at("Filter2_Cutoff"), 1.0f);
    EXPECT_FLOAT_EQ(record.floatValues.at("Amp1_AudioIn"), 3.0f / 159.0f);
    // A parameter without a float default goes to stringValues, and all 256 zero bytes have to
    // survive the copy.
    EXPECT_EQ(record.stringValues.at("EngineData"), std::string(256, '\0'));
    // MIDI controller helpers are no preset values.
    EXPECT_EQ(record.floatValues.count("VST3_PitchBend"), 0u);
    // The macros carry the default names, at rest and unmapped.
    EXPECT_EQ(record.stringValues.at("__Macro1_Name"), "Brightness");
    EXPECT_EQ(record.stringValues.at("__Macro4_Name"), "Movement");
    EXPECT_FLOAT_EQ(record.floatValues.at("__Macro1"), 0.0f);

    EXPECT_EQ(record.id.name, "Name");
    EXPECT_EQ(record.id.pack, "Bank");
    EXPECT_TRUE(record.id.factory);
    EXPECT_EQ(record.id.instrumentType, 2u);
    EXPECT_EQ(record.id.GetType(), "Bass");
    EXPECT_EQ(record.id.GetSubtype(), "Synth Bass");
    // The whole map is compared, so an extra key would fail as well.
    EXPECT_EQ(record.id.characteristics, (std::map<std::string, std::vector<std::string>>{{"Characteristics", {"Analog", "Warm"}}}));
    EXPECT_EQ(record.id.comment, "A bass for the tests.");
}

TEST(FactoryPresetBuilder, RefusesValuesThePluginCouldNotHold)
{
    const FactoryPresetBuilder builder(Product(), "Trellion 3");
    // The cases follow the order of the checks. A name is looked up first, then the number is
    // read, then the unit is compared and the range tested last. "+20 dB" therefore fails as a
    // number, while "20 dB" is read correctly and fails on the range.
    const std::pair<std::pair<std::string, std::string>, const char*> cases[] = {
        {{"Filter1_Cutof", "1 kHz"}, "Bank/Name: Filter1_Cutof: no such parameter"},
        {{"Filter1_Cutoff", "1200 Hz"}, "Bank/Name: Filter1_Cutoff: the unit is \"kHz\", not \"Hz\""},
        {{"Filter1_Cutoff", "fast"}, "Bank/Name: Filter1_Cutoff: \"fast\" is no number"},
        {{"Amp1_Level", "+20 dB"}, "Bank/Name: Amp1_Level: \"+20 dB\" is no number"},
        {{"Amp1_Level", "20 dB"}, "Bank/Name: Amp1_Level: 20 dB is outside -100.000000 .. 12.000000"},
        {{"Filter1_Mode", "LowPass 48dB"}, "Bank/Name: Filter1_Mode: no item \"LowPass 48dB\""},
        {{"VST3_PitchBend", "0.5"}, "Bank/Name: VST3_PitchBend: presets do not keep this parameter"},
    };
    for (const auto& [value, error] : cases)
        EXPECT_EQ(ErrorOf([&] { builder.Build(Preset({value})); }), error) << value.first;
    // The type is checked before any parameter value, so an empty value list is enough here.
    EXPECT_EQ(ErrorOf([&] { builder.Build(Preset({}, "Banjo")); }),
              "Bank/Name: type \"Banjo\" is not one of the product's types");
    auto otherTypes = Preset({});
    // "Pluck" is refused because it is not listed under Bass; subtypes are looked up within the
    // chosen type only.
    otherTypes.subtype = "Pluck";
    EXPECT_EQ(ErrorOf([&] { builder.Build(otherTypes); }), "Bank/Name: subtype \"Pluck\" is not one of type Bass");
    auto unknown = Preset({});
    // "Warm" is accepted, so the message has to name the second entry.
    unknown.characteristics = {"Warm", "Squelchy"};
    EXPECT_EQ(ErrorOf([&] { builder.Build(unknown); }),
              "Bank/Name: characteristic \"Squelchy\" is not one of the product's characteristics");
}

TEST(FactoryPresetBuilder, WritesTheBankAndTheFeaturedListInOrder)
{
    TempFolder folder;
    auto first = Preset({{"Amp1_Level", "-6 dB"}});
    // The names sort opposite to their order in the list, so a featured list sorted by name would
    // fail the test.
    first.name = "B Second";
    first.featured = true;
    // Placed between the two featured presets to show that it is written as a file but skipped in
    // the list.
    auto hidden = Preset({});
    hidden.name = "Not Featured";
    auto second = Preset({});
    second.bank = "Other";
    second.name = "A First";
    second.featured = true;
    // The presets root is the temporary folder itself; the product folder is created below it.
    FactoryPresetBuilder(Product(), "Trellion 3").Write({first, hidden, second}, folder.Path());

    JuceCorvaneLib::PresetData read;
    // Read back through the preset reader, so the test covers the file format as well as the path.
    // Reading must succeed before the values are worth checking.
    ASSERT_TRUE(JuceCorvaneLib::PresetData::ReadPresetFile(folder / "Trellion 3/Factory/Bank/B Second", read, 0));
    EXPECT_NEAR(Plain("Amp1_Level", read.floatValues.at("Amp1_Level")), -6.0f, 1e-3f);
    EXPECT_TRUE(read.id.factory);
    EXPECT_TRUE(std::filesystem::exists(folder / "Trellion 3/Factory/Bank/Not Featured"));

    XmlDocument document;
    ASSERT_TRUE(ParseXmlFile(folder / "Trellion 3/presets.featured.xml", document));
    std::vector<std::string> items;
    for (const XmlNode* item = FindXmlChild(document.Root(), "item"); item != nullptr; item = NextXmlSibling(item))
        items.push_back(GetRequiredXmlAttribute(item, "path"));
    // Paths are relative to the presets root and start with the product's folder. The second one
    // shows that each preset keeps its own bank.
    EXPECT_EQ(items, (std::vector<std::string>{"Trellion 3/Factory/Bank/B Second", "Trellion 3/Factory/Other/A First"}));
}

// Runs the real description through the parser and the builder, so a mistyped parameter, unit or
// item in it fails here.
TEST(FactoryPresetBuilder, TheShippedDescriptionBuilds)
{
    std::ifstream in(TRELLION_SOURCE_DIR "/resources/presets/factory.presets");
    std::stringstream text;
    text << in.rdbuf();
    const auto presets = FactoryPresetText::Parse(text.str());
    // Has to be an ASSERT: an unreadable file gives empty text and no presets, and front() on an
    // empty vector is undefined.
    ASSERT_GE(presets.size(), 13u) << "the default preset and a bank of at least twelve";
    EXPECT_EQ(presets.front().name, "Init");
    EXPECT_TRUE(presets.front().featured) << "the first featured preset is the default one";
    const FactoryPresetBuilder builder(Product(), "Trellion 3");
    for (const FactoryPresetSource& preset : presets)
    {
        // Build writes nothing, so every preset is checked and a failure in one does not hide
        // those after it.
        EXPECT_NO_THROW(builder.Build(preset)) << preset.name;
        EXPECT_EQ(preset.designer, "Factory") << preset.name;
        EXPECT_GE(preset.characteristics.size(), 2u) << preset.name;
        EXPECT_LE(preset.characteristics.size(), 4u) << preset.name;
        // Comparing two conditions states a rule in both directions: a Template preset has no
        // subtype, and any other type must have one.
        EXPECT_EQ(preset.subtype.empty(), preset.type == "Template") << preset.name;
        EXPECT_FALSE(preset.comment.empty()) << preset.name;
    }
}
