#include "wrapperlib/src/GUI/GuiValueCoalescer.h"

#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
/** Room for a full frame of a flood without growing on the way. */
constexpr std::size_t kReservedMarks = 4096;
} // namespace

GuiValueCoalescer::GuiValueCoalescer(juce::Component& root, Delivery deliver)
    : mDeliver(std::move(deliver)), mTicker(root, kFramePeriodMs, [this] { Frame(); })
{
    mMarked.reserve(kReservedMarks);
    mMarkedIds.reserve(kReservedMarks);
}

GuiValueCoalescer::~GuiValueCoalescer() = default;

void GuiValueCoalescer::Mark(std::uint32_t id)
{
    if (!mMarkedIds.insert(id).second)
        return;
    mMarked.push_back(id);
    if (!mTicker.IsRunning())
        mTicker.Start();
}

void GuiValueCoalescer::DeliverNow()
{
    // Taken first: a delivery may mark again (a widget setting a value).
    std::vector<std::uint32_t> marked;
    marked.swap(mMarked);
    mMarkedIds.clear();
    mMarked.reserve(kReservedMarks);
    for (const std::uint32_t id : marked)
        mDeliver(id);
}

bool GuiValueCoalescer::Drop()
{
    const bool had = !mMarked.empty();
    mMarked.clear();
    mMarkedIds.clear();
    mTicker.Stop();
    return had;
}

void GuiValueCoalescer::Frame()
{
    if (mMarked.empty())
    {
        // Nothing came since the last frame: no tick while the host is quiet.
        mTicker.Stop();
        return;
    }
    ++mFrames;
    DeliverNow();
}

} // namespace Corvane::WrapperLib
