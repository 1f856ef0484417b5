#pragma once

// The product instrument's controller driven with host blocks, for the host
// path's benchmarks and instruction profile.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"

#include "testsupport/Vst3TestQueues.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Corvane::WrapperLib::Test
{

/** The rig's controller driven with host blocks of any size and any number
    of notes started in the first block; the same changes (4 unless told,
    at offsets 0, 16, 32 and 48) every block. */
class HostDriver
{
public:
    static constexpr std::size_t kMaxChanges = 4;

    HostDriver(ProductInstrumentRig& rig, std::int32_t blockSize, int voices, std::size_t changes = 4)
        : mController(rig.Controller()), mVoices(voices), mChangeCount(std::min(changes, kMaxChanges))
    {
        mController.setProcessing(false);
        mController.setActive(false);
        Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize,
                                           ProductInstrumentRig::kRate};
        mReady = mController.setupProcessing(setup) == Steinberg::kResultOk;
        mController.setActive(true);
        mController.setProcessing(true);
        mBlock.SetUp(blockSize, mEvents, mChanges);
        for (std::size_t i = 0; i < mIds.size(); ++i)
        {
            const auto id = ProductInstrumentRig::ParamId(ProductInstrumentRig::kAutomated[i]);
            mReady = mReady && id.has_value();
            mIds[i] = static_cast<Steinberg::Vst::ParamID>(id.value_or(0));
        }
    }
    bool IsReady() const { return mReady; }
    bool Block()
    {
        mEvents.Clear();
        mChanges.Clear();
        if (mBlocks == 0)
            for (int voice = 0; voice < mVoices; ++voice)
                mEvents.Note(true, static_cast<std::int16_t>(36 + voice), 100.0f / 127.0f);
        for (std::size_t i = 0; i < mChangeCount; ++i)
            mChanges.Add(mIds[i], 0.4 + 0.2 * static_cast<double>((mBlocks + static_cast<long>(i)) % 8) / 8.0,
                         static_cast<Steinberg::int32>(i * 16));
        ++mBlocks;
        return mController.process(mBlock.Data()) == Steinberg::kResultOk;
    }

private:
    BaseController& mController;
    int mVoices;
    std::size_t mChangeCount;
    bool mReady = false;
    long mBlocks = 0;
    Corvane::Test::TestEventList mEvents;
    Corvane::Test::TestParameterChanges mChanges;
    Corvane::Test::TestStereoBlock mBlock;
    std::array<Steinberg::Vst::ParamID, kMaxChanges> mIds{};
};

} // namespace Corvane::WrapperLib::Test
