// The product instrument's output through process, sample for sample, against
// a reference recorded from the same scenario: held and released notes, host
// automation every block, a preset load and an engine swap, at several host
// block sizes and sample rates. The reference keeps one 64-bit digest of each
// block's samples, so a difference names the first block it shows in.
//
// TRELLION_RECORD_OUTPUT_REFERENCE=1 writes the reference file instead of
// comparing (only for a deliberate change of the sound).

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "testsupport/Vst3TestQueues.h"
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/PlugInsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
using Steinberg::Vst::ParamID;

constexpr int kBlocks = 2000;

struct Case
{
    double rate;
    std::int32_t block;

    std::string Name() const { return std::to_string(static_cast<int>(rate)) + "/" + std::to_string(block); }
};

/** FNV-1a over the bytes of both channels. */
std::uint64_t Digest(const std::vector<float>& left, const std::vector<float>& right)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::vector<float>* channel : {&left, &right})
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(channel->data());
        for (std::size_t i = 0; i < channel->size() * sizeof(float); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

/** Case name → block digests. */
using Reference = std::map<std::string, std::vector<std::uint64_t>>;

Reference ReadReference(const std::string& path)
{
    Reference reference;
    std::ifstream in(path);
    std::string name;
    std::size_t count = 0;
    while (in >> name >> count)
    {
        std::vector<std::uint64_t>& digests = reference[name];
        digests.resize(count);
        for (std::uint64_t& digest : digests)
            in >> std::hex >> digest >> std::dec;
    }
    return reference;
}

void WriteReference(const std::string& path, const Reference& reference)
{
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [name, digests] : reference)
    {
        out << name << ' ' << digests.size() << '\n';
        for (std::size_t i = 0; i < digests.size(); ++i)
            out << std::hex << digests[i] << std::dec << ((i + 1) % 8 == 0 ? '\n' : ' ');
        out << '\n';
    }
}

/** Drives the rig's controller with blocks of its own size and rate. */
class Player
{
public:
    Player(ProductInstrumentRig& rig, const Case& c) : mController(rig.Controller()), mCase(c)
    {
        mController.setProcessing(false);
        mController.setActive(false);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, c.block, c.rate};
        mReady = mController.setupProcessing(setup) == Steinberg::kResultOk;
        mController.setActive(true);
        mController.setProcessing(true);
        mBlock.SetUp(c.block, mEvents, mChanges);
        for (std::size_t i = 0; i < mAutomated.size(); ++i)
        {
            const auto id = ProductInstrumentRig::ParamId(ProductInstrumentRig::kAutomated[i]);
            mReady = mReady && id.has_value();
            mAutomated[i] = static_cast<ParamID>(id.value_or(0));
        }
    }

    bool IsReady() const { return mReady; }

    /** One host block: notes at fixed blocks, every parameter moved. */
    std::uint64_t Block(int index)
    {
        mEvents.Clear();
        mChanges.Clear();
        const auto last = mCase.block - 1;
        if (index == 0)
            mEvents.Note(true, 60, 100.0f / 127.0f);
        if (index == 300)
            mEvents.Note(true, 64, 80.0f / 127.0f, last / 2);
        if (index == 600)
            mEvents.Note(false, 60, 0.0f, last);
        if (index == 1001 || index == 1501)
            mEvents.Note(true, 48, 1.0f);
        for (std::size_t i = 0; i < mAutomated.size(); ++i)
            mChanges.Add(mAutomated[i], 0.4 + 0.2 * static_cast<double>((index + static_cast<int>(i)) % 8) / 8.0,
                         std::min<Steinberg::int32>(static_cast<Steinberg::int32>(i) * 16, last));
        EXPECT_EQ(mController.process(mBlock.Data()), Steinberg::kResultOk) << mCase.Name() << " block " << index;
        return Digest(mBlock.Left(), mBlock.Right());
    }

    /** Between blocks, with the audio stopped as a host does for a load. */
    template <typename Fn>
    void WhileStopped(Fn&& fn)
    {
        mController.setProcessing(false);
        fn(mController);
        mController.setProcessing(true);
    }

private:
    BaseController& mController;
    Case mCase;
    bool mReady = false;
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Corvane::Test::TestStereoBlock mBlock;
    std::array<ParamID, 4> mAutomated{};
};

/** A fresh trellionEngine replaces slot 0's, then takes the slot's values. */
void SwapEngine(BaseController& controller)
{
    PlugInsManager& manager = *controller.GetPlugInsManager();
    const std::int32_t processor = manager.mActiveSlots[0].mProcessorId;
    const PlugInHandler* before = manager.mActiveSlots[0].mHandler.get();
    ProcessorSlot fresh;
    ASSERT_TRUE(manager.PutProcessorInstanceInSlot(fresh, processor, 2));
    const PlugInHandler* after = fresh.mHandler.get();
    manager.mStagedSlots[0] = std::move(fresh);
    controller.GetLiveSet().GetSlot(0).mEngineChangePending = true;
    controller.SwapSlotEngine(0, 1, 0);
    controller.GetLiveSet().GetSlot(0).mEngineChangePending = false;
    ASSERT_NE(before, after);
    ASSERT_EQ(manager.mActiveSlots[0].mHandler.get(), after) << "exchanged at once while stopped";
    // As the preset loader goes on: it holds the slots while it binds.
    controller.LockSlotsForLoad(true, 0);
    EXPECT_TRUE(controller.RebindSlotEngines(0, {}));
    controller.LockSlotsForLoad(false, 0);
}

std::vector<std::uint64_t> Play(const Case& c)
{
    std::vector<std::uint64_t> digests;
    ProductInstrumentRig rig;
    EXPECT_TRUE(rig.IsReady());
    Player player(rig, c);
    EXPECT_TRUE(player.IsReady()) << c.Name();
    if (!rig.IsReady() || !player.IsReady())
        return digests;
    for (int index = 0; index < kBlocks; ++index)
    {
        if (index == 1000)
            player.WhileStopped([&](BaseController&) {
                EXPECT_TRUE(rig.LoadPreset(std::string(TRELLION_FACTORY_PRESETS) +
                                           "/Trellion 3/Factory/Essentials/Sync Lead"));
            });
        if (index == 1500)
            player.WhileStopped([](BaseController& controller) { SwapEngine(controller); });
        digests.push_back(player.Block(index));
    }
    return digests;
}

TEST(OutputReference, ProcessGivesTheRecordedSamplesAtEveryBlockSizeAndRate)
{
    const Case cases[] = {{48000.0, 64}, {48000.0, 128}, {48000.0, 441}, {48000.0, 1}, {96000.0, 64}, {96000.0, 441}};
    const std::string path = TRELLION_OUTPUT_REFERENCE;
    const char* record = std::getenv("TRELLION_RECORD_OUTPUT_REFERENCE");
    const bool recording = record != nullptr && std::strcmp(record, "1") == 0;
    Reference reference = recording ? Reference{} : ReadReference(path);
    for (const Case& c : cases)
    {
        const std::vector<std::uint64_t> digests = Play(c);
        ASSERT_EQ(digests.size(), static_cast<std::size_t>(kBlocks)) << c.Name();
        if (recording)
        {
            reference[c.Name()] = digests;
            continue;
        }
        const std::vector<std::uint64_t>& expected = reference[c.Name()];
        ASSERT_EQ(expected.size(), digests.size()) << c.Name() << ": no reference in " << path;
        for (std::size_t block = 0; block < digests.size(); ++block)
            if (digests[block] != expected[block])
            {
                ADD_FAILURE() << c.Name() << ": the samples differ first in block " << block;
                break;
            }
    }
    if (recording)
        WriteReference(path, reference);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
