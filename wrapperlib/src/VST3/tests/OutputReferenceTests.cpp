// The product instrument's output through process, sample for sample, against
// a reference recorded from the same scenario: held and released notes, host
// automation every block, a preset load and an engine swap, at several host
// block sizes and sample rates. The reference keeps one 64-bit digest of each
// block's samples, so a difference names the first block it shows in. Each
// factory preset's short render (a chord held, then released) at 44.1, 48
// and 96 kHz is kept as a fingerprint: a digest of each eighth of it.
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
#include <filesystem>
#include <fstream>
#include <iterator>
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

/** FNV-1a over the bytes, from the hash so far. */
std::uint64_t AddBytes(std::uint64_t hash, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

/** FNV-1a over the bytes of both channels. */
std::uint64_t Digest(const std::vector<float>& left, const std::vector<float>& right)
{
    std::uint64_t hash = kFnvStart;
    for (const std::vector<float>* channel : {&left, &right})
        hash = AddBytes(hash, channel->data(), channel->size() * sizeof(float));
    return hash;
}

/** The reference's preset fingerprints are named "preset:<name>/<rate>". */
bool IsPresetEntry(const std::string& name)
{
    return name.rfind("preset:", 0) == 0;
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

    /** One block of a preset's render: a chord from the first block, released
        at kPresetRelease; no automation, so the preset's values play. */
    std::uint64_t PresetBlock(int index)
    {
        mEvents.Clear();
        mChanges.Clear();
        for (const std::int16_t pitch : {48, 55, 60, 64})
        {
            if (index == 0)
                mEvents.Note(true, pitch, 100.0f / 127.0f);
            if (index == kPresetRelease)
                mEvents.Note(false, pitch, 0.0f);
        }
        EXPECT_EQ(mController.process(mBlock.Data()), Steinberg::kResultOk) << mCase.Name() << " block " << index;
        return Digest(mBlock.Left(), mBlock.Right());
    }

    static constexpr int kPresetRelease = 60;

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

/** The preset's render at the rate in blocks of 512: the digests of its
    eighths, each over its blocks' digests. */
std::vector<std::uint64_t> PresetFingerprint(const std::string& path, double rate)
{
    constexpr int kRenderBlocks = 96;
    constexpr int kParts = 8;
    std::vector<std::uint64_t> fingerprint;
    ProductInstrumentRig rig;
    EXPECT_TRUE(rig.IsReady());
    const Case c{rate, 512};
    Player player(rig, c);
    EXPECT_TRUE(player.IsReady()) << c.Name();
    if (!rig.IsReady() || !player.IsReady())
        return fingerprint;
    bool loaded = false;
    player.WhileStopped([&](BaseController&) { loaded = rig.LoadPreset(path); });
    EXPECT_TRUE(loaded) << path;
    std::uint64_t part = kFnvStart;
    for (int index = 0; index < kRenderBlocks; ++index)
    {
        const std::uint64_t block = player.PresetBlock(index);
        part = AddBytes(part, &block, sizeof block);
        if ((index + 1) % (kRenderBlocks / kParts) == 0)
        {
            fingerprint.push_back(part);
            part = kFnvStart;
        }
    }
    return fingerprint;
}

TEST(OutputReference, ProcessGivesTheRecordedSamplesAtEveryBlockSizeAndRate)
{
    const Case cases[] = {{44100.0, 64},  {44100.0, 441}, {48000.0, 64}, {48000.0, 128},
                          {48000.0, 441}, {48000.0, 1},   {96000.0, 64}, {96000.0, 441}};
    const std::string path = TRELLION_OUTPUT_REFERENCE;
    const char* record = std::getenv("TRELLION_RECORD_OUTPUT_REFERENCE");
    const bool recording = record != nullptr && std::strcmp(record, "1") == 0;
    Reference reference = ReadReference(path);
    // Recording replaces this test's entries, keeping the presets'.
    if (recording)
        for (auto entry = reference.begin(); entry != reference.end();)
            entry = IsPresetEntry(entry->first) ? std::next(entry) : reference.erase(entry);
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

TEST(OutputReference, EveryFactoryPresetGivesItsRecordedFingerprintAtEachRate)
{
    const std::string path = TRELLION_OUTPUT_REFERENCE;
    const char* record = std::getenv("TRELLION_RECORD_OUTPUT_REFERENCE");
    const bool recording = record != nullptr && std::strcmp(record, "1") == 0;
    Reference reference = ReadReference(path);
    if (recording)
        for (auto entry = reference.begin(); entry != reference.end();)
            entry = IsPresetEntry(entry->first) ? reference.erase(entry) : std::next(entry);
    const std::filesystem::path bank = std::string(TRELLION_FACTORY_PRESETS) + "/Trellion 3/Factory/Essentials";
    std::vector<std::filesystem::path> presets;
    for (const auto& entry : std::filesystem::directory_iterator(bank))
        presets.push_back(entry.path());
    std::sort(presets.begin(), presets.end());
    EXPECT_EQ(presets.size(), 13u) << bank;
    for (const std::filesystem::path& preset : presets)
        for (const double rate : {44100.0, 48000.0, 96000.0})
        {
            // The reference's names hold no spaces.
            std::string name = "preset:" + preset.filename().string() + "/" + std::to_string(static_cast<int>(rate));
            std::replace(name.begin(), name.end(), ' ', '_');
            const std::vector<std::uint64_t> fingerprint = PresetFingerprint(preset.string(), rate);
            if (recording)
            {
                reference[name] = fingerprint;
                continue;
            }
            const auto expected = reference.find(name);
            if (expected == reference.end())
                ADD_FAILURE() << name << ": no reference in " << path;
            else if (fingerprint != expected->second)
            {
                std::size_t part = 0;
                while (part < fingerprint.size() && part < expected->second.size() &&
                       fingerprint[part] == expected->second[part])
                    ++part;
                ADD_FAILURE() << name << ": the render differs first in its eighth " << part + 1;
            }
        }
    if (recording)
        WriteReference(path, reference);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
