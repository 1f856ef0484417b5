#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"

#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Corvane::WrapperLib
{

/** Host values for a shown editor: a parameter the host sets is marked, and
    on the next tick of the view's frame clock its widgets are told its
    newest value, whatever number of values came. The redraws they ask for
    are the tick's, so host values draw no more frames than the clock's
    rate. Attached to the clock only while something is marked. Message
    thread. */
class GuiValueCoalescer : private JuceCorvaneLib::DeclarativeUI::FrameClock::IClient
{
public:
    /** Tells the widgets of one parameter its value now. */
    using Delivery = std::function<void(std::uint32_t id)>;

    GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver);
    ~GuiValueCoalescer() override;
    GuiValueCoalescer(const GuiValueCoalescer&) = delete;
    GuiValueCoalescer& operator=(const GuiValueCoalescer&) = delete;

    /** The parameter's widgets are told at the next tick. */
    void Mark(std::uint32_t id);
    /** Tells every marked parameter's widgets now, in the order marked;
        allocates nothing once the lists have held a flood. */
    void DeliverNow();
    /** Forgets the marks (the GUI is hidden; it is brought up to date when
        shown again); whether there were any. */
    bool Drop();
    bool HasMarked() const { return !mMarked.empty(); }
    int GetDeliveredFrames() const { return mFrames; }

private:
    void OnFrame() override;

    JuceCorvaneLib::DeclarativeUI::FrameClock& mClock;
    Delivery mDeliver;
    std::vector<std::uint32_t> mMarked;
    /** The marks being delivered; swapped with mMarked, their storage kept. */
    std::vector<std::uint32_t> mDelivering;
    std::unordered_set<std::uint32_t> mMarkedIds;
    int mFrames = 0;
};

} // namespace Corvane::WrapperLib
