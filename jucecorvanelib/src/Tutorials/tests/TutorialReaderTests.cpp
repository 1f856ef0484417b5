// Reading tutorial folders: file order and categories, the step table, the
// rejections and their log lines, zones and tooltips, parameter values,
// presets and the update tour; the titles and the category groups.

#include "jucecorvanelib/src/Tutorials/tests/TutorialTestSupport.h"

#include "basictools/exception/CException.h"

#include <clocale>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Reads folders of tutorial XML files into plain data and checks the result without building a
// GUI. A test writes files into the fixture's folder, calls Read, and looks at the returned
// tutorials and at what the read leaves in the fixture: parameter ids, the news tour's name and
// whether categories were seen. Faults in a tutorial's content drop that tutorial and are checked
// by their log line, whereas malformed attributes end the whole read with an exception. The last
// tests cover two free functions, for display titles and for grouping by category.
class TutorialReader : public TutorialTest
{
protected:
    bool Logged(const std::string& text) const { return log.Contains(text); }
};

TEST_F(TutorialReader, ListsFilesAtAnyDepthByNameWithCategoriesCarriedOver)
{
    // The file in the subfolder is listed between "a" and "c", so order goes by file name and not
    // by path. By path, "sub/b.xml" would come last.
    WriteTutorial("sub/b.xml", Screen());
    WriteTutorial("a.xml", Screen());
    WriteTutorial("c.xml", "<category title=\"Sound\"/>" + Screen());
    WriteTutorial("d.xml", Screen());
    WriteTutorial("notes.txt", Screen());
    // The extension has to be ".xml" in lower case; this file and the text file are both left out.
    WriteTutorial("e.XML", Screen());
    const std::vector<Tutorial> tutorials = Read();
    ASSERT_EQ(Names(tutorials), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(tutorials[0].category, "Main Panel") << "the very first file without a category";
    // The category runs on from file to file in reading order. Renaming or adding a file can
    // therefore change the category of those after it that name none.
    EXPECT_EQ(tutorials[1].category, "Main Panel") << "carried over from the file before";
    EXPECT_EQ(tutorials[2].category, "Sound");
    EXPECT_EQ(tutorials[3].category, "Sound");
    EXPECT_TRUE(hasCategories);
    EXPECT_EQ(tutorials[1].path, TutorialFolder() + "/sub/b.xml");
}

TEST_F(TutorialReader, SameNameInTwoFoldersIsTwoTutorialsOrderedByPath)
{
    // Written in the order z, y, so that the expected result Y, Z cannot come from the order of
    // creation. Equal names are settled by path.
    WriteTutorial("z/t.xml", "<category title=\"Z\"/>" + Screen());
    WriteTutorial("y/t.xml", "<category title=\"Y\"/>" + Screen());
    const std::vector<Tutorial> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 2u);
    EXPECT_EQ(tutorials[0].category, "Y");
    EXPECT_EQ(tutorials[1].category, "Z");
}

TEST_F(TutorialReader, MissingFolderAndBrokenFilesAddNothing)
{
    EXPECT_TRUE(Read().empty()) << "no tutorial folder at all";
    WriteTutorial("ok.xml", Screen());
    // Three ways to be unusable: badly nested XML, a root element other than the expected one, and
    // an empty file. None of them keeps "ok.xml" from being read.
    Write("gui_xml/tutorials/broken.xml", "<rootnode><screen cond=\"next\"></rootnode>");
    Write("gui_xml/tutorials/other.xml", "<gui>" + Screen() + "</gui>");
    Write("gui_xml/tutorials/empty.xml", "");
    EXPECT_EQ(Names(Read()), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(Logged("Tutorials - Error parsing the XML document broken"));
}

/** One file's children and whether it is listed, with the line its rejection logs. */
struct RejectionCase
{
    const char* label;
    std::string children;
    bool listed;
    // Left empty in rows where the tutorial is kept, in which case the log is not checked.
    std::string logLine;
};

TEST_F(TutorialReader, RejectsBrokenStepsWithTheirLogLines)
{
    // Each expected line ends with the tutorial's name, "t", preceded by the screen's title "S"
    // where the message gives one. Some rows are near misses that have to pass, such as a skipped
    // child between set and screen, or a hidden body with an unknown style.
    const std::vector<RejectionCase> cases{
        {"screen without cond", "<screen title=\"S\"/>", false,
         "Tutorials - No condition has been specified to go to the next step : S t"},
        {"empty cond", "<screen cond=\"\" title=\"S\"/>", false,
         "Tutorials - No condition has been specified to go to the next step : S t"},
        {"unknown cond", "<screen cond=\"later\"/>", false, "Tutorials - The specified condition is unknownlater t"},
        {"set then set", "<set/><set/>" + Screen(), false, "Tutorials - The node 'Set' isn't followed by a node 'Screen't"},
        {"set, skipped child, screen", "<set/><category skip=\"1\" title=\"X\"/>" + Screen(), true, ""},
        {"trailing set", Screen() + "<set/>", false, "Tutorials - The node 'Set' isn't followed by a node 'Screen't"},
        {"unknown style", Screen({}, "<body style=\"huge\" text=\"x\"/>"), false,
         "Tutorials - Style doesn't exists  : huge t"},
        {"body without style", Screen({}, "<body text=\"x\"/>"), false, "Tutorials - Style doesn't exists  :  t"},
        {"hidden unknown style", Screen({}, "<body hide=\"1\" style=\"huge\" text=\"x\"/>"), true, ""},
        {"zone without h", Screen("title=\"S\"", "<zone x=\"1\" y=\"2\" w=\"3\"/>"), false,
         "Tutorials - A zone is missing a mandatory argument for step S t"},
        {"tooltip without text", Screen("title=\"S\"", "<tooltip id=\"a\"/>"), false,
         "Tutorials - A tooltip is missing a mandatory argument for step S t"},
        {"two unpositioned tooltips", Screen("title=\"S\"", "<tooltip id=\"a\" text=\"1\"/><tooltip id=\"a\" text=\"2\"/>"),
         false, "Tutorials - This tooltip already has empty coords S t"},
        {"unpositioned and positioned tooltips",
         Screen({}, "<tooltip id=\"a\" text=\"1\"/><tooltip id=\"a\" text=\"2\" x=\"1\" y=\"1\" w=\"9\"/>"), true, ""},
        {"missing preset", Screen("preset=\"\\Nope\\P\""), false, "Tutorials - Preset not found  : \\Nope\\P t"},
        {"unknown element", Screen() + "<note/>", true, ""},
    };
    for (const RejectionCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The log is emptied and the same file overwritten for every row, so a line or tutorial
        // from an earlier case cannot satisfy a later one.
        log.Clear();
        WriteTutorial("t.xml", c.children);
        EXPECT_EQ(Read().size(), c.listed ? 1u : 0u);
        if (!c.logLine.empty())
        {
            EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
        }
    }
}

TEST_F(TutorialReader, StepTableEndsWithTheLastScreen)
{
    // A set has no step of its own: its signals are put in front of those of the screen that
    // follows. Set, screen, screen and category thus make two steps.
    WriteTutorial("t.xml", "<set><signal dest=\"R\" slot=\"Int\" value=\"1\"/></set>" +
                               Screen("title=\"One\" text=\"Hello\"",
                                      "<signal dest=\"R\" slot=\"Text\" value=\"a|b\"/><body style=\"tips\" text=\"Tip\"/>"
                                      "<body style=\"image\" path=\"p.png\"/>") +
                               Screen() + "<category title=\"Late\"/>");
    const std::vector<Tutorial> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 1u);
    const Tutorial& tutorial = tutorials[0];
    ASSERT_EQ(tutorial.steps.size(), 2u) << "a category after the last screen adds no step";
    // The category applies to the whole tutorial even when it stands after the last screen.
    EXPECT_EQ(tutorial.category, "Late");
    const TutoStep& first = tutorial.steps[0];
    ASSERT_EQ(first.preSignals.size(), 2u) << "the set's signals first, then the screen's";
    EXPECT_EQ(first.preSignals[0].slot, "Int");
    // The reader keeps the value as one string and does not split it at the bar.
    EXPECT_EQ(first.preSignals[1].value, "a|b");
    EXPECT_EQ(first.screen.title, "One");
    // The screen's title and text attributes become the first two items, and its two body elements
    // follow: title, body, tips, image. An image item holds its path in the text field.
    ASSERT_EQ(first.screen.items.size(), 4u);
    EXPECT_EQ(first.screen.items[0].style, kTutoStyleTitle);
    EXPECT_EQ(first.screen.items[1].style, kTutoStyleBody);
    EXPECT_EQ(first.screen.items[1].text, "Hello");
    EXPECT_EQ(first.screen.items[2].style, kTutoStyleTips);
    EXPECT_EQ(first.screen.items[3].style, kTutoStyleImage);
    EXPECT_EQ(first.screen.items[3].text, "p.png");
    EXPECT_EQ(first.screen.cond, kTutoConditionNext);
    // The fallback name fills only the title field. It adds no title item, so the item list of
    // this screen is empty.
    EXPECT_EQ(tutorial.steps[1].screen.title, "t") << "without a title the tutorial's name";
    EXPECT_TRUE(tutorial.steps[1].screen.items.empty());
}

TEST_F(TutorialReader, ReadsZonesAndTooltips)
{
    // Three zones are written and two are kept: hide="1" drops one, while hide="0" counts as
    // visible. Both tooltips share the id "a" and end up in one group, in file order.
    WriteTutorial("t.xml", Screen("components=\"A;B\"",
                                  "<zone id=\"z\" x=\"1\" y=\"2\" w=\"30\" h=\"40\" parent=\"P\" offset-y=\"7\"/>"
                                  "<zone x=\"5\" y=\"5\" w=\"5\" h=\"5\" hide=\"1\"/>"
                                  "<zone x=\"6\" y=\"6\" w=\"6\" h=\"6\" hide=\"0\"/>"
                                  "<tooltip id=\"a\" text=\"one\\ntwo\" x=\"3\" y=\"4\" w=\"50\"/>"
                                  "<tooltip id=\"a\" text=\"free\"/>"));
    const std::vector<Tutorial> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 1u);
    const TutoScreen& screen = tutorials[0].steps[0].screen;
    EXPECT_EQ(screen.components, "A;B");
    ASSERT_EQ(screen.zones.size(), 2u) << "the hidden zone is not stored";
    EXPECT_EQ(screen.zones[0].id, "z");
    EXPECT_EQ(screen.zones[0].rect, juce::Rectangle<int>(1, 2, 30, 40));
    EXPECT_EQ(screen.zones[0].parent, "P");
    EXPECT_EQ(screen.zones[0].offsetY, 7);
    EXPECT_EQ(screen.zones[1].rect, juce::Rectangle<int>(6, 6, 6, 6));
    const std::vector<TutoTooltip>& group = screen.tooltips.at("a");
    ASSERT_EQ(group.size(), 2u);
    // The file holds a backslash followed by the letter n, which the reader turns into a real line
    // break.
    EXPECT_EQ(group[0].text, "one\ntwo");
    // The tooltip gives no height, so its rectangle gets height 1.
    EXPECT_EQ(group[0].rect, juce::Rectangle<int>(3, 4, 50, 1));
    EXPECT_FALSE(group[0].noPosition);
    EXPECT_TRUE(group[1].noPosition);
}

TEST_F(TutorialReader, ParameterTitlesSetMappedOrNormalisedValuesOrOnlyBind)
{
    // The four titles cover the possible outcomes: "SetToMapped:3" stores 3 as a mapped value,
    // "x:0.5" stores 0.5 as a normalised one, "Cutoff" has no colon and only binds its parameter,
    // and "Nothing" has no id and is dropped.
    names = {{"Cutoff", 7}, {"Mode", 3}, {"Drive", 11}};
    WriteTutorial("t.xml", "<set>"
                           "<multiple_params param=\"Mode\" title=\"SetToMapped:3\"/>"
                           "<multiple_params param=\"Drive\" title=\"x:0.5\"/>"
                           "<multiple_params param=\"Cutoff\" title=\"Cutoff\"/>"
                           "<multiple_params param=\"Nothing\" title=\"y:1\"/>"
                           "</set>" +
                               Screen());
    // A host's comma locale reads the same values.
    for (const char* locale : {"C", "de_DE.UTF-8"})
    {
        SCOPED_TRACE(locale);
        // setlocale returns null if the system lacks the locale. The test then fails outright,
        // since it would otherwise run twice under "C" and prove nothing.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "install locales-all";
        const std::vector<Tutorial> tutorials = Read();
        // Restored before any check, so that a failing assertion cannot leave the comma locale set
        // for the tests that follow.
        std::setlocale(LC_ALL, "C");
        ASSERT_EQ(tutorials.size(), 1u);
        const std::vector<TutoParamSet>& sets = tutorials[0].steps[0].paramSets;
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0].paramId, 3);
        EXPECT_TRUE(sets[0].mapped);
        EXPECT_FLOAT_EQ(sets[0].value, 3.0f);
        EXPECT_EQ(sets[1].paramId, 11);
        EXPECT_FALSE(sets[1].mapped);
        EXPECT_FLOAT_EQ(sets[1].value, 0.5f);
        // The ids stand in file order and include 7, which has no stored value. The second pass
        // expects the same three, so reading again must not add duplicates.
        EXPECT_EQ(paramIds, (std::vector<int>{3, 11, 7})) << "an unresolved parameter is dropped";
    }
}

TEST_F(TutorialReader, AParameterTitlesValueIsItsWholeTextOrTheTutorialIsLeftOut)
{
    names = {{"Mode", 3}, {"Drive", 11}};
    // A normalised value lies from 0 to 1; a mapped one is the parameter's own.
    for (const std::string title : {"SetToMapped:3x", "SetToMapped:", "x:1.5", "x:0.5 ", "x:nan", "x:-0.1"})
    {
        SCOPED_TRACE(title);
        log.Clear();
        // Covers trailing text, a missing number, values above 1 and below 0, a trailing space and
        // "nan". One bad value leaves out the whole tutorial, not just the parameter.
        WriteTutorial("t.xml", "<set><multiple_params param=\"Drive\" title=\"" + title + "\"/></set>" + Screen());
        EXPECT_TRUE(Read().empty());
        EXPECT_TRUE(Logged("Tutorials - attribute title has no number in range after ':': \"" + title + "\" t"));
    }
    // Negative numbers are refused only for normalised values; a mapped -4 is kept as it is.
    WriteTutorial("t.xml", "<set><multiple_params param=\"Mode\" title=\"SetToMapped:-4\"/></set>" + Screen());
    const std::vector<Tutorial> tutorials = Read();
    ASSERT_EQ(tutorials.size(), 1u);
    EXPECT_FLOAT_EQ(tutorials[0].steps[0].paramSets[0].value, -4.0f);
}

TEST_F(TutorialReader, AcceptsAWindowsPresetValueBelowThePresetsRoot)
{
    const std::string root = mFolder.Path() + "/presets";
    // The preset is a real file, because resolving depends on whether it exists: "Bank/P" is
    // found, and "Bank/Q" below gives an empty string.
    Write("presets/Bank/P", "preset");
    WriteTutorial("t.xml", Screen("preset=\"\\Bank\\P\""));
    const std::vector<Tutorial> tutorials = Read(root);
    ASSERT_EQ(tutorials.size(), 1u);
    EXPECT_EQ(tutorials[0].steps[0].preset, "\\Bank\\P") << "kept as written";
    // The backslashes are turned into slashes and the path is put below the root, while the step
    // itself still holds the text as written.
    EXPECT_EQ(ResolveTutorialPreset(root, "\\Bank\\P"), root + "/Bank/P");
    EXPECT_EQ(ResolveTutorialPreset(root, root + "/Bank/P"), root + "/Bank/P") << "a path by itself";
    EXPECT_EQ(ResolveTutorialPreset(root, "\\Bank\\Q"), "");
}

TEST_F(TutorialReader, NewsTourIsNamedEvenWhenItsTutorialIsRejected)
{
    // The screen has no condition, so the tutorial is rejected, yet its name is recorded. The news
    // name can thus refer to a tutorial that is not in the list.
    WriteTutorial("whatsnew.xml", "<screen is-news-tuto=\"true\"/>");
    EXPECT_TRUE(Read().empty());
    EXPECT_EQ(newsTutoName, "whatsnew");
}

TEST_F(TutorialReader, AttributeErrorsEndTheWholeReading)
{
    // Every write replaces the same file, so each read meets exactly one bad attribute. Here "yes"
    // is not accepted as a truth value.
    WriteTutorial("t.xml", Screen("is-news-tuto=\"yes\""));
    EXPECT_ANY_THROW(Read());
    WriteTutorial("t.xml", Screen({}, "<zone x=\"1\" y=\"1\" w=\"1\" h=\"1\" parent=\"P\" offset-y=\"down\"/>"));
    EXPECT_ANY_THROW(Read());
    WriteTutorial("t.xml", Screen({}, "<zone x=\"abc\" y=\"1\" w=\"1\" h=\"1\"/>"));
    EXPECT_ANY_THROW(Read()) << "once read as 0";
    // The number is larger than 2147483647, the highest value of a 32-bit int, and must throw
    // instead of wrapping round.
    WriteTutorial("t.xml", Screen({}, "<tooltip id=\"a\" text=\"t\" x=\"99999999999\" y=\"1\" w=\"1\"/>"));
    EXPECT_ANY_THROW(Read()) << "past an int";
    // The signal has no destination, and that too throws instead of only rejecting the tutorial.
    WriteTutorial("t.xml", "<set><signal slot=\"Int\"/></set>" + Screen());
    EXPECT_ANY_THROW(Read());
}

TEST(TutorialTitles, DisplayTitles)
{
    // In these cases the title is the first part between underscores that is neither empty nor a
    // number. "_7__Wave" passes over an empty part, "7" and another empty part to reach "Wave";
    // "12" has no such part and stays whole.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"03_Filters", "Filters"}, {"Overview", "Overview"}, {"My_Sound", "My"}, {"12", "12"}, {"_7__Wave", "Wave"}};
    for (const auto& [name, title] : cases)
        EXPECT_EQ(GetTutoDisplayTitle(name), title) << name;
}

TEST(TutorialTitles, CategoriesGroupInOrderOfTheirFirstTutorial)
{
    // "c" returns to a category that "b" interrupted. It has to join the first group and not open
    // a third, and "Sound" stays ahead of "Main" because it was met first, not by alphabet.
    const std::vector<Tutorial> tutorials{{"a", "Sound", "", {}}, {"b", "Main", "", {}}, {"c", "Sound", "", {}}};
    const std::vector<TutoCategory> groups = GroupTutorialsByCategory(tutorials);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Sound");
    EXPECT_EQ(groups[0].tutorials, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(groups[1].tutorials, (std::vector<std::string>{"b"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test

