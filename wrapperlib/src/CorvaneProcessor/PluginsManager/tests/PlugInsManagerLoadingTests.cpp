// Loading engine libraries from the resource folders, sizing the slot
// arrays and putting engines into slots.

#include "PluginsManagerTestSupport.h"

#include <unistd.h>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

namespace
{
/** The one log message that starts with the text; "" when none does. */
std::string MessageStartingWith(const Corvane::Test::CapturingLogSink& log, const std::string& start)
{
    // The first match wins, so a test that repeats an action clears the log before it looks for
    // the new message.
    for (const std::string& message : log.Messages())
        if (message.rfind(start, 0) == 0)
            return message;
    return {};
}

using LoadingTest = ManagerTest;
} // namespace

TEST_F(LoadingTest, OneProcessorGivesSingleSlotArraysAndMoreGiveThree)
{
    for (const std::size_t processors : {1, 2, 3})
    {
        SCOPED_TRACE(processors);
        std::vector<ProcessorSpec> specs{kMain, kSecond, {"Third", "engine/libthird.so", false}};
        // Cuts the list to its first entries, so kMain is present in each round.
        specs.resize(processors);
        DescribeProcessors(specs);
        ASSERT_TRUE(MakeManager());
        // Two processors already give three slots, so the array size does not follow the processor
        // count. MakeManager loads no engines, which is why the slots below are still empty.
        const std::size_t expected = processors == 1 ? 1 : 3;
        for (const auto* slots : {&mManager->mActiveSlots, &mManager->mPreviousSlots, &mManager->mStagedSlots})
        {
            ASSERT_EQ(slots->size(), expected);
            for (const ProcessorSlot& slot : *slots)
            {
                EXPECT_FALSE(slot.HoldsEngine());
                EXPECT_EQ(slot.mProcessorId, -1);
                EXPECT_TRUE(slot.mNeedsBinding);
            }
        }
        EXPECT_EQ(mManager->mEngineListenerLists.size(), expected);
        EXPECT_EQ(mManager->mEngineListenerListsBack.size(), expected);
    }
}

TEST_F(LoadingTest, InitRefusesBadAndDuplicateProcessors)
{
    DescribeProcessors({kMain, kSecond});
    // The second of two entries would have id 1; an id of 5 makes Init refuse the whole list.
    Processors().GetEntries()[1].mProcessorId = 5;
    EXPECT_FALSE(MakeManager());
    EXPECT_TRUE(mLog.Contains("| description | error | one of the processor is bad"));

    DescribeProcessors({kMain});
    // An empty instance name is refused with the same message as a bad id, so the log must be
    // cleared before the second attempt.
    Processors().GetEntries()[0].mProcessorInstanceName.clear();
    mLog.Clear();
    EXPECT_FALSE(MakeManager());
    EXPECT_TRUE(mLog.Contains("one of the processor is bad"));

    // Factories already stored under an id: a second Init meets them.
    Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    mLog.Clear();
    // Init is called again on a manager that has loaded its factories, so id 0 is already taken.
    // The message lists the offending descriptor and the whole processor list.
    EXPECT_FALSE(mManager->Init(&mController, nullptr));
    EXPECT_EQ(MessageStartingWith(mLog, "twice the same "),
              "twice the same \n[LOG] ## desc.mProcessorId = 0\n[LOG] ## desc.mProcessorInstanceName = Main"
              " ProcessorDescriptor state:\n ProcessorDescriptor idx0 Type:engine/libmain.so Name:Main Id:0\n");
}

TEST_F(LoadingTest, LoadsOnceAndFillsSlotZeroWithTheMainProcessor)
{
    FakeModule& module = Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    EXPECT_TRUE(mManager->AreFactoriesLoaded());
    ASSERT_TRUE(mManager->mActiveSlots[0].HoldsEngine());
    EXPECT_EQ(mManager->mActiveSlots[0].mProcessorId, 0);
    EXPECT_EQ(mManager->mActiveSlots[0].mHandler->GetName(), "FakeEngine");
    EXPECT_EQ(mManager->mActiveSlots[0].mHandler->GetInstrumentType(), 2);
    EXPECT_EQ(mManager->mActiveSlots[0].mSampleRate, 44100.0f);
    EXPECT_EQ(module.RecordingCount(), 1u);

    // A second load returns true although it logs an error. The unchanged number of recordings
    // proves that no further engine was made.
    EXPECT_TRUE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(mLog.Contains("| internal | error | Plugins already loaded, no need to reload"));
    EXPECT_EQ(module.RecordingCount(), 1u) << "nothing was loaded or created again";
}

TEST_F(LoadingTest, LibrariesAreFoundOnlyInTheResourceFoldersAndLoadedByCanonicalPath)
{
    Install("engine/libx.so");
    // The canonical path has its links and dot segments resolved, so the three spellings below
    // must all lead to this one string in the log.
    const std::string canonical = std::filesystem::canonical(mTree / "resources/engine/libx.so").string();
    struct Case
    {
        std::string path;
        bool found;
    };
    for (const Case& c : {Case{"./engine/libx.so", true}, Case{"engine/libx.so", true},
                          Case{"engine/../engine/libx.so", true}, Case{"./engine/missing.so", false}})
    {
        SCOPED_TRACE(c.path);
        DescribeProcessors({{"Main", c.path, true}});
        mLog.Clear();
        // Each round needs a new manager, because one that has loaded its factories would not load
        // them again.
        ASSERT_TRUE(MakeManager());
        EXPECT_EQ(mManager->LoadPlugInsFactories(), c.found);
        if (c.found)
            EXPECT_TRUE(mLog.Contains("Loading PlugIn " + canonical + "...")) << "absolute and canonical";
        else
            EXPECT_TRUE(mLog.Contains("| process | error | unable to find lib: " + c.path));
    }

    // A library in the working directory (and not in the resources) stays unknown.
    Corvane::Test::TempFolder workingDirectory;
    std::filesystem::create_directories(workingDirectory / "engine");
    std::filesystem::copy_file(FAKE_ENGINE_PATH, workingDirectory / "engine/liby.so");
    // The working directory belongs to the whole process, so it is remembered here and put back
    // before the log is checked, while the temporary folder still exists.
    const std::filesystem::path previous = std::filesystem::current_path();
    ASSERT_EQ(::chdir(workingDirectory.Path().c_str()), 0);
    DescribeProcessors({{"Main", "./engine/liby.so", true}});
    mLog.Clear();
    ASSERT_TRUE(MakeManager());
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    EXPECT_TRUE(mLog.Contains("unable to find lib: ./engine/liby.so"));
    EXPECT_FALSE(mLog.Contains("Loading PlugIn "));
}

TEST_F(LoadingTest, AFailingProcessorLeavesTheOthersUsable)
{
    Install(kMain.mLibraryPath);
    Install("engine/libnoexport.so", FAKE_ENGINE_NO_EXPORT_PATH);
    // The processors get the ids 0, 1 and 2. The library of 1 does not exist and that of 2 lacks
    // the export, so the load as a whole returns false although slot 0 is filled.
    DescribeProcessors({kMain, {"Missing", "engine/libmissing.so", false},
                        {"NoExport", "engine/libnoexport.so", false}});
    ASSERT_TRUE(MakeManager());
    EXPECT_FALSE(mManager->LoadPlugInsFactories());
    EXPECT_TRUE(mLog.Contains("could not load the engine \n[LOG] ## processor_name.c_str() = Missing"));
    EXPECT_TRUE(mLog.Contains("could not load the engine \n[LOG] ## processor_name.c_str() = NoExport"));
    EXPECT_TRUE(mManager->mActiveSlots[0].HoldsEngine());

    ProcessorSlot& staged = mManager->mStagedSlots[1];
    EXPECT_TRUE(mManager->PutProcessorInstanceInSlot(staged, 0, 2)) << "the main processor still works";
    EXPECT_TRUE(staged.HoldsEngine());
    mLog.Clear();
    // The messages tell the failures apart. Processor 1, whose library was not found, is reported
    // like the unknown id 7, as an invalid processor id. Processor 2, whose library exists, is
    // reported as an invalid handler.
    EXPECT_FALSE(mManager->PutProcessorInstanceInSlot(mManager->mStagedSlots[2], 1, 0));
    EXPECT_TRUE(mLog.Contains("| process | error | invalid processorid 1 for mPlugInFactories"));
    EXPECT_FALSE(mManager->PutProcessorInstanceInSlot(mManager->mStagedSlots[2], 2, 0));
    EXPECT_TRUE(mLog.Contains("| process | error | invalid handler 2 for mPlugInFactories"));
    EXPECT_FALSE(mManager->PutProcessorInstanceInSlot(mManager->mStagedSlots[2], 7, 0));
    EXPECT_TRUE(mLog.Contains("invalid processorid 7 for mPlugInFactories"));
    EXPECT_FALSE(mManager->LoadPlugInsFactory(3));
    EXPECT_TRUE(mLog.Contains("| process | error | invalid processor id"));
}

TEST_F(LoadingTest, PuttingTheSameProcessorRepeatsTheSetUpAndMinusOneEmptiesTheSlot)
{
    FakeModule& module = Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    ProcessorSlot& slot = mManager->mActiveSlots[0];
    // Kept as a bare address to compare identities later; the slot, and afterwards the cache, owns
    // the engine.
    const PlugInHandler* engine = slot.mHandler.get();

    // With a new rate the repeated set-up has something to pass on. Loading has already sent
    // 44100, so the check below looks at the last rate call.
    mManager->mSampleRate = 48000.0f;
    EXPECT_TRUE(mManager->PutProcessorInstanceInSlot(slot, 0, 2));
    EXPECT_EQ(slot.mHandler.get(), engine);
    EXPECT_EQ(slot.mSampleRate, 48000.0f);
    const auto rates = module.Recording().Calls(FakeCall::kSampleRate);
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(rates.back().mValue, 48000.0f);
    EXPECT_EQ(module.RecordingCount(), 1u);

    // Processor id -1 means no processor, and emptying a slot counts as success. The engine moves
    // to the cache even though no cache settings were applied, and the address shows that it is
    // the same one.
    EXPECT_TRUE(mManager->PutProcessorInstanceInSlot(slot, -1, 2));
    EXPECT_FALSE(slot.HoldsEngine());
    EXPECT_EQ(slot.mProcessorId, -1);
    ASSERT_EQ(mManager->GetCacheEntries().size(), 1u) << "the main processor's engine is kept";
    EXPECT_EQ(mManager->GetCacheEntries()[0].mRecord.mHandler.get(), engine);
}

TEST_F(LoadingTest, TimingNamesTheInstrumentType)
{
    Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    struct Case
    {
        std::int32_t type;
        std::string name;
    };
    // Type 2 has a name. For 105 and -1 the name is empty, which leaves two spaces before the
    // colon.
    for (const Case& c : {Case{2, "PutProcessorInstanceInSlot Trellion : "},
                          Case{105, "PutProcessorInstanceInSlot  : "}, Case{-1, "PutProcessorInstanceInSlot  : "}})
    {
        SCOPED_TRACE(c.type);
        mLog.Clear();
        mManager->PutProcessorInstanceInSlot(mManager->mActiveSlots[0], 0, c.type);
        EXPECT_FALSE(MessageStartingWith(mLog, c.name).empty());
    }
}

TEST_F(LoadingTest, FailedEngineInitKeepsTheHandlerInTheSlot)
{
    FakeModule& module = Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    // Changed after the manager has loaded, so slot 0 holds a working engine and the failure hits
    // the next one made.
    module.Config().mInitResult = false;
    ProcessorSlot slot;
    EXPECT_FALSE(mManager->CreateProcessorInSlot(slot, 0, 2, false));
    EXPECT_TRUE(mLog.Contains("| internal | error | could not init the engine FakeEngine"));
    // A slot can hold an engine that failed to initialise, so HoldsEngine alone does not say that
    // the engine can be used; IsInitialized must be asked as well.
    ASSERT_TRUE(slot.HoldsEngine());
    EXPECT_FALSE(slot.mHandler->IsInitialized());
    EXPECT_EQ(slot.mProcessorId, 0);

    // Engines whose parameter list is broken fail the same way.
    module.Config().mInitResult = true;
    // Naming the second parameter P0 breaks the list, so the handler's initialisation fails
    // although the engine's own result is true again.
    module.Config().mParameters = NamedParameters(2);
    module.Config().mParameters[1].mName = "P0";
    mLog.Clear();
    EXPECT_FALSE(mManager->CreateProcessorInSlot(slot, 0, 2, false));
    EXPECT_TRUE(mLog.Contains("could not init the engine FakeEngine"));
}

TEST_F(LoadingTest, NoControllerNoSlotChanges)
{
    Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    // Built by hand to pass a null controller. Init accepts that, and the failure shows later,
    // when the load tries to fill slot 0.
    mManager = std::make_unique<PlugInsManager>(mResources);
    ASSERT_TRUE(mManager->Init(nullptr, nullptr));
    EXPECT_FALSE(mManager->LoadPlugInsFactories()) << "slot 0 cannot be filled";
    EXPECT_FALSE(mManager->mActiveSlots[0].HoldsEngine());
}

TEST_F(LoadingTest, SlotSetUpPassesRateAndBlockSizeOnlyWhenTheyChange)
{
    FakeModule& module = Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    ProcessorSlot& slot = mManager->mActiveSlots[0];
    // Loading has already passed the rate on, so the test compares with this count and not with
    // zero.
    const std::size_t rateCalls = module.Recording().Calls(FakeCall::kSampleRate).size();

    EXPECT_TRUE(mManager->SetUpPluginSlot(slot));
    EXPECT_EQ(module.Recording().Calls(FakeCall::kSampleRate).size(), rateCalls) << "nothing changed";

    mManager->mMaxBlockSize = 512u;
    EXPECT_TRUE(mManager->SetUpPluginSlot(slot));
    EXPECT_EQ(slot.mMaxBlockSize, std::optional<std::uint32_t>(512u));

    // After the refusal the slot forgets its block size, 512 until then, and so does not claim a
    // size that the engine never took.
    mManager->mMaxBlockSize = 5000u; // the handler refuses 4096 and more
    mLog.Clear();
    EXPECT_FALSE(mManager->SetUpPluginSlot(slot));
    EXPECT_FALSE(slot.mMaxBlockSize.has_value());
    const std::string setUpError = "error when setting processor::setup on plug in handler FakeEngine ";
    // The message goes on with a position in the source, so just its beginning and the function
    // name are compared.
    EXPECT_FALSE(MessageStartingWith(mLog, setUpError + "PlugInsManager.cpp:").empty());
    EXPECT_TRUE(mLog.Contains("[SetUpPluginSlot] "));

    // Setting up an empty slot succeeds and wipes values left over from an earlier engine.
    ProcessorSlot empty;
    empty.mSampleRate = 1.0f;
    empty.mMaxBlockSize = 3u;
    EXPECT_TRUE(mManager->SetUpPluginSlot(empty));
    EXPECT_EQ(empty.mSampleRate, 0.0f);
    EXPECT_FALSE(empty.mMaxBlockSize.has_value());
}

TEST_F(LoadingTest, ProcessorSlotMovesLeaveTheSourceEmptyAndSwapExchanges)
{
    Install(kMain.mLibraryPath);
    DescribeProcessors({kMain});
    ASSERT_TRUE(LoadManager());
    ProcessorSlot a(std::move(mManager->mActiveSlots[0]));
    EXPECT_FALSE(mManager->mActiveSlots[0].HoldsEngine());
    EXPECT_EQ(mManager->mActiveSlots[0].mProcessorId, -1);
    EXPECT_TRUE(mManager->mActiveSlots[0].mNeedsBinding);
    EXPECT_EQ(mManager->mActiveSlots[0].mSampleRate, 0.0f);
    // A new slot has this flag set, so clearing it here shows that swap carries the flag along
    // with the engine, the id and the rate.
    a.mNeedsBinding = false;

    ProcessorSlot b;
    swap(a, b);
    EXPECT_FALSE(a.HoldsEngine());
    EXPECT_TRUE(b.HoldsEngine());
    EXPECT_EQ(b.mProcessorId, 0);
    EXPECT_FALSE(b.mNeedsBinding);
    EXPECT_EQ(b.mSampleRate, 44100.0f);
}

// The shipped engine and the product's own content description.
TEST_F(LoadingTest, LoadsAndBindsTheRealEngine)
{
    const std::string engine = mTree / "resources/libtrellionEngine.so";
    std::filesystem::create_directories(mTree / "resources");
    std::filesystem::copy_file(TRELLION_ENGINE_PATH, engine);
    // The content is read into the shared processor list, so old entries must go for entry 0 to be
    // the product's own.
    Processors().GetEntries().clear();
    ContentLoader loader(2, true, {});
    ASSERT_EQ(MultiThreadLoader::Load(loader, std::string(TRELLION_SOURCE_DIR) + "/resources/trellion_plugin.xml",
                                      "Test Host"),
              1);
    // Parameters() and Descriptor() work on the fixture's current instrument, which must now be
    // the one just read, with id 2.
    mInstrumentId = 2;
    mInstrument = &CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(2);
    ASSERT_EQ(Processors().GetEntries()[0].mType, "./libtrellionEngine.so");

    ASSERT_TRUE(LoadManager());
    ProcessorSlot& slot = mManager->mActiveSlots[0];
    ASSERT_TRUE(slot.HoldsEngine());
    EXPECT_TRUE(mLog.Contains("Loading PlugIn " + std::filesystem::canonical(engine).string()));
    EXPECT_EQ(slot.mHandler->GetInfo().mBlockSize, 44u);

    mLog.Clear();
    EXPECT_TRUE(mManager->BindSlotParameters(slot, false, Parameters().Context(), std::nullopt));
    EXPECT_TRUE(mLog.Contains("[XML] Binding between vst3 and engine parameters OK"));
    const ParamDescriptor& volume = Descriptor("Amp1_Level");
    // The id found by name in the engine must equal the one that the binding stored in the
    // descriptor.
    EXPECT_EQ(slot.mHandler->FindParameterId("VOLUME_VCA1"), std::optional<std::uint32_t>(volume.mEngineParamId));
    // Starts at 0, so the 0.75 below must have been read from the engine.
    float value = 0.0f;
    ASSERT_TRUE(slot.mHandler->GetParameter(volume.mEngineParamId, value));
    EXPECT_FLOAT_EQ(value, 0.75f) << "the plug-in's value reached the engine";
}
