// GUI files a user or a skin may hand in that used to crash or mislead the
// builder: files including each other, numbers no integer holds, counts that
// would loop for ever, a gradient without length. Each gives a clear error
// or a sane result.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"


namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Body for an included file: bare sections with no root size. Actions() below supplies a
// components element with x, y, w and h, so its result can serve as a main file.
std::string File(const std::string& sections) { return "<gui syntax_version=\"2\">" + sections + "</gui>"; }

/** A GUI file of syntax version 2 with an empty root and these actions. */
std::string Actions(const std::string& actions)
{
    return "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"></components><actions>" +
           actions + "</actions></gui>";
}

// The count is passed as text, not as an int, so that values such as "12abc" or "2000000000" reach
// the builder's own parsing exactly as a file would hold them.
std::string LinkedParams(const std::string& count)
{
    return Actions("<linkedcompparamdispatcher title=\"L\" param_prefix=\"Slot\" param_suffix=\"_Level\" "
                   "params_count=\"" +
                   count + "\"/>");
}

// The title is built from the file name, so a chain through a.xml and b.xml holds the components
// Ta.xml and Tb.xml and a clash of titles can't be what stops the build.
std::string IncludeComponents(const std::string& file)
{
    return "<components><xmlfile_component title=\"T" + file + "\" filename=\"gui_xml/" + file +
           "\"/></components>";
}

// One row of the table below: the files to put on disk, the main text handed to Build() and the
// outcome expected from it.
struct BadFile
{
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // has to be unique there and hold only letters, digits and underscores.
    const char* name;
    // The keys are bare names such as a.xml. The test puts the folder in front when it writes
    // them, which has to match the filename attributes in the XML.
    std::map<std::string, std::string> files; // gui_xml/<name> -> text
    std::string main;
    // A pointer rather than a string, so that null can stand for success. An empty text would not
    // do: it is found in every message and would check no wording.
    const char* error; // expected in the message; null: the build succeeds
};

class BadGuiFileTest : public BuilderTest, public ::testing::WithParamInterface<BadFile>
{
};

// Runs once for each row: the included files are written, the main text is built, then either
// success or a failure with the expected words is checked.
TEST_P(BadGuiFileTest, GivesAClearErrorOrASaneResult)
{
    const BadFile& c = GetParam();
    // The includes have to be on disk before Build(), which is where they get read.
    for (const auto& [name, text] : c.files)
        Write("gui_xml/" + name, text);
    const bool built = Build(c.main);
    // Success rows return here, because the search further down must not be given a null pointer.
    if (c.error == nullptr)
    {
        EXPECT_TRUE(built) << Error();
        return;
    }
    EXPECT_FALSE(built);
    // The text only has to occur somewhere in the message, so a row may leave out the tail, as the
    // one for "wide" does with its coordinates.
    EXPECT_NE(Message().find(c.error), std::string::npos) << Message();
}

// An include error names the chain from the repeated file on: main -> c -> d -> c is reported as c
// -> d -> c. Including a.xml twice side by side has to succeed, so it is the chain of open files
// that counts, not every file seen so far. For "wide", x fits an int by itself, but the right edge
// 2147483000 + 1000 = 2147484000 is above 2147483647. check-bounds="false" lets such rows get past
// the parent's bounds check, which otherwise answers first, as for AnXBeyondTheParent.
INSTANTIATE_TEST_SUITE_P(
    Table, BadGuiFileTest,
    ::testing::Values(
        BadFile{"ComponentFileIncludingItself",
                {{"a.xml", File(IncludeComponents("a.xml"))}},
                Gui("<xmlfile_component title=\"A\" filename=\"gui_xml/a.xml\"/>"),
                "GUI files include each other: gui_xml/a.xml -> gui_xml/a.xml"},
        BadFile{"ComponentFilesIncludingEachOther",
                {{"a.xml", File(IncludeComponents("b.xml"))}, {"b.xml", File(IncludeComponents("a.xml"))}},
                Gui("<xmlfile_component title=\"A\" filename=\"gui_xml/a.xml\"/>"),
                "GUI files include each other: gui_xml/a.xml -> gui_xml/b.xml -> gui_xml/a.xml"},
        BadFile{"TheMainFileIncludedByItsInclude",
                {{"a.xml", File(IncludeComponents("main.xml"))}},
                Gui("<xmlfile_component title=\"A\" filename=\"gui_xml/a.xml\"/>"),
                "GUI files include each other: gui_xml/main.xml -> gui_xml/a.xml -> gui_xml/main.xml"},
        BadFile{"ConstantsFilesIncludingEachOther",
                {{"c.xml", File("<constants><xmlfile filename=\"gui_xml/d.xml\"/></constants>")},
                 {"d.xml", File("<constants><xmlfile filename=\"gui_xml/c.xml\"/></constants>")}},
                Gui("", "<constants><xmlfile filename=\"gui_xml/c.xml\"/></constants>"),
                "GUI files include each other: gui_xml/c.xml -> gui_xml/d.xml -> gui_xml/c.xml"},
        BadFile{"TemplateFileIncludingItself",
                {{"t.xml", File("<templates><template-xml-file filename=\"gui_xml/t.xml\"/></templates>")}},
                Gui("", "<templates><template-xml-file filename=\"gui_xml/t.xml\"/></templates>"),
                "GUI files include each other: gui_xml/t.xml -> gui_xml/t.xml"},
        BadFile{"TheSameFileIncludedTwiceSideBySide",
                {{"a.xml", File("<components></components>")}},
                Gui("<xmlfile_component title=\"A\" filename=\"gui_xml/a.xml\"/>"
                    "<xmlfile_component title=\"B\" filename=\"gui_xml/a.xml\"/>"),
                nullptr},
        BadFile{"AnXBeyondTheParent", {}, Gui("<label title=\"far\" x=\"99999999999\" y=\"0\" w=\"5\" h=\"5\"/>"),
                "Horizontal Bounds Failure: far"},
        BadFile{"AnXNoIntegerHolds", {}, Gui("<label title=\"far\" check-bounds=\"false\" x=\"99999999999\" y=\"0\" w=\"5\" h=\"5\"/>"),
                "Position X out of range for component far (x=99999999999.000000)"},
        BadFile{"ARightEdgeNoIntegerHolds", {},
                Gui("<label title=\"wide\" check-bounds=\"false\" x=\"2147483000\" y=\"0\" w=\"1000\" h=\"5\"/>"),
                "Position X out of range for component wide"},
        BadFile{"ANegativeWidth", {}, Gui("<label title=\"neg\" x=\"0\" y=\"0\" w=\"-5\" h=\"5\"/>"),
                "Width is negative or null for component neg (w=-5.000000)"},
        BadFile{"AnIntegerAttributeAboveTheIntRange", {},
                "<gui syntax_version=\"99999999999\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"/></gui>",
                "attribute syntax_version too big: 99999999999.000000 (max 2147483647)"},
        BadFile{"AnIntegerAttributeBelowTheIntRange", {},
                "<gui syntax_version=\"-99999999999\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\"/></gui>",
                "attribute syntax_version out of range: -99999999999.000000"},
        BadFile{"AParameterCountBeyondAnyInstrument", {}, LinkedParams("2000000000"),
                "attribute params_count too big: 2000000000 (max 1000000)"},
        BadFile{"ANegativeParameterCount", {}, LinkedParams("-3"), "attribute params_count out of range: -3.000000"},
        BadFile{"AParameterCountWithTrailingLetters", {}, LinkedParams("12abc"),
                "Unknown operator 'a', did you mean 'and' ? in expression:\n12abc\n"},
        BadFile{"AParameterCountOfThree", {}, LinkedParams("3"), nullptr},
        BadFile{"AnAnimationTimeNoIntegerHolds", {},
                Actions("<knob-mover title=\"M\" component=\"View Component\" time-ms=\"99999999999\" "
                        "nb-step=\"10\" type=\"show\"/>"),
                "attribute time-ms too big: 99999999999.000000 (max 2147483647)"},
        BadFile{"AZeroSizeGradient", {},
                Gui("<label title=\"flat\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" bg-color=\"FF102030\" bg-gradient=\"1\" "
                    "gradient-color=\"0,FFFF0000;1,FF0000FF\" gradient-size=\"0\"/>"),
                nullptr}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The table only shows that such a label builds; this paints it. With no length to spread over,
// the pixels must show the first stop, FFFF0000, and neither the last stop nor the bg-color
// FF102030.
TEST_F(BuilderTest, AZeroSizeGradientPaintsItsFirstColourFlat)
{
    ASSERT_TRUE(Build(Gui("<label title=\"flat\" x=\"0\" y=\"0\" w=\"50\" h=\"50\" bg-color=\"FF102030\" bg-gradient=\"1\" "
                          "gradient-color=\"0,FFFF0000;1,FF0000FF\" gradient-size=\"0\"/>")))
        << Error();
    SmartComponent* flat = Find("flat");
    ASSERT_NE(flat, nullptr);
    // The last argument clears the image to transparent, so a label that painted nothing would
    // fail the comparison as well.
    juce::Image image(juce::Image::ARGB, 50, 50, true);
    juce::Graphics g(image);
    flat->paintEntireComponent(g, false);
    // Two opposite corners and the centre, so a blend running across, down or diagonally would
    // show up in at least one of them.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{25, 25}, std::pair{49, 49}})
        EXPECT_EQ(image.getPixelAt(x, y).getARGB(), 0xFFFF0000u) << x << "," << y;
}

// Label and root have the same 300 x 200 size but different opaque colours, so a row or column
// missed at an edge would let FF102030 through.
TEST_F(BuilderTest, AFullSizeLabelWithOnlyABackgroundCoversTheRootsColour)
{
    ASSERT_TRUE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\" bg-color=\"FF102030\">"
                      "<label title=\"full\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" bg-color=\"FFFF0000\"/>"
                      "</components></gui>"))
        << Error();
    juce::Image image(juce::Image::ARGB, 300, 200, true);
    juce::Graphics g(image);
    // Painting the root paints its children over it, which puts the label on top of the root's own
    // background.
    root.paintEntireComponent(g, false);
    // Counting gives a single failure with the number of wrong pixels instead of up to 60000
    // separate ones.
    int uncovered = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            uncovered += image.getPixelAt(x, y).getARGB() != 0xFFFF0000u ? 1 : 0;
    EXPECT_EQ(uncovered, 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
