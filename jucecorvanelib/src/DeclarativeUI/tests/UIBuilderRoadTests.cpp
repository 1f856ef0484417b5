// The build road, the constants section and predefined styles, on GUI files
// written into a temporary resources tree.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <filesystem>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// One failing GUI file: the label becomes the test's name, so it may hold only letters, digits and
// underscores, and the message is the part of the error after the file name.
struct RoadCase
{
    const char* label;
    std::string text;
    std::string message;
};

class RoadTest : public BuilderTest, public ::testing::WithParamInterface<RoadCase>
{
};

TEST_P(RoadTest, EndsWithTheLastError)
{
    const RoadCase& c = GetParam();
    // The name e.xml has to agree with the one in the expected error. The builder gets the
    // absolute path, but a parse error names the file relative to the resources folder.
    const std::string path = Write("gui_xml/e.xml", c.text);
    MakeBuilder();
    EXPECT_FALSE(builder->BuildUI(path));
    EXPECT_EQ(Error(), "[XML] Error on parse file gui_xml/e.xml : " + c.message);
}

// An empty file is reported as a missing rootnode, though the root element may have any name. The
// root component is registered as View Component, whatever name it was constructed with, so a
// label of that title counts as a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Failures, RoadTest,
    ::testing::Values(
        RoadCase{"EmptyFile", "", "Node (rootnode) required not defined "},
        RoadCase{"NoComponents", "<gui/>", "Node (components) required not defined "},
        RoadCase{"TwoComponentsOfOneName",
                 Gui("<label title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/><label title=\"A\" x=\"0\" y=\"0\" w=\"5\" "
                     "h=\"5\"/>"),
                 "Component A already found."},
        RoadCase{"TheRootsName", Gui("<label title=\"View Component\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"),
                 "Component View Component already found."},
        RoadCase{"UnknownMessageManagerParent",
                 Gui("<label title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>",
                     "<sharedcomponents><messagemanager parent=\"Nope\"/></sharedcomponents>"),
                 "Couldn't find component Nope (parent of messagemanager)"}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.label; });

TEST_F(BuilderTest, TheBaseReadsOnlyWholeNumbersAsParameterIds)
{
    ASSERT_TRUE(Build(Gui("<label title=\"a\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"))) << Error();
    bool internal = false;
    // The whole text has to be a number that fits an int: 12ab is not read as 12, and 99999999999
    // is too large, so both give -1. The qualified call runs the base class's version whatever a
    // derived builder overrides.
    for (const auto& [text, id] : std::vector<std::pair<std::string, int>>{
             {"42", 42}, {"0", 0}, {"-3", -3}, {"Cutoff", -1}, {"12ab", -1}, {"", -1}, {"99999999999", -1}})
        EXPECT_EQ(builder->UIBuilder::GetParamIdFromName("a", text, internal), id) << text;
}

TEST_F(BuilderTest, RootElementOfAnyNameBuildsTheTree)
{
    // Neither the element's name nor the absent syntax_version stops the build.
    ASSERT_TRUE(Build("<anything><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"><label title=\"a\" x=\"1\" y=\"2\" "
                      "w=\"30\" h=\"40\"/></components></anything>"))
        << Error();
    ASSERT_NE(Find("a"), nullptr);
    EXPECT_EQ(Find("a")->getParentComponent(), &root);
    EXPECT_EQ(Find("a")->getBounds(), juce::Rectangle<int>(1, 2, 30, 40));
    EXPECT_EQ(Find("View Component"), &root);
}

TEST_F(BuilderTest, MissingFileFailsAndStillWritesTheUsedComponents)
{
    MakeBuilder();
    // Set by hand, as Build() would write a main.xml and build that instead of a missing file.
    builder->SetBuildFlags(UIBuilder::kDumpUsedComponents);
    const std::string path = mFolder / "gui_xml/none.xml";
    EXPECT_FALSE(builder->BuildUI(path));
    // Unlike a parse error, this one gives the absolute path.
    EXPECT_EQ(Error(), "[XML] File not existing " + path);
    // The dump is named after the GUI file without its extension: none.xml gives
    // usedcomponents_none.csv.
    EXPECT_TRUE(std::filesystem::exists(Resources::GetInstance().GetUserDataFolder() + "usedcomponents_none.csv"));
}

TEST_F(BuilderTest, IncludedFileOfAnotherSyntaxVersionIsRefused)
{
    Write("gui_xml/inc.xml", "<gui syntax_version=\"2\"><components/></gui>");
    // The including file is version 1 and the included one version 2; the error names both.
    EXPECT_FALSE(Build(Gui("<xmlfile_component title=\"T\" filename=\"gui_xml/inc.xml\"/>", {}, 1)));
    EXPECT_EQ(Message(), "The file has an incompatible syntax version.\n  gui_xml/main.xml uses version 1.\n  "
                         "gui_xml/inc.xml uses version 2.\n");
}

TEST_F(BuilderTest, MidiConfigurationOfOtherSizeStopsTheConstructor)
{
    // CheckConfig() accepts only the numbers it was constructed with, so 128 controllers fail
    // where the fixture's default of 130 passes.
    FakeMidiConfig other(16, 128);
    try
    {
        TestBuilder b(&presetManager, &other, &root, 0);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(),
                  "MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side");
    }
}

TEST_F(BuilderTest, MessageManagerGoesToItsParentAfterTheComponents)
{
    // Gui() writes the sections ahead of the components, so P does not exist yet when the
    // messagemanager element comes up in the file; it can be found only because the parent is
    // looked up later.
    ASSERT_TRUE(Build(Gui("<label title=\"P\" x=\"0\" y=\"0\" w=\"50\" h=\"50\"/>",
                          "<sharedcomponents><messagemanager parent=\"P\"/></sharedcomponents>")))
        << Error();
    ASSERT_NE(Find("Message Manager"), nullptr);
    EXPECT_EQ(Find("Message Manager")->getParentComponent(), Find("P"));
}

// -- Constants ------------------------------------------------------------------

TEST_F(BuilderTest, ConstantNamesMayNotBeginWithADashOrADigit)
{
    for (const std::string name : {"2X", "-A", ""})
    {
        // Build() reuses an existing builder, so each name needs a reset to start without the
        // state of the last build.
        builder.reset();
        EXPECT_FALSE(Build(Gui({}, "<constants><string name=\"" + name + "\" value=\"v\"/></constants>")));
        EXPECT_EQ(Message(), "Constants can't begin with a '-' or a number: " + name);
    }
    builder.reset();
    // Only the first character is restricted: an underscore may lead, and dashes and digits may
    // follow.
    EXPECT_TRUE(Build(Gui({}, "<constants><string name=\"_2\" value=\"a\"/><string name=\"A-2\" value=\"b\"/>"
                              "</constants>")))
        << Error();
}

TEST_F(BuilderTest, ConstantsOfEveryKind)
{
    // W is 10 / 2 + 0 = 5, which also shows that a constant can use one declared before it. The
    // second S is skipped because of ignore-if-exists, so the first value stays.
    ASSERT_TRUE(Build(Gui({}, "<constants><double name=\"A\" value=\"10\"/><double name=\"W\" value=\"A/2 + PW\"/>"
                              "<string name=\"S\" value=\"one\"/><string name=\"S\" value=\"two\" ignore-if-exists=\"1\"/>"
                              "<color name=\"C\" value=\"#FF102030\"/></constants>")))
        << Error();
    const SShared& context = builder->GetContext();
    // The geometry constants are 0 while the constants are read.
    EXPECT_EQ(context.GetDoubleConstants().at("W"), 5.0);
    EXPECT_EQ(context.GetStringConstants().at("S"), "one");
    EXPECT_EQ(context.GetColourConstants().at("C").getARGB(), 0xFF102030u);
    EXPECT_EQ(context.GetStringConstants().count("PRODUCT_NAME"), 1u);

    builder.reset();
    // The same pair of strings fails when the flag is written as true instead of 1.
    EXPECT_FALSE(Build(Gui({}, "<constants><string name=\"S\" value=\"one\"/>"
                               "<string name=\"S\" value=\"two\" ignore-if-exists=\"true\"/></constants>")));
}

TEST_F(BuilderTest, UnknownConstantKindOnlyLogsAndTheGuiIsBuilt)
{
    Corvane::Test::CapturingLogSink log;
    // The unknown kind makes BuildUI() return false, yet the components after it are still built,
    // as the last check shows.
    EXPECT_FALSE(Build(Gui("<label title=\"a\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>",
                           "<constants><int name=\"A\" value=\"1\"/></constants>")));
    EXPECT_TRUE(log.Contains("[XML] Constants Node not existing int title = A"));
    EXPECT_NE(Find("a"), nullptr);
}

TEST_F(BuilderTest, BlockIndexNamesAreReservedInTheFirstSyntax)
{
    const std::string section = "<constants><string name=\"MY_BLOCK_IDX_2\" value=\"x\"/></constants>";
    // The reserved text is found inside a longer name: MY_BLOCK_IDX_2 is refused for containing
    // BLOCK_IDX.
    EXPECT_FALSE(Build(Gui({}, section, 1)));
    EXPECT_EQ(Message(), "Constant MY_BLOCK_IDX_2 conflicts with macro BLOCK_IDX reserved by ParamBlockSelector.");
    builder.reset();
    EXPECT_TRUE(Build(Gui({}, section, 2))) << Error();
}

TEST_F(BuilderTest, BuiltInsOfSlotBuildsAndOfASecondBuild)
{
    const std::vector<std::string> instruments{"2", "3"};
    // The list is passed by address and taken back at the end, since the preset manager outlives
    // this test's local vectors.
    presetManager.SetInstrumentList(&instruments);
    // A builder for slot 1 gets neither of the two counts; the one for slot 0 below does.
    MakeBuilder(1);
    ASSERT_TRUE(Build(Gui({}))) << Error();
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().count("INSTRUMENTS_NB"), 0u);
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().count("VARIATIONS_NB"), 0u);

    MakeBuilder(0);
    ASSERT_TRUE(Build(Gui({}))) << Error();
    // Two keys in the list give 3, one more than its size.
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().at("INSTRUMENTS_NB"), 3.0);
    const std::vector<std::string> more{"2", "3", "4", "5"};
    presetManager.SetInstrumentList(&more);
    builder->SetHosted(true);
    // The builder exists, so Build() runs it a second time. The built-ins keep the values of the
    // first build: still 3 although the list now has four keys, and __HOSTED__ still 0 although
    // the flag was set in between.
    ASSERT_TRUE(Build(Gui({}))) << Error();
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().at("INSTRUMENTS_NB"), 3.0);
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().at("__HOSTED__"), 0.0);
    presetManager.SetInstrumentList(nullptr);
}

TEST_F(BuilderTest, AnInstrumentKeyThatIsNoWholeNumberIsNotCountedAmongTheVariations)
{
    const std::vector<std::string> plain{"2", "3"};
    presetManager.SetInstrumentList(&plain);
    MakeBuilder(0);
    ASSERT_TRUE(Build(Gui({}))) << Error();
    // The count for the valid keys alone serves as the reference, so the test does not depend on
    // how it is worked out.
    const double expected = builder->GetContext().GetDoubleConstants().at("VARIATIONS_NB");

    // Holds the same valid keys, 2 and 3, among others that must not add to the count. Reading
    // 12abc as far as its digits go would bring in an instrument 12.
    const std::vector<std::string> junk{"2", "12abc", "", "3", "-4"};
    presetManager.SetInstrumentList(&junk);
    Corvane::Test::CapturingLogSink log;
    MakeBuilder(0);
    ASSERT_TRUE(Build(Gui({}))) << Error();
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().at("VARIATIONS_NB"), expected) << "12abc is no instrument 12";
    EXPECT_TRUE(log.Contains("Instrument key \"12abc\" is not a whole number from 0: not counted"));
    EXPECT_TRUE(log.Contains("Instrument key \"-4\" is not a whole number from 0: not counted"));
    presetManager.SetInstrumentList(nullptr);
}

TEST_F(BuilderTest, DefaultSkinWithoutSkinsIsIgnored)
{
    Corvane::Test::CapturingLogSink log;
    // The log is shared by the whole process, so the level is saved and put back. The build in
    // between is checked with EXPECT, not ASSERT, because a fatal failure would return before the
    // level is restored.
    const int saved = CLog::GetInstance().GetCategoryLevel("gui");
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    EXPECT_TRUE(Build(Gui({}, "<constants><string name=\"__SKIN__\" value=\"a\"/></constants>"))) << Error();
    CLog::GetInstance().SetCategoryLevel("gui", saved);
    EXPECT_TRUE(log.Contains("[UIBuilder] Found __SKIN__ macro definition but no skins are available. Let's ignore it."));
    EXPECT_EQ(builder->GetContext().GetStringConstants().count("__SKIN__"), 0u);
}

// -- Predefined styles -------------------------------------------------------------

TEST_F(BuilderTest, ComponentsReadTheirMergedStyleAndTheTableEndsWithTheBuild)
{
    // Big takes w = 40 from Base and replaces its h of 10 with 20, hence the 40 by 20 label.
    const std::string styles = "<predefined-styles><predefined-style title=\"Base\" w=\"40\" h=\"10\"/>"
                               "<predefined-style title=\"Big:Base\" h=\"20\"/></predefined-styles>";
    ASSERT_TRUE(Build(Gui("<label title=\"l\" predefined-style=\"Big\" x=\"0\" y=\"0\"/>", styles))) << Error();
    EXPECT_EQ(Find("l")->getBounds(), juce::Rectangle<int>(0, 0, 40, 20));
    // The styles lived in the build's documents: a later lookup fails cleanly.
    EXPECT_TRUE(builder->GetContext().styles.empty());
}

TEST_F(BuilderTest, MergedStyleContent)
{
    MakeBuilder();
    // The style table points into this document, which therefore has to live until the checks are
    // done.
    auto document = std::make_unique<XmlDocument>(
        "<s><predefined-style title=\"Base\" a=\"1\" b=\"1\"><x/></predefined-style>"
        "<predefined-style title=\"Big:Base\" b=\"2\" c=\"2\"><y/></predefined-style></s>",
        XmlParseMode::kDefault, "styles");
    ASSERT_TRUE(builder->BuildPredefinedStylesNode(document->Root()));
    XmlNode* big = builder->GetContext().styles.at("Big");
    std::string attributes;
    for (XmlAttribute* a = big->first_attribute(); a != nullptr; a = a->next_attribute())
        attributes += std::string(a->name()) + "=" + a->value() + " ";
    // The base's attributes come first, with b already replaced, then those Big adds; the title is
    // not among them.
    EXPECT_EQ(attributes, "a=1 b=2 c=2 ");
    std::string children;
    for (XmlNode* n = XMLUtils::FirstChildElement(*big); n != nullptr; n = XMLUtils::NextSiblingElement(*n))
        children += n->name();
    // Children are not replaced but joined, the base's x before Big's own y.
    EXPECT_EQ(children, "xy");
}

TEST_F(BuilderTest, StyleSectionErrors)
{
    // A base has to be declared before the style that inherits from it, so the same two styles in
    // reverse order fail. The messages are compared in full, runs of spaces included.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<predefined-style title=\"Big:Base\"/><predefined-style title=\"Base\"/>",
         "Style    Base not found in predefined styles so Big:Base can't inherits from"},
        {"<predefined-style title=\"Base\"/><predefined-style title=\"Base\"/>",
         "Style    Base already found    in predefined styles"},
        {"<if constant=\"2\"><predefined-style title=\"A\"/></if>", "<if>: constant must evaluate to 0 or 1."},
        {"<bogus/>", "predefined-styles    - Node not existing    bogus"}};
    for (const auto& [section, message] : cases)
    {
        builder.reset();
        EXPECT_FALSE(Build(Gui({}, "<predefined-styles>" + section + "</predefined-styles>")));
        EXPECT_EQ(Message(), message);
    }
}

TEST_F(BuilderTest, StylesFromLoopsAndConstantsFromIncludedFiles)
{
    Write("gui_xml/c.xml", "<gui syntax_version=\"2\"><constants><double name=\"K\" value=\"7\"/></constants></gui>");
    // The loop includes both ends and puts its variable into the text: ${i}0 gives 10 for S1 and
    // 20 for S2. The constant K from the included file supplies the height of 7.
    ASSERT_TRUE(Build(Gui("<label title=\"a\" predefined-style=\"S1\" x=\"0\" y=\"0\" h=\"K\"/>"
                          "<label title=\"b\" predefined-style=\"S2\" x=\"0\" y=\"0\" h=\"5\"/>",
                          "<constants><xmlfile filename=\"gui_xml/c.xml\"/></constants><predefined-styles>"
                          "<for src=\"i\" from=\"1\" to=\"2\"><predefined-style title=\"S${i}\" w=\"${i}0\"/></for>"
                          "</predefined-styles>")))
        << Error();
    EXPECT_EQ(Find("a")->getBounds(), juce::Rectangle<int>(0, 0, 10, 7));
    EXPECT_EQ(Find("b")->getWidth(), 20);
}

TEST_F(BuilderTest, StylesOfAnIncludedComponentFileAreGoneAfterIt)
{
    Write("gui_xml/inc.xml", "<gui syntax_version=\"2\"><constants><double name=\"K\" value=\"7\"/></constants>"
                             "<predefined-styles><predefined-style title=\"S\" w=\"5\"/></predefined-styles>"
                             "<components><label title=\"in\" predefined-style=\"S\" x=\"0\" y=\"0\" h=\"5\"/>"
                             "</components></gui>");
    // The included file's own label finds style S, but the label after the include does not, and
    // that ends the build with an error.
    EXPECT_FALSE(Build(Gui("<xmlfile_component title=\"T\" filename=\"gui_xml/inc.xml\"/>"
                           "<label title=\"out\" predefined-style=\"S\" x=\"0\" y=\"0\" w=\"K\" h=\"5\"/>")));
    EXPECT_EQ(Message(), "Style S not existing");
    EXPECT_NE(Find("in"), nullptr);
    // Constants differ from styles here: K from the included file is still defined after it.
    EXPECT_EQ(builder->GetContext().GetDoubleConstants().at("K"), 7.0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
