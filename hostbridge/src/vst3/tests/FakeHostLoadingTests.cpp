// Loading the module, identifying it and choosing its instrument class;
// the harness's life from Init to the module's exit; a host without
// plug-in.

#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <cstring>
#include <filesystem>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;

struct MissingModuleCase
{
    const char* name;
    std::string path;
    const char* line;
};

class FakeHostWithoutModule : public ::testing::TestWithParam<MissingModuleCase>
{
};

// Walks through a host's whole life, from constructor to Quit, without a plug-in behind it. Each
// call has to return with its neutral value and leave output arguments alone where it has nothing
// to report.
TEST_P(FakeHostWithoutModule, GivesTheNoPlugInValueOfEveryOperation)
{
    // Both stand before the host because its constructor already loads the module and logs the
    // outcome.
    const ScopedLogLevels levels{{"process", CLog::kNotice}, {"bundle", CLog::kInfo}};
    CapturingLogSink log;
    RecordingOwner owner;
    CFakeHostVST3 host(&owner, GetParam().path);
    EXPECT_TRUE(log.Contains("Load Bundle " + GetParam().path));
    EXPECT_TRUE(log.Contains(GetParam().line)) << GetParam().line;

    EXPECT_EQ(host.GetVendorString(), "");
    EXPECT_EQ(host.GetVendorVersion(), "");
    EXPECT_EQ(host.GetUniqueID(), 0);
    host.Init();
    // Init leaves the loader null, and the calls after it have to cope with that.
    EXPECT_EQ(host.GetLoader(), nullptr);
    host.Setup();
    // -1 rather than 0, which would describe a plug-in that has no parameters.
    EXPECT_EQ(host.GetParameterCount(), -1);
    std::string name = "kept";
    float value = 0.5f;
    bool automatable = true;
    EXPECT_FALSE(host.GetParameterInfo(0, name, value, automatable));
    EXPECT_EQ(name, "kept");

    AaxBlock block;
    // The outputs keep their sentinel: without a plug-in the block is left untouched, not silenced
    // as a block above the length limit is.
    host.Process(block.Context());
    EXPECT_EQ(block.mOut[0][0], AaxBlock::kSentinel);
    host.SetOfflineMode(true);
    host.AddInputChangeForProcessing(0, 0.25);
    host.SetControllerParameter(0, 0.25);

    std::int32_t size = -5;
    // Called with a null buffer, so only the size can come back. The -5 set before shows that it
    // is written: 60 bytes even without a plug-in.
    host.GetState(size, nullptr);
    EXPECT_EQ(size, 60);
    const char chunk[64] = {};
    host.SetState(sizeof(chunk), chunk);

    FakeViewContainer container;
    host.CreateGUI(&container);
    float width = 3.0f;
    float height = 4.0f;
    host.GetViewSize(width, height);
    EXPECT_EQ(width, 3.0f);
    EXPECT_EQ(height, 4.0f);
    EXPECT_EQ(host.TimerWakeup(), 0);
    host.CloseEditor();
    host.onTimer();

    // Mode 1 is stereo, with two inputs and two outputs.
    EXPECT_EQ(host.GetChannelMode(), 1);
    EXPECT_EQ(host.GetBypassParameterID(), -1);
    EXPECT_EQ(host.GetBypassParameterIDString(), "");
    host.Quit();
    // None of the calls above, Quit included, may have reached the owner.
    EXPECT_TRUE(owner.mCalls.empty());
}

// The first two paths fail at the lookup. The third names a real shared library, so it gets past
// the lookup and fails because it has no plug-in factory; it relies on the library folder of
// Debian-style x86-64 systems.
INSTANTIATE_TEST_SUITE_P(
    Paths, FakeHostWithoutModule,
    ::testing::Values(MissingModuleCase{"Relative", "trellion_plugin.vst3", "Library not found - Path = trellion_plugin.vst3"},
                      MissingModuleCase{"Missing", "/nonexistent/trellion_plugin.vst3",
                                        "Library not found - Path = /nonexistent/trellion_plugin.vst3"},
                      MissingModuleCase{"NoFactory", "/lib/x86_64-linux-gnu/libz.so.1", "Invalid Module "}),
    [](const ::testing::TestParamInfo<MissingModuleCase>& info) { return std::string(info.param.name); });

// In the two layouts where one object is both component and controller, no controller is made or
// initialised separately, so both counts are 0.
struct LayoutCase
{
    const char* name;
    FactoryLayout layout;
    std::int32_t controllersMade;
    std::int32_t controllerInitialised;
};

class FakeHostClasses : public FakeHostTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(FakeHostClasses, IdentifiesTheModuleAndOpensItsInstrumentClass)
{
    // Set before Open, since the module's classes are listed and chosen while it loads.
    Config().layout = GetParam().layout;
    const ScopedLogLevels levels{{"process", CLog::kNotice}, {"bundle", CLog::kInfo}};
    CapturingLogSink log;
    CFakeHostVST3& host = Open();
    EXPECT_TRUE(log.Contains("Load Bundle " + TestModuleHandle::Path()));
    EXPECT_TRUE(log.Contains("Loaded."));

    EXPECT_EQ(host.GetVendorString(), "Corvane");
    // The helper class says 9.9.9.9: the version is the instrument's.
    EXPECT_EQ(host.GetVendorVersion(), "1.2.3.4");
    EXPECT_EQ(host.GetUniqueID(), 0);
    EXPECT_EQ(host.GetParameterCount(), eParameterCount);
    EXPECT_STREQ(Record().hostName, "Corvane ZAD Ezuvoda");

    const TestModuleRecord& r = Record();
    EXPECT_EQ(r.processorsMade, 1);
    EXPECT_EQ(r.controllersMade, GetParam().controllersMade);
    // Initialised once in every layout: an object that is also the controller must not be
    // initialised a second time in that role.
    EXPECT_EQ(r.componentInitialised, 1);
    EXPECT_EQ(r.controllerInitialised, GetParam().controllerInitialised);
    EXPECT_EQ(r.connections, 2) << "each connection point connected to the other";

    Close();
    // Each initialise is matched by one terminate. The record outlives the host, so the counts can
    // still be read after Close.
    EXPECT_EQ(r.componentTerminated, 1);
    EXPECT_EQ(r.controllerTerminated, GetParam().controllerInitialised);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FakeHostClasses,
                         ::testing::Values(LayoutCase{"OneObject", FactoryLayout::eSingleObject, 0, 0},
                                           LayoutCase{"SeparateController", FactoryLayout::eSeparateController, 1, 1},
                                           LayoutCase{"NoAudioModuleClass", FactoryLayout::eNoAudioModuleClass, 0, 0}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Separates the four steps: the constructor enters the module, Init makes the plug-in, Quit
// terminates it, and the destructor leaves the module. Leaving has to come last, since the
// plug-in's code lives in the module.
TEST_F(FakeHostTest, TheModuleIsEnteredFirstAndLeftLast)
{
    const TestModuleRecord& r = Record();
    // Made by hand instead of through Open, to look at the counts between the steps.
    mHost = std::make_unique<CFakeHostVST3>(&mOwner, TestModuleHandle::Path());
    EXPECT_EQ(r.moduleEntries, 1);
    EXPECT_EQ(r.processorsMade, 0) << "nothing is made before Init";
    mHost->Init();
    ASSERT_NE(mHost->GetLoader(), nullptr);
    mHost->Init();
    EXPECT_EQ(r.processorsMade, 1) << "a second Init makes no second harness";
    mHost->Quit();
    EXPECT_EQ(mHost->GetLoader(), nullptr);
    EXPECT_EQ(r.componentTerminated, 1);
    // Quit ends the plug-in only; the module stays entered until the host itself is destroyed.
    EXPECT_EQ(r.moduleExits, 0);
    mHost.reset();
    EXPECT_EQ(r.moduleExits, 1);
}

TEST_F(FakeHostTest, AModuleWhoseEntryFailsIsNoPlugIn)
{
    Config().moduleEntryFails = true;
    CapturingLogSink log;
    mHost = std::make_unique<CFakeHostVST3>(&mOwner, TestModuleHandle::Path());
    EXPECT_TRUE(log.Contains("Invalid Module " + TestModuleHandle::Path()));
    EXPECT_EQ(mHost->GetVendorString(), "");
    // Init after a failed entry finds no module to make a plug-in from, so the parameter count
    // stays at -1.
    mHost->Init();
    EXPECT_EQ(mHost->GetParameterCount(), -1);
    mHost.reset();
    EXPECT_EQ(Record().moduleExits, 0) << "a module that was not entered is not left";
}

TEST(FakeHostModulePath, ABundleFolderLeadsToItsLibrary)
{
    Corvane::Test::TempFolder folder;
    // An empty file is enough, because resolving looks at paths only and loads nothing.
    const std::string library = folder.WriteFile("Synth.vst3/Contents/x86_64-linux/Synth.so", "");
    EXPECT_EQ(CFakeHostVST3::ResolveModulePath(folder / "Synth.vst3"), library);
    // With a trailing slash the last path component is empty, so the library's name must still be
    // taken from "Synth.vst3".
    EXPECT_EQ(CFakeHostVST3::ResolveModulePath(folder / "Synth.vst3/"), library);
    EXPECT_EQ(CFakeHostVST3::ResolveModulePath(library), library);
    // A path that leads nowhere comes back unchanged, so a later load error can name what was
    // asked for.
    EXPECT_EQ(CFakeHostVST3::ResolveModulePath(folder / "Missing.vst3"), folder / "Missing.vst3");
}

} // namespace
} // namespace Corvane::HostBridge::Test
