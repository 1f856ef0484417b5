#include "wrapperlib/src/GUI/GuiValueCoalescer.h"

#include <algorithm>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
/** Room for a frame of marks of ids the slots did not have yet. */
constexpr std::size_t kReservedMarks = 4096;
} // namespace

GuiValueCoalescer::GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver,
                                     const Counts& counts)
    : mClock(clock), mDeliver(std::move(deliver))
{
    std::size_t total = 0;
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
    {
        mFlags[2 * slot].assign(counts.mVst[slot], 0);
        mFlags[2 * slot + 1].assign(counts.mInternal[slot], 0);
        total += std::size_t{counts.mVst[slot]} + counts.mInternal[slot];
    }
    // Every parameter marked at once fits either list.
    mMarked.reserve(std::max(total, kReservedMarks));
    mDelivering.reserve(std::max(total, kReservedMarks));
}

GuiValueCoalescer::GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver)
    : GuiValueCoalescer(clock, std::move(deliver), Counts())
{
}

GuiValueCoalescer::~GuiValueCoalescer() = default;

std::uint8_t* GuiValueCoalescer::FlagOf(std::uint32_t id)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (slot >= kSlotCount)
        return nullptr;
    const std::uint32_t index = InternalParamIds::GetParamIndex(id) - slot * kSlotParamIdStride;
    std::vector<std::uint8_t>& flags = mFlags[2 * slot + (InternalParamIds::IsInternalParam(id) ? 1 : 0)];
    // A part's new instrument may have more parameters than the table knew.
    if (index >= flags.size())
        flags.resize(std::size_t{index} + 1, 0);
    return &flags[index];
}

void GuiValueCoalescer::Mark(std::uint32_t id)
{
    std::uint8_t* flag = FlagOf(id);
    if (flag == nullptr || *flag != 0)
        return;
    *flag = 1;
    mMarked.push_back(id);
    if (!mClock.IsAttached(*this))
        mClock.Attach(*this);
}

void GuiValueCoalescer::DeliverNow()
{
    // Taken first: a delivery may mark again (a widget setting a value).
    mDelivering.swap(mMarked);
    for (const std::uint32_t id : mDelivering)
        *FlagOf(id) = 0;
    for (const std::uint32_t id : mDelivering)
        mDeliver(id);
    mDelivering.clear();
}

bool GuiValueCoalescer::Drop()
{
    const bool had = !mMarked.empty();
    for (const std::uint32_t id : mMarked)
        *FlagOf(id) = 0;
    mMarked.clear();
    mClock.Detach(*this);
    return had;
}

void GuiValueCoalescer::OnFrame()
{
    if (mMarked.empty())
    {
        // Nothing came since the last tick: the clock may rest while the host is quiet.
        mClock.Detach(*this);
        return;
    }
    ++mFrames;
    DeliverNow();
}

} // namespace Corvane::WrapperLib
