// Two instances reading one instrument's parameter file at the same time.

#include "wrapperlib/src/VST3/tests/SlotInstrumentTestSupport.h"

#include <future>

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

} // namespace
} // namespace Corvane::WrapperLib::Test
