/*
 * Tests check-layers.sh, which reads include lines and refuses those that point from a lower layer
 * to a higher one. Scratch trees hold a few sources that are read as text and never compiled; a
 * test runs the script over its tree and looks for file, line and quoted text in the output.
 * Tables of cases cover the layers between top-level folders, the ranks inside the GUI library,
 * and registration calls named in its core. Exit codes are expected to be 0 for no findings, 1 for
 * findings and 2 for a missing tree.
 */
#include "scripts/tests/RunScript.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace
{

using Outcome = Corvane::Test::ScriptOutcome;

Outcome RunCheck(const std::string& tree)
{
    return Corvane::Test::RunScript("check-layers.sh", tree);
}

} // namespace

TEST(CheckLayers, TheRepositoryIncludesNoHigherLayer)
{
    const Outcome outcome = RunCheck(TRELLION_SOURCE_DIR);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

// One include in one file. The include keeps its quotes or angle brackets, since both forms are
// tested and it is pasted after #include as it stands.
struct LayerCase
{
    const char* file;
    const char* include;
    bool allowed;
};

// Names each case in test listings by what it checks, not by its bytes.
void PrintTo(const LayerCase& c, std::ostream* os)
{
    std::string include = c.include;
    // Only quoted includes are trimmed: "plugin/Entry.h" is 16 characters with its quotes, so
    // substr(1, 14) leaves the path. Angle brackets stay and show the other form.
    if (include.front() == '"')
        include = include.substr(1, include.size() - 2);
    *os << c.file << (c.allowed ? " may include " : " may not include ") << include;
}

// Adds nothing to the fixture but the row type; each row builds its own tree in the test body.
class CheckLayersOnAScratchTree : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P(CheckLayersOnAScratchTree, NamesTheFileAndIncludeOfAHigherLayer)
{
    const LayerCase& c = GetParam();
    Corvane::Test::TempFolder tree;
    // These three files include only downwards, so they must add no finding: an allowed row
    // expects exit code 0 for the whole tree.
    tree.WriteFile("basictools/Log.h", "#pragma once\n");
    tree.WriteFile("wrapperlib/src/VST3/BaseController.h", "#include \"jucecorvanelib/src/basics/Thing.h\"\n");
    tree.WriteFile("jucecorvanelib/src/basics/Thing.h", "#include \"basictools/Log.h\"\n#include <vector>\n");
    tree.WriteFile(c.file, std::string("#pragma once\n\n#include ") + c.include + "\n");

    const Outcome outcome = RunCheck(tree.Path());
    if (c.allowed)
    {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        return;
    }
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find(std::string(c.file) + ":3:"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(c.include), std::string::npos) << outcome.output;
}

// The first rows go from one top-level layer to another. A relative path counts by where it leads:
// from jucecorvanelib/src/widgets, three steps up reach the root, so the ../../../wrapperlib path
// is refused like the full one. Files under tests/ may include upwards. Some targets, such as
// plugin/Entry.h, do not exist in the scratch tree, so the verdict has to rest on the path alone.
// A target folder outside the known order, such as Newfolder, is refused.
INSTANTIATE_TEST_SUITE_P(
    Includes, CheckLayersOnAScratchTree,
    ::testing::Values(
        LayerCase{"jucecorvanelib/src/widgets/Knob.h", "\"wrapperlib/src/VST3/BaseController.h\"", false},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "<wrapperlib/src/VST3/BaseController.h>", false},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"../../../wrapperlib/src/VST3/BaseController.h\"", false},
        LayerCase{"basictools/Paths.h", "\"engine/core/Engine.h\"", false},
        LayerCase{"wrapperlib/src/GUI/View.h", "\"plugin/Entry.h\"", false},
        LayerCase{"jucecorvanelib/src/widgets/tests/KnobTests.cpp", "\"wrapperlib/src/VST3/BaseController.h\"", true},
        LayerCase{"wrapperlib/src/GUI/View.h", "\"jucecorvanelib/src/basics/Thing.h\"", true},
        LayerCase{"plugin/Entry.cpp", "\"wrapperlib/src/VST3/BaseController.h\"", true},
        LayerCase{"jucecorvanelib/src/widgets/Knob.h", "\"../DeclarativeUI/SmartComponent.h\"", true},
        LayerCase{"jucecorvanelib/src/basics/Other.h", "\"../basics/Thing.h\"", true},
        // The GUI library's own folders, bottom to top.
        LayerCase{"jucecorvanelib/src/DeclarativeUI/UIBuilder.cpp", "\"jucecorvanelib/src/widgets/Knob.h\"", false},
        LayerCase{"jucecorvanelib/src/DeclarativeUI/UIBuilder.cpp", "\"../widgets/Knob.h\"", false},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"jucecorvanelib/src/PresetBrowser/Browser.h\"", false},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"jucecorvanelib/src/dialogs/MessagePopup.h\"", false},
        LayerCase{"jucecorvanelib/src/graphics/Drawable.h", "\"jucecorvanelib/src/DeclarativeUI/SmartComponent.h\"", false},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"jucecorvanelib/src/Newfolder/Thing.h\"", false},
        LayerCase{"jucecorvanelib/src/dialogs/MessagePopup.h", "\"jucecorvanelib/src/widgets/Button.h\"", true},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"jucecorvanelib/src/Preset/IPresetManager.h\"", true},
        // The database and its browser lie below the tag and playlist files
        // that mirror into it, the tutorials below the toolbar that opens them.
        LayerCase{"jucecorvanelib/src/PresetBrowser/BrowserToolbar.cpp", "\"jucecorvanelib/src/Json/TagFile.h\"", false},
        LayerCase{"jucecorvanelib/src/Json/TagFile.cpp", "\"jucecorvanelib/src/PresetBrowser/Database.h\"", true},
        LayerCase{"jucecorvanelib/src/Tutorials/TutoWindow.h", "\"jucecorvanelib/src/PresetBrowser/ToolWindow.h\"", false},
        LayerCase{"jucecorvanelib/src/PresetBrowser/BrowserToolbar.cpp", "\"jucecorvanelib/src/Tutorials/Editor.h\"", true},
        LayerCase{"jucecorvanelib/src/PresetBrowser/Menus.cpp", "\"../UserPresets/TagsController.h\"", false},
        LayerCase{"jucecorvanelib/src/SampleBrowser/List.cpp", "\"jucecorvanelib/src/Registration/BrowserViews.h\"", false},
        LayerCase{"jucecorvanelib/src/Registration/BrowserViews.cpp", "\"jucecorvanelib/src/SampleBrowser/List.h\"", true},
        LayerCase{"jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTests.cpp", "\"jucecorvanelib/src/widgets/Knob.h\"",
                  true}));

// The GUI library's folders from the bottom, one rank each.
const char* const kGuiOrder[] = {"Utils", "Undo", "AudioFile", "Performance", "Preset", "Samples", "graphics",
                                 "DeclarativeUI", "widgets", "dialogs", "actions", "Midi", "basics", "debug",
                                 "Tutorials", "PresetBrowser", "Json", "UserPresets", "MultiColumnBrowser",
                                 "SampleBrowser", "sounddesigner", "Registration"};

// Each pass pairs neighbours, so a folder in the middle gets two files from two passes: Undo gets
// Down.h as the upper one of Utils and Undo, then Up.h as the lower one of Undo and AudioFile. The
// different names keep them from overwriting each other.
TEST(CheckLayers, EachGuiFolderMayIncludeTheOneBelowButNotTheOneAbove)
{
    Corvane::Test::TempFolder tree;
    const std::size_t count = sizeof kGuiOrder / sizeof kGuiOrder[0];
    // The last folder has no upper neighbour, so 22 folders make 21 pairs.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const std::string lower = kGuiOrder[i];
        const std::string upper = kGuiOrder[i + 1];
        tree.WriteFile("jucecorvanelib/src/" + lower + "/Up.h",
                       "#pragma once\n\n#include \"jucecorvanelib/src/" + upper + "/Down.h\"\n");
        tree.WriteFile("jucecorvanelib/src/" + upper + "/Down.h",
                       "#pragma once\n\n#include \"jucecorvanelib/src/" + lower + "/Up.h\"\n");
    }

    const Outcome outcome = RunCheck(tree.Path());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const std::string lower = kGuiOrder[i];
        const std::string upper = kGuiOrder[i + 1];
        EXPECT_NE(outcome.output.find("jucecorvanelib/src/" + lower + "/Up.h:3: #include \"jucecorvanelib/src/" +
                                      upper + "/Down.h\""),
                  std::string::npos)
            << lower << " includes " << upper << "\n"
            << outcome.output;
        // The colon matters: the finding for Up.h quotes the path of Down.h too, but followed by a
        // quotation mark, so only a finding in Down.h itself would match.
        EXPECT_EQ(outcome.output.find("jucecorvanelib/src/" + upper + "/Down.h:"), std::string::npos)
            << upper << " includes " << lower << "\n"
            << outcome.output;
    }
}

TEST(CheckLayers, AFolderNotInTheOrderIsNamedAtEachOfItsSourcesAndWhereItIsIncluded)
{
    Corvane::Test::TempFolder tree;
    tree.WriteFile("jucecorvanelib/src/Newfolder/Thing.h", "#pragma once\n\n#include <vector>\n");
    tree.WriteFile("jucecorvanelib/src/Newfolder/Thing.cpp", "#include \"jucecorvanelib/src/Utils/XMLUtils.h\"\n");
    tree.WriteFile("jucecorvanelib/src/Newfolder/tests/ThingTests.cpp", "#include <gtest/gtest.h>\n");
    tree.WriteFile("jucecorvanelib/src/widgets/Knob.cpp", "#include <vector>\n#include \"../Newfolder/Thing.h\"\n");

    const Outcome outcome = RunCheck(tree.Path());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("jucecorvanelib/src/Newfolder/Thing.h:1: (folder Newfolder/ is not in"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("jucecorvanelib/src/Newfolder/Thing.cpp:1: (folder Newfolder/ is not in"),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("jucecorvanelib/src/widgets/Knob.cpp:2: #include \"../Newfolder/Thing.h\""),
              std::string::npos)
        << outcome.output;
    // The test source lies in the same unknown folder but under tests/, which is exempt.
    EXPECT_EQ(outcome.output.find("ThingTests.cpp"), std::string::npos) << outcome.output;
}

struct CoreCallCase
{
    const char* file;
    const char* line;
    bool reported;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CoreCallCase.
void PrintTo(const CoreCallCase& c, std::ostream* os)
{
    *os << c.file << (c.reported ? " may not hold " : " may hold ") << c.line;
}

class CheckLayersOnTheCore : public ::testing::TestWithParam<CoreCallCase>
{
};

TEST_P(CheckLayersOnTheCore, NamesTheFileAndLineWhereTheCoreCallsAFamily)
{
    const CoreCallCase& c = GetParam();
    Corvane::Test::TempFolder tree;
    tree.WriteFile(c.file, std::string("#include <vector>\n\nnamespace Corvane\n{\n") + c.line + "\n}\n");

    const Outcome outcome = RunCheck(tree.Path());
    if (!c.reported)
    {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        return;
    }
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find(std::string(c.file) + ":5: " + c.line), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("may not name a family's registration"), std::string::npos) << outcome.output;
}

// The core is the DeclarativeUI folder without its tests. There a call is refused even with a
// space before the bracket, and so is a declaration; a mention in a comment passes. The same names
// may stand in Registration, which calls the families, and in widgets, which defines one.
INSTANTIATE_TEST_SUITE_P(
    Calls, CheckLayersOnTheCore,
    ::testing::Values(
        CoreCallCase{"jucecorvanelib/src/DeclarativeUI/UIBuilderComponents.cpp", "        RegisterWidgetTags(registry);",
                     true},
        CoreCallCase{"jucecorvanelib/src/DeclarativeUI/Signals/Slots.cpp", "    RegisterTutorialActionTags (actions);",
                     true},
        CoreCallCase{"jucecorvanelib/src/DeclarativeUI/LibraryTags.h",
                     "void RegisterDialogTags(TagRegistry<WidgetCreator>& registry);", true},
        CoreCallCase{"jucecorvanelib/src/DeclarativeUI/UIBuilderComponents.cpp",
                     "    // The top runs RegisterWidgetTags(registry) for us.", false},
        CoreCallCase{"jucecorvanelib/src/DeclarativeUI/tests/FactoryTests.cpp", "    RegisterWidgetTags(registry);",
                     false},
        CoreCallCase{"jucecorvanelib/src/Registration/LibraryTags.cpp", "    AddWidgetRows(&RegisterWidgetTags); RegisterMidiTags(r);",
                     false},
        CoreCallCase{"jucecorvanelib/src/widgets/WidgetTags.cpp", "void RegisterWidgetTags(TagRegistry<WidgetCreator>& r) {}",
                     false}));

TEST(CheckLayers, AMissingTreeIsAnErrorOfItsOwn)
{
    Corvane::Test::TempFolder tree;
    EXPECT_EQ(RunCheck(tree / "nothing-here").exitCode, 2);
}
