#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane::WrapperLib
{

/** Host values for a shown editor: a parameter the host sets is marked, and
    on the next tick of the view's frame clock its widgets are told its
    newest value, whatever number of values came. The redraws they ask for
    are the tick's, so host values draw no more frames than the clock's
    rate. Attached to the clock only while something is marked.

    A parameter is marked by a flag of its own, in a table per slot and
    kind (host-visible or internal) sized when the coalescer is made to the
    parameters the slots have; a slot that later plays a larger instrument
    grows its table once. Marking and delivering allocate nothing else.
    Message thread. */
class GuiValueCoalescer : private JuceCorvaneLib::DeclarativeUI::FrameClock::IClient
{
public:
    /** Tells the widgets of one parameter its value now. */
    using Delivery = std::function<void(std::uint32_t id)>;
    /** The parameters of each slot: host-visible, internal. */
    struct Counts
    {
        std::array<std::uint32_t, kSlotCount> mVst{};
        std::array<std::uint32_t, kSlotCount> mInternal{};
    };

    GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver, const Counts& counts);
    /** Tables that grow with the ids marked. */
    GuiValueCoalescer(JuceCorvaneLib::DeclarativeUI::FrameClock& clock, Delivery deliver);
    ~GuiValueCoalescer() override;
    GuiValueCoalescer(const GuiValueCoalescer&) = delete;
    GuiValueCoalescer& operator=(const GuiValueCoalescer&) = delete;

    /** The parameter's widgets are told at the next tick. */
    void Mark(std::uint32_t id);
    /** Tells every marked parameter's widgets now, in the order marked;
        allocates nothing. */
    void DeliverNow();
    /** Forgets the marks (the GUI is hidden; it is brought up to date when
        shown again); whether there were any. */
    bool Drop();
    bool HasMarked() const { return !mMarked.empty(); }
    int GetDeliveredFrames() const { return mFrames; }

private:
    void OnFrame() override;
    /** The id's flag; null for an id of no slot. */
    std::uint8_t* FlagOf(std::uint32_t id);

    JuceCorvaneLib::DeclarativeUI::FrameClock& mClock;
    Delivery mDeliver;
    std::vector<std::uint32_t> mMarked;
    /** The marks being delivered; swapped with mMarked, their storage kept. */
    std::vector<std::uint32_t> mDelivering;
    /** Per slot, host-visible then internal: 1 while the id is marked. */
    std::array<std::vector<std::uint8_t>, 2 * kSlotCount> mFlags;
    int mFrames = 0;
};

} // namespace Corvane::WrapperLib
