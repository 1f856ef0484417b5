// Two instances reading one instrument's parameter file at the same time,
// and a host saving the state while a part's parameters are rebuilt.

#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetArchive.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <future>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

TEST_F(SlotInstrumentTest, TwoInstancesOnTwoThreadsReadAFileOnce)
{
    SlotController other;
    UseTree();
    std::promise<void> go;
    const std::shared_future<void> start = go.get_future().share();
    struct Seen
    {
        std::pair<bool, std::string> result;
        std::uint32_t bypassFlags = ~0u;
    };
    // Each instance reads the descriptors as building its slot would, at
    // once: the file's flags are final when the first instance returns.
    const auto load = [&start](SlotController& controller) {
        start.wait();
        Seen seen{controller.LoadInstrumentParameterFile(kShared)};
        const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(kShared);
        if (descriptors != nullptr)
            for (const ParamDescriptor& descriptor : descriptors->mVstParamDescriptors)
                seen.bypassFlags = (seen.bypassFlags == ~0u ? 0u : seen.bypassFlags) |
                                   (descriptor.mVstFlags & VstFlags::kBypass);
        return seen;
    };
    auto first = std::async(std::launch::async, load, std::ref(Controller()));
    auto second = std::async(std::launch::async, load, std::ref(other));
    go.set_value();
    const Seen a = first.get();
    const Seen b = second.get();
    EXPECT_EQ(a.result, std::make_pair(true, mTree.ParameterFile(kShared)));
    EXPECT_EQ(b.result, a.result);
    EXPECT_EQ(a.bypassFlags, 0u);
    EXPECT_EQ(b.bypassFlags, 0u);
    EXPECT_EQ(ParseCount(kShared).load(), 1);
}

TEST_F(SlotInstrumentTest, StatesSavedFromAHostThreadWhileAPartIsRebuiltEachHoldOneInstrumentsPart)
{
    // This thread, the message thread, gives part 1 another instrument again
    // and again, freeing its parameters and building new ones, while a host
    // saves the state from a thread of its own: every state holds the part
    // of one instrument or the other, never a parameter freed meanwhile.
    juce::MessageManager::getInstance();
    Controller().SetSlotInstrument(1, kPartA);
    std::atomic<bool> stop{false};
    std::atomic<int> saves{0};
    std::atomic<int> failures{0};
    std::atomic<int> mixed{0};
    std::thread host([&] {
        while (!stop.load())
        {
            auto stream = Steinberg::owned(new Steinberg::MemoryStream);
            if (Controller().getState(stream) != Steinberg::kResultOk)
            {
                ++failures;
                continue;
            }
            JuceCorvaneLib::PresetData saved;
            JuceCorvaneLib::PresetArchive::Read(
                std::string(stream->getData(), static_cast<std::size_t>(stream->getSize())), saved);
            // "Mode" is the first instrument's, "Shape" the other's.
            if ((saved.floatValues.count("_Slot1_Mode") != 0) == (saved.floatValues.count("_Slot1_Shape") != 0))
                ++mixed;
            ++saves;
        }
    });
    for (int change = 0; change < 100 || (saves.load() < 10 && change < 10000); ++change)
        Controller().SetSlotInstrument(1, change % 2 == 0 ? kPartF : kPartA);
    stop = true;
    host.join();
    EXPECT_GE(saves.load(), 10);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mixed.load(), 0) << "of " << saves.load() << " states";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
