// The shell-free builder: manager lifetime across overlapping builders,
// parameter names resolved through the descriptor table, the parameter dump,
// and widgets built from GUI XML bound to the table.

#include "jucecorvanelib/src/basics/BasicUIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/BasicMidiAssignmentManager.h"
#include "jucecorvanelib/src/basics/BasicPresetManager.h"
#include "jucecorvanelib/src/basics/tests/BasicTestSupport.h"

#include "basictools/exception/CException.h"
#include "basictools/resources/Resources.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

BasicParameterDescriptor Named(const std::string& name, float value = 0.5f)
{
    BasicParameterDescriptor descriptor;
    descriptor.name = name;
    descriptor.value = value;
    return descriptor;
}

class BasicUIBuilderTest : public BasicTableTest
{
protected:
    void SetUp() override
    {
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (mFolder / "home").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mFolder.Path() + "/");
        root.setSize(300, 200);
    }
    void TearDown() override
    {
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
        BasicTableTest::TearDown();
    }

    bool Build(BasicUIBuilder& builder, const std::string& components)
    {
        const std::string path = mFolder.WriteFile(
            "gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">" +
                                    components + "</components></gui>");
        return builder.BuildUI(path);
    }

    Corvane::Test::TempFolder mFolder;
    std::string mSavedHome;
    DeclarativeUI::SmartComponent root{"root"};
};

TEST_F(BasicUIBuilderTest, ManagersOutliveTheBuilderReplacedAndDieWithTheLast)
{
    auto first = std::make_unique<BasicUIBuilder>(&root);
    IPresetManager* manager = first->GetPresetManager();
    ASSERT_EQ(manager, &BasicPresetManager::GetInstance());
    EXPECT_EQ(first->GetMidiAssignmentManager(), &BasicMidiAssignmentManager::GetInstance());
    EXPECT_EQ(first->GetMidiConfigManager(), nullptr);

    auto second = std::make_unique<BasicUIBuilder>(&root);
    first.reset();
    EXPECT_TRUE(CSingleton<BasicPresetManager>::IsCreated());
    EXPECT_TRUE(CSingleton<BasicMidiAssignmentManager>::IsCreated());
    EXPECT_EQ(second->GetPresetManager(), manager);
    EXPECT_EQ(BasicUIBuilder::GetLiveCount(), 1);

    second.reset();
    EXPECT_FALSE(CSingleton<BasicPresetManager>::IsCreated());
    EXPECT_FALSE(CSingleton<BasicMidiAssignmentManager>::IsCreated());
    EXPECT_EQ(BasicUIBuilder::GetLiveCount(), 0);
}

TEST_F(BasicUIBuilderTest, NamesResolveThroughTheTableAndAnUnknownNameThrows)
{
    Add(0, Named("Cutoff"));
    Add(4, Named("Drive"));
    Add(7, Named("Drive"));
    BasicUIBuilder builder(&root);
    bool internal = false;
    EXPECT_EQ(builder.GetParamIdFromName("k", "Cutoff", internal), 0);
    EXPECT_EQ(builder.GetParamIdFromName("k", "Drive", internal), 4);
    EXPECT_EQ(builder.GetParamIdFromName("k", "", internal), -1);

    Corvane::Test::CapturingLogSink log;
    try
    {
        builder.GetParamIdFromName("k", "X", internal);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(error.Message(), "Param not found: X");
    }
    EXPECT_TRUE(log.Contains("Param not found: X"));
}

TEST_F(BasicUIBuilderTest, DumpWalksIdsBelowTheCountWithTheNeutralDescriptorForGaps)
{
    Add(0, Named("Cutoff"));
    Add(1, Named("Resonance", 0.25f));
    Add(5, Named("Gain"));
    BasicUIBuilder builder(&root);
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    Corvane::Test::CapturingLogSink log;
    builder.DumpParametersInfo(0);
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                  "Param: Cutoff               - Id:0      - Val: 0.5   ",
                                  "Param: Resonance            - Id:1      - Val: 0.25  ",
                                  "Param:                      - Id:2      - Val: 0.5   ",
                              }));
}

TEST_F(BasicUIBuilderTest, ControllersListenOnlyToIdsWithADescriptor)
{
    Add(3, Named("Cutoff"));
    BasicUIBuilder builder(&root);
    RecordingClient bound(builder, {3});
    RecordingClient unbound(builder, {9});
    Add(9, Named("Later"));
    Table().SetValue(3, 0.7f, true);
    Table().SetValue(9, 0.7f, true);
    EXPECT_EQ(bound.updates, std::vector<int>{3});
    EXPECT_TRUE(unbound.updates.empty());
}

TEST_F(BasicUIBuilderTest, MovingAControllerMovesItsListener)
{
    Add(1, Named("A"));
    Add(2, Named("B"));
    BasicUIBuilder builder(&root);
    auto controller = builder.CreateParameterController(1, nullptr, nullptr);
    RecordingClient client(builder, {});
    builder.ChangeControllerParamId(*controller, 1, &client);
    builder.ChangeControllerParamId(*controller, 2, &client);
    Table().SetValue(1, 0.1f, true);
    Table().SetValue(2, 0.2f, true);
    EXPECT_EQ(client.updates, std::vector<int>{2});
    EXPECT_FLOAT_EQ(controller->GetValue(), 0.2f);
}

TEST_F(BasicUIBuilderTest, GuiXmlBindsWidgetsByNameAndAnUnknownNameFailsTheBuild)
{
    BasicParameterDescriptor mode = Named("Mode", 0.0f);
    mode.isDiscrete = true;
    mode.itemNames = {"a", "b", "c"};
    Add(0, Named("Cutoff", 0.3f));
    Add(2, mode);
    {
        BasicUIBuilder builder(&root);
        ASSERT_TRUE(Build(builder, "<cursor title=\"b\" param=\"Mode\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" "
                                   "horizontal=\"1\"/>"))
            << builder.GetLastError();
        auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(builder.FindComponent("b"));
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->GetParamIdFromIdx(0), 2);
    }
    BasicUIBuilder builder(&root);
    Corvane::Test::CapturingLogSink log;
    EXPECT_FALSE(Build(builder, "<cursor title=\"c\" param=\"X\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" horizontal=\"1\"/>"));
    EXPECT_NE(builder.GetLastError().find("Param not found: X"), std::string::npos) << builder.GetLastError();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
