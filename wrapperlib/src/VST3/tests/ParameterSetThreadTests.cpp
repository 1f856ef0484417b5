/*
 * Runs a host thread against the controller while the test thread changes the live set, to show
 * that reads and changes may overlap. One test empties and refills a slot under the write lock;
 * the other changes a parameter's name, range and unit through its setters and takes no lock
 * itself. Two atomics link the threads: one ends the host loop, the other tells that it has really
 * run. Results are judged in the test thread after the join.
 */
#include "wrapperlib/src/VST3/tests/ControllerTestSupport.h"

#include "basictools/mapping/PotardMappingVariant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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
                // The count can change between the loop's test and this call, so the index may
                // already be gone; the loop ignores the results for that reason.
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
        // One lock spans the emptying and the refilling, so no reader meets a half-filled slot. It
        // is freed at the end of the round, which lets the host in.
        auto lock = live.WriteLock();
        live.GetVstParameters().Clear();
        live.GetSlot(0).mInternalParameters.clear();
        FillSlot(controller, live, 0, kMainInstrument);
    }
    // All 200 rounds can be over before the host thread is first scheduled; waiting for 10 passes
    // makes sure that it took part.
    while (reads.load() < 10)
        std::this_thread::yield();
    done = true;
    host.join();
    EXPECT_EQ(controller.getParameterCount(), count);
}

// A host thread reads a parameter's record, texts and plain values while the
// message thread renames it and changes its range and unit (a macro renamed,
// an info modifier at work): every answer is one of the two states.
TEST(ParameterSetThreads, HostReadsOfTextsAndPlainValuesRunWhileAParameterIsRenamedAndReranged)
{
    BaseController controller;
    ParameterSet& live = controller.GetLiveSet();
    FillSlot(controller, live, 0, kMainInstrument);
    auto* param = dynamic_cast<VstParam*>(controller.GetParam(0));
    ASSERT_NE(param, nullptr);
    const ParamValueMapping narrow(Corvane::MappingTools::LinearPotardMapping(), 0.0f, 10.0f);
    const ParamValueMapping wide(Corvane::MappingTools::LinearPotardMapping(), 0.0f, 1000.0f);
    // The first of the two states is set before the host starts, or the fixture's own name and
    // range would count as strange.
    param->SetMapping(narrow);
    param->SetName("Short");

    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::atomic<long> strange{0};
    std::thread host([&] {
        while (!done.load())
        {
            Steinberg::Vst::ParameterInfo info{};
            controller.getParameterInfo(0, info);
            const std::u16string title(reinterpret_cast<const char16_t*>(info.title));
            if (title != u"Short" && title != std::u16string(100, u'L'))
                ++strange;
            // The middle of a linear range from 0 is 5 for 10 and 500 for 1000; another value
            // would belong to neither mapping.
            const double plain = controller.normalizedParamToPlain(0, 0.5);
            if (plain != 5.0 && plain != 500.0)
                ++strange;
            Steinberg::Vst::String128 text{};
            controller.getParamStringByValue(0, 0.5, text);
            double read = 0.0;
            controller.getParamValueByString(0, text, read);
            ++reads;
        }
    });
    // Makes at least 2000 changes and goes on until the host has completed 100 passes, however
    // slowly it is scheduled.
    for (int round = 0; round < 2000 || reads.load() < 100; ++round)
    {
        param->SetName(round % 2 == 0 ? std::string(100, 'L') : std::string("Short"));
        param->SetMapping(round % 2 == 0 ? wide : narrow);
        param->SetUnit(round % 2 == 0 ? "Hz" : "kilohertz of the long unit text");
    }
    param->SetName("Short");
    done = true;
    host.join();
    EXPECT_EQ(strange.load(), 0);
}
