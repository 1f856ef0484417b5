#include "scripts/tests/RunScript.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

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
    if (include.front() == '"')
        include = include.substr(1, include.size() - 2);
    *os << c.file << (c.allowed ? " may include " : " may not include ") << include;
}

class CheckLayersOnAScratchTree : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P(CheckLayersOnAScratchTree, NamesTheFileAndIncludeOfAHigherLayer)
{
    const LayerCase& c = GetParam();
    Corvane::Test::TempFolder tree;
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
        LayerCase{"jucecorvanelib/src/Newfolder/Thing.h", "\"jucecorvanelib/src/Utils/XMLUtils.h\"", false},
        LayerCase{"jucecorvanelib/src/dialogs/MessagePopup.h", "\"jucecorvanelib/src/widgets/Button.h\"", true},
        LayerCase{"jucecorvanelib/src/PresetBrowser/Browser.h", "\"jucecorvanelib/src/Json/Reader.h\"", true},
        LayerCase{"jucecorvanelib/src/widgets/Knob.cpp", "\"jucecorvanelib/src/Preset/IPresetManager.h\"", true},
        LayerCase{"jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTests.cpp", "\"jucecorvanelib/src/widgets/Knob.h\"",
                  true}));

TEST(CheckLayers, AMissingTreeIsAnErrorOfItsOwn)
{
    Corvane::Test::TempFolder tree;
    EXPECT_EQ(RunCheck(tree / "nothing-here").exitCode, 2);
}
