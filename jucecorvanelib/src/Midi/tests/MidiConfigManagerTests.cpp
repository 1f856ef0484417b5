#include "jucecorvanelib/src/Midi/tests/MidiTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib
{
namespace
{
using MidiTest::MakeConfig;

class MidiConfigManagerTest : public ::testing::Test
{
protected:
    void InstallUser(MidiAssignmentConfig config)
    {
        const MidiConfigKey key{std::string(config.GetName()), config.IsFactory()};
        mManager->StoreMIDIConfig(key, config, false);
        mManager->SetCurrentMidiConfigName(key);
    }
    void InstallFallback(MidiAssignmentConfig config)
    {
        config.SetFactory(true);
        const std::string name(config.GetName());
        mManager->StoreMIDIConfig(MidiConfigKey{name, true}, config, true);
        mManager->SetCurrentFallbackMidiConfigName(name);
    }

    std::unique_ptr<MidiConfigManager> mManager = std::make_unique<MidiConfigManager>();
};

TEST_F(MidiConfigManagerTest, LookupAcrossTheBanks)
{
    InstallUser(MakeConfig("Mine", false, {{10, 0, 100}, {11, 0, 101}}));
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, true).paramId, 100);

    // A named read-only fallback without the controller hides the user bank...
    MidiAssignmentConfig controllerConfig = MakeConfig("Pocketa", true, {{20, 0, 200}});
    controllerConfig.SetReadOnly(true);
    InstallFallback(controllerConfig);
    EXPECT_FALSE(mManager->GetParamAssignment(10, 0, true).found);
    EXPECT_EQ(mManager->GetParamAssignment(20, 0, true).paramId, 200);
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).paramId, 100);
    // ...unless the user bank comes first.
    mManager->SetUserFirst(true);
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, true).paramId, 100);
    mManager->SetUserFirst(false);

    // An ignored fallback entry is not found but keeps its parameter.
    mManager->GetCurrentMIDIConfig(true).AssignController(21, 0, 201, true, false);
    mManager->PublishLookup();
    const MidiAssignmentInfo ignored = mManager->GetParamAssignment(21, 0, true);
    EXPECT_FALSE(ignored.found);
    EXPECT_EQ(ignored.paramId, 201);
}

TEST_F(MidiConfigManagerTest, AHeldPublicationReachesTheReadersOnlyWhenLetGo)
{
    InstallUser(MakeConfig("Mine", false, {{10, 0, 100}}));
    bool held = true;
    mManager->SetLookupHold([&held] { return held; });
    ASSERT_TRUE(mManager->SetMIDICCAssigned(200, 10, 0, false, false));
    EXPECT_EQ(mManager->GetCurrentMIDIConfig(false).GetParamForController(10, 0), 200) << "the editor's side";
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).paramId, 100) << "the readers keep the last published";
    mManager->PublishWithheldLookup();
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).paramId, 100) << "still held";

    held = false;
    mManager->PublishWithheldLookup();
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).paramId, 200);
}

TEST_F(MidiConfigManagerTest, GenericDefaultFallbackYieldsToANamedUserConfiguration)
{
    InstallUser(MakeConfig("Mine", false, {{10, 0, 100}}));
    MidiAssignmentConfig defaults = MakeConfig("Default", true, {{10, 0, 300}});
    defaults.SetReadOnly(false);
    InstallFallback(defaults);
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, true).paramId, 100);

    mManager->GetCurrentMIDIConfig(true).SetReadOnly(true);
    mManager->PublishLookup();
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, true).paramId, 300);
}

TEST_F(MidiConfigManagerTest, UserEntryOfModeNoneTakesTheGlobalMode)
{
    MidiAssignmentConfig config = MakeConfig("Mine", false, {{10, 0, 100}, {11, 0, 101}});
    config.SetControllerTakeover(11, 0, kTakeoverScale);
    InstallUser(config);
    mManager->SetGlobalTakeoverMode(kTakeoverHook);
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, true).takeoverMode, kTakeoverHook);
    EXPECT_EQ(mManager->GetParamAssignment(11, 0, true).takeoverMode, kTakeoverScale);
}

TEST_F(MidiConfigManagerTest, LearnSendsOneNoticeAndKeepsParametersExclusive)
{
    InstallUser(MakeConfig("Mine", false, {}));
    MidiTest::RecordingListener listener;
    mManager->AddListener(&listener);

    ASSERT_TRUE(mManager->SetMIDICCAssigned(5, 10, 0, false, false));
    ASSERT_TRUE(mManager->SetMIDICCAssigned(5, 11, 0, false, false));
    ASSERT_EQ(listener.assignments.size(), 2u);
    EXPECT_EQ(listener.assignments[1].controller, 11);
    EXPECT_FALSE(listener.assignments[1].fallback);
    EXPECT_EQ(mManager->GetParamAssignment(10, 0, false).found, false);
    EXPECT_EQ(mManager->GetParamAssignment(11, 0, false).paramId, 5);

    for (const auto& [controller, channel] : {std::pair{130, 0}, std::pair{-5, 0}, std::pair{3, 16}})
        EXPECT_FALSE(mManager->SetMIDICCAssigned(5, controller, channel, false, false)) << controller << "/" << channel;
    EXPECT_EQ(listener.assignments.size(), 2u);
    mManager->RemoveListener(&listener);
}

TEST_F(MidiConfigManagerTest, ReleaseKeepsNonExclusiveControllersWhenExclusiveOnesExist)
{
    InstallUser(MakeConfig("Mine", false, {}));
    MidiAssignmentConfig& current = mManager->GetCurrentMIDIConfig(false);
    current.AssignController(1, 0, 5, false, false);
    current.AssignController(2, 0, 99, false, false);
    current.SetControllerNonExclusive(2, 0, true);
    current.AssignController(2, 0, 5, false, false);
    mManager->PublishLookup();
    ASSERT_EQ(mManager->GetControllersAssignedToParam(5, false, false).size(), 2u);

    EXPECT_TRUE(mManager->SetMIDICCAssigned(5, -1, 0, false, false));
    EXPECT_EQ(mManager->GetControllersAssignedToParam(5, false, false),
              (MidiConfigManager::ControllerList{{2, 0}}));
    EXPECT_FALSE(mManager->GetParamAssignment(1, 0, false).found);

    EXPECT_FALSE(mManager->SetMIDICCAssigned(77, -1, 0, false, false)); // nothing to release
}

TEST_F(MidiConfigManagerTest, ReleasingOneControllerKeepsTheParametersOthers)
{
    InstallUser(MakeConfig("Mine", false, {}));
    MidiAssignmentConfig& current = mManager->GetCurrentMIDIConfig(false);
    current.AssignController(1, 0, 5, false, false);
    current.SetControllerNonExclusive(1, 0, true);
    current.AssignController(2, 3, 5, false, false);
    current.SetControllerNonExclusive(2, 3, true);
    mManager->PublishLookup();
    MidiTest::RecordingListener listener;
    mManager->AddListener(&listener);

    EXPECT_TRUE(mManager->ReleaseController(2, 3, false, true));
    EXPECT_EQ(mManager->GetControllersAssignedToParam(5, false, false), (MidiConfigManager::ControllerList{{1, 0}}));
    EXPECT_EQ(mManager->GetParamAssignment(2, 3, false).paramId, -1); // a shared entry stays, without parameter
    EXPECT_TRUE(mManager->GetCurrentMIDIConfig(false).IsModified());
    ASSERT_EQ(listener.assignments.size(), 1u);
    EXPECT_EQ(listener.assignments[0].param, -1);
    EXPECT_EQ(listener.assignments[0].controller, 2);
    EXPECT_EQ(listener.assignments[0].channel, 3);

    EXPECT_FALSE(mManager->ReleaseController(2, 3, false, true)); // already free
    EXPECT_FALSE(mManager->ReleaseController(200, 0, false, true));
    EXPECT_EQ(listener.assignments.size(), 1u);
    mManager->RemoveListener(&listener);
}

TEST_F(MidiConfigManagerTest, EditingAFactoryConfigurationMakesAFreeUserCopy)
{
    struct Case
    {
        std::string factoryName;
        std::vector<std::string> userNames;
        std::string expected;
    };
    std::vector<std::string> upTo99{"Generic"};
    for (int n = 1; n <= 99; ++n)
        upTo99.push_back("Generic_" + std::to_string(n));
    const std::string longName(126, 'L');
    const std::vector<Case> cases = {
        {"Generic", {}, "Generic"},
        {"Generic", {"Generic", "Generic_1"}, "Generic_2"},
        {"Generic", upTo99, "Generic_100"},
        {longName, {longName}, longName.substr(0, 125) + "_1"},
    };
    for (const Case& c : cases)
    {
        mManager = std::make_unique<MidiConfigManager>();
        for (const std::string& name : c.userNames)
        {
            MidiAssignmentConfig user = MakeConfig(name, false, {});
            mManager->StoreMIDIConfig(MidiConfigKey{name, false}, user, false);
        }
        InstallUser(MakeConfig(c.factoryName, true, {}));
        ASSERT_TRUE(mManager->SetMIDICCAssigned(5, 10, 0, false, false));
        EXPECT_EQ(mManager->GetCurrentMidiConfigName(), c.expected);
        EXPECT_EQ(mManager->GetCurrentMIDIConfig(false).GetName(), c.expected);
        EXPECT_FALSE(mManager->GetCurrentMIDIConfig(false).IsFactory());
        EXPECT_TRUE(mManager->GetCurrentMIDIConfig(false).IsModified());
        // The factory configuration stays as it was.
        EXPECT_FALSE(mManager->GetMIDIConfig(MidiConfigKey{c.factoryName, true}).HasController(10, 0));
    }
}

TEST_F(MidiConfigManagerTest, DeletingTheCurrentConfigurationSelectsEmpty)
{
    MidiAssignmentConfig empty = MakeConfig("Empty", true, {});
    mManager->StoreMIDIConfig(MidiConfigKey{"Empty", true}, empty, false);
    InstallUser(MakeConfig("Mine", false, {{10, 0, 100}}));
    mManager->SetDefaultConfigName(3, "Mine");

    mManager->DeleteMIDIConfig(MidiConfigKey{"Mine", false});
    EXPECT_EQ(mManager->GetCurrentMidiConfigName(), "Empty");
    EXPECT_TRUE(mManager->GetCurrentMIDIConfig(false).IsFactory());
    EXPECT_FALSE(mManager->GetParamAssignment(10, 0, false).found);
    EXPECT_EQ(mManager->GetDefaultConfigNames()[3], "");
    EXPECT_EQ(mManager->GetNbMIDIConfigs(), 1u);
}

TEST_F(MidiConfigManagerTest, SelectionResetsTakeoverOnlyForAnotherName)
{
    InstallUser(MakeConfig("A", false, {}));
    MidiAssignmentConfig b = MakeConfig("B", false, {});
    mManager->StoreMIDIConfig(MidiConfigKey{"B", false}, b, false);
    float value = 0.5f;
    ASSERT_TRUE(mManager->ApplyTakeover(0, 1, 0, kTakeoverHook, 0.5f, value));
    mManager->SetCurrentMidiConfigName(MidiConfigKey{"A", false});
    EXPECT_EQ(mManager->ReadTakeoverEntry(0, 1, 0).caught, 1);
    mManager->SetCurrentMidiConfigName(MidiConfigKey{"B", false});
    EXPECT_EQ(mManager->ReadTakeoverEntry(0, 1, 0).caught, 0);
}

TEST_F(MidiConfigManagerTest, ControllerNamesChooseTheirStartingConfiguration)
{
    for (const char* name : {"Generic", "Pocketa 3", "Tastera", "Empty"})
    {
        MidiAssignmentConfig config = MakeConfig(name, true, {});
        mManager->StoreMIDIConfig(MidiConfigKey{name, true}, config, false);
    }
    MidiAssignmentConfig mine = MakeConfig("Mine", false, {});
    mManager->StoreMIDIConfig(MidiConfigKey{"Mine", false}, mine, false);
    mManager->SetDefaultConfigName(MidiConfigManager::GetMidiControllerIndex("Vexillo"), "Mine");

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Tastera Something", "Tastera"}, {"Pocketa 3 Tastera", "Pocketa 3"}, {"Vexillo", "Mine"}, {"", "Generic"}};
    for (const auto& [controller, expected] : cases)
    {
        MidiTest::RecordingListener listener;
        mManager->AddListener(&listener);
        mManager->SelectDefaultConfigForController(controller);
        EXPECT_EQ(mManager->GetCurrentMidiConfigName(), expected) << controller;
        EXPECT_EQ(listener.configChanged, 1);
        mManager->RemoveListener(&listener);
    }
}

TEST_F(MidiConfigManagerTest, FallbackSelectionWritesEditsBackAndTellsListeners)
{
    InstallFallback(MakeConfig("Pocketa", true, {{20, 0, 200}}));
    InstallFallback(MakeConfig("Tastera", true, {}));
    mManager->SetCurrentFallbackMidiConfigName("Pocketa");
    mManager->GetCurrentMIDIConfig(true).SetControllerEditable(20, 0, true);
    mManager->SetMIDICCMinMax(0.0f, 0.5f, 20, 0, true);

    MidiTest::RecordingListener listener;
    mManager->AddListener(&listener);
    mManager->SetCurrentFallbackMidiConfigName("Tastera");
    EXPECT_EQ(listener.fallbackChanged, 1);
    EXPECT_NEAR(mManager->GetMIDIConfigInList(MidiConfigKey{"Pocketa", true}, mManager->GetFallbackList())
                    .GetControllerMax(20, 0),
                64.0f / 127, 1e-6f);
    mManager->SetCurrentFallbackMidiConfigName("Unknown");
    EXPECT_EQ(mManager->GetCurrentFallbackMidiConfigName(), "");
    EXPECT_EQ(mManager->GetFallbackList().size(), 2u);
    mManager->RemoveListener(&listener);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib
