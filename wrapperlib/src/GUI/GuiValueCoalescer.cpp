#include "wrapperlib/src/GUI/GuiValueCoalescer.h"

#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
/** Room for a full frame of a flood without growing on the way. */
constexpr std::size_t kReservedMarks = 4096;
} // namespace

GuiValueCoalescer::GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver)
    : mClock(clock), mDeliver(std::move(deliver))
{
    mMarked.reserve(kReservedMarks);
    mDelivering.reserve(kReservedMarks);
    mMarkedIds.reserve(kReservedMarks);
}

GuiValueCoalescer::~GuiValueCoalescer() = default;

void GuiValueCoalescer::Mark(std::uint32_t id)
{
    if (!mMarkedIds.insert(id).second)
        return;
    mMarked.push_back(id);
    if (!mClock.IsAttached(*this))
        mClock.Attach(*this);
}

void GuiValueCoalescer::DeliverNow()
{
    // Taken first: a delivery may mark again (a widget setting a value).
    mDelivering.swap(mMarked);
    mMarkedIds.clear();
    for (const std::uint32_t id : mDelivering)
        mDeliver(id);
    mDelivering.clear();
}

bool GuiValueCoalescer::Drop()
{
    const bool had = !mMarked.empty();
    mMarked.clear();
    mMarkedIds.clear();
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
