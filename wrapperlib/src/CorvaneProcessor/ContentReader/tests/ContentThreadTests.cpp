// Plug-in instances initialising at the same time read a content file once.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Two loaders with their own instrument ids load one path from two threads; one parse must serve
// both, and both must report 1. The threads are joined before the results, log and processor list
// are read, so the plain ints need no lock.
TEST(ContentLoadThreads, TwoInstancesReadOneFileOnce)
{
    Corvane::Test::TempFolder folder;
    Corvane::Test::CapturingLogSink log;
    LogDescriptionFully();
    Processors().GetEntries().clear();
    const std::string path = folder.WriteFile("shared.xml", Document(R"(<param name="Cutoff"/>)"));

    ContentLoader first(1, true, {});
    ContentLoader second(1, true, {});
    int firstResult = 0;
    int secondResult = 0;
    std::thread a([&] { firstResult = MultiThreadLoader::Load(first, path, "Host"); });
    std::thread b([&] { secondResult = MultiThreadLoader::Load(second, path, "Host"); });
    a.join();
    b.join();

    EXPECT_EQ(firstResult, 1);
    EXPECT_EQ(secondResult, 1);
    int parses = 0;
    // Searching from position 0 makes rfind a prefix test.
    for (const std::string& message : log.Messages())
        parses += message.rfind("Parsing processor contents file ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(parses, 1);
    EXPECT_EQ(Processors().GetEntries().size(), 1u);
    // Cutoff is the 1; the load itself adds the other entries.
    EXPECT_EQ(CSingleton<InstrumentParamDescArray>::GetInstance().GetInstrumentDesc(1).mVstParamDescriptors.size(),
              1u + 94u + 2080u);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
