#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;

// A host thread keeps reading parameters while the message thread rebuilds
// slot 0 of the live set under the exclusive lock.
TEST(ParameterSetThreads, HostLookupsRunWhileTheLiveSetIsRebuilt)
{
    BaseController controller;
    ParameterSet& live = controller.GetLiveSet();
    FillSlot(controller, live, 0, kMainInstrument);
    const auto count = static_cast<Steinberg::int32>(FixtureInstrument(kMainInstrument).mVstParamDescriptors.size());

    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::thread host([&] {
        while (!done.load())
        {
            Steinberg::Vst::ParameterInfo info{};
            for (Steinberg::int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                controller.getParameterInfo(i, info);
                controller.getParamNormalized(static_cast<Steinberg::Vst::ParamID>(i));
            }
            Steinberg::Vst::ParamID id = 0;
            controller.getMidiControllerAssignment(0, 0, 1, id);
            ++reads;
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        auto lock = live.WriteLock();
        live.GetVstParameters().Clear();
        live.GetSlot(0).mInternalParameters.clear();
        FillSlot(controller, live, 0, kMainInstrument);
    }
    while (reads.load() < 10)
        std::this_thread::yield();
    done = true;
    host.join();
    EXPECT_EQ(controller.getParameterCount(), count);
}
