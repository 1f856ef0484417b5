/*
 * Opens engine modules through LoadFactory and checks which factories come back and what is
 * logged. The path tests use a bare DynamicLibrary, while the others use a FakeModule, whose
 * control block sits inside the loaded module and holds the counters and recordings they read. Log
 * sinks are made after the module and before the load under test, so they capture that load. The
 * handler tests build on the loaded factories and tell a plain handler from a multi handler by its
 * type.
 */
#include "HandlerTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;

namespace
{
// A refused load has to clear both pointers; a pair that still holds the pre-processor factory
// fails this check.
bool IsNullPair(const FactoryPair& pair)
{
    return pair.mPreProcessorFactory == nullptr && pair.mProcessorFactory == nullptr;
}
} // namespace

TEST(LoadFactory, MissingFileIsNotFound)
{
    CapturingLogSink sink;
    DynamicLibrary library;
    EXPECT_TRUE(IsNullPair(LoadFactory(library, "/nonexistent/libengine.so")));
    EXPECT_EQ(sink.Messages(), std::vector<std::string>{"Library not found - Path = /nonexistent/libengine.so"});
}

TEST(LoadFactory, UnloadableFilesGiveTheLoaderText)
{
    TempFolder folder;
    // The file exists, so the failure has to come from the system loader and not from the search
    // for the path.
    const std::string notAModule = folder.WriteFile("libengine.so", "not a shared library");
    // The loader's wording depends on the system, so a second library loads the same file first
    // and supplies the expected text.
    DynamicLibrary reference;
    ASSERT_FALSE(reference.Load(notAModule));
    ASSERT_FALSE(reference.GetLastError().empty());

    CapturingLogSink sink;
    DynamicLibrary library;
    EXPECT_TRUE(IsNullPair(LoadFactory(library, notAModule)));
    EXPECT_TRUE(sink.Contains("Library not loaded - Path = " + notAModule + " Error : " + reference.GetLastError()));

    // A relative path that exists is still refused: only absolute paths load.
    const std::string relative = std::filesystem::relative(FAKE_ENGINE_PATH).string();
    // Guards the case itself: with an absolute path the load below would test something else.
    ASSERT_NE(relative[0], '/');
    sink.Clear();
    EXPECT_TRUE(IsNullPair(LoadFactory(library, relative)));
    EXPECT_TRUE(sink.Contains("Library not loaded - Path = " + relative + " Error : path is not absolute"));
}

TEST(LoadFactory, ModuleWithoutTheProcessorFactoryExport)
{
    for (const char* path : {FAKE_ENGINE_NO_EXPORT_PATH, FAKE_ENGINE_PRE_ONLY_PATH})
    {
        SCOPED_TRACE(path);
        FakeModule module(path);
        CapturingLogSink sink;
        EXPECT_TRUE(IsNullPair(module.Load()));
        EXPECT_TRUE(sink.Contains("| process | error | Factory Create Error : "));
        // Both counts at zero show that the refusal comes before the pre-processor factory is
        // made, even in a module that exports it.
        EXPECT_EQ(module.PreRecordingCount(), 0u);
        EXPECT_EQ(module.Control().mPreFactoriesDestroyed, 0); // never made
    }
}

TEST(LoadFactory, NullProcessorFactoryDestroysThePreProcessorFactory)
{
    FakeModule module(FAKE_ENGINE_PRE_PATH);
    // Set after the FakeModule constructor, which resets the flag, and before Load, which calls
    // the export that reads it.
    module.Control().mNullProcessorFactory = true;
    CapturingLogSink sink;
    EXPECT_TRUE(IsNullPair(module.Load()));
    // Exactly one: the factory had already been made when the processor factory came back null,
    // and it was released once.
    EXPECT_EQ(module.Control().mPreFactoriesDestroyed, 1);
    EXPECT_TRUE(sink.Contains("ERROR : Factory could not be created"));
}

TEST(LoadFactory, LoadedModuleNamesItsFactory)
{
    FakeModule module(FAKE_ENGINE_PATH);
    // Has to stay alive during the load, because its destructor puts the earlier category levels
    // back.
    VerboseLog verbose;
    CapturingLogSink sink;
    const FactoryPair& pair = module.Load();
    ASSERT_TRUE(pair.IsLoaded());
    EXPECT_EQ(pair.mPreProcessorFactory, nullptr);
    const std::vector<std::string> expected = {"Loading PlugIn " + module.Path() + "...",
                                               "Loaded.",
                                               "Factory Create Ptr found.",
                                               "Factory loaded",
                                               " -- Version : 1.2.3",
                                               " -- Vendor  : Corvane",
                                               " -- Name    : FakeEngine"};
    // The whole list is compared, so an extra, missing or reordered line fails as well.
    EXPECT_EQ(sink.Messages(), expected);
}

TEST(CreatePlugInHandler, PlainHandlerWithoutAPreProcessor)
{
    FakeModule module(FAKE_ENGINE_PATH);
    auto handler = module.CreateHandler();
    EXPECT_EQ(dynamic_cast<MultiPlugInHandler*>(handler.get()), nullptr);
    EXPECT_EQ(handler->GetName(), "FakeEngine");
    EXPECT_FALSE(handler->IsInitialized()); // the caller initialises
    EXPECT_EQ(module.PreProcessor(), nullptr);
}

TEST(CreatePlugInHandler, MultiHandlersShareOnePreProcessorAndOnlyTheFirstIsActive)
{
    FakeModule module(FAKE_ENGINE_PRE_PATH);
    // The first call loads the module; the second finds the factories loaded and passes in the
    // same pre-processor handler. Both handlers are declared after the module, so they are
    // destroyed before it.
    auto first = module.CreateHandler();
    auto second = module.CreateHandler();
    auto* firstMulti = dynamic_cast<MultiPlugInHandler*>(first.get());
    auto* secondMulti = dynamic_cast<MultiPlugInHandler*>(second.get());
    ASSERT_NE(firstMulti, nullptr);
    ASSERT_NE(secondMulti, nullptr);
    ASSERT_NE(module.PreProcessor(), nullptr);
    EXPECT_EQ(firstMulti->GetPreProcessorHandler(), module.PreProcessor());
    EXPECT_EQ(secondMulti->GetPreProcessorHandler(), module.PreProcessor());
    EXPECT_TRUE(first->IsPreProcessorActive());
    EXPECT_FALSE(second->IsPreProcessorActive());
    EXPECT_EQ(module.PreRecordingCount(), 1u); // one pre-processor engine
    EXPECT_EQ(module.RecordingCount(), 2u);
}

// The audio thread's lock counting sees into engine modules loaded at run
// time: the fake engine's factory locks its creation mutex.
TEST(LoadFactory, ALockTakenInsideALoadedModuleIsCounted)
{
    if (!ScopedCountingThread::LocksCounted())
        GTEST_SKIP() << "locks are not counted under this sanitizer";
    FakeModule module(FAKE_ENGINE_PATH);
    // Loads before counting starts, so locks taken by the loader stay out of the count.
    FactoryPair& factories = module.Load();
    ASSERT_NE(factories.mProcessorFactory, nullptr);
    long locks = 0;
    // Declared outside the inner block, so the processor is destroyed after counting has ended.
    std::unique_ptr<Processor::IProcessor> processor;
    {
        ScopedCountingThread counting;
        processor.reset(factories.mProcessorFactory->CreateProcessor());
        locks = counting.Locks();
    }
    EXPECT_EQ(locks, 1);
}
