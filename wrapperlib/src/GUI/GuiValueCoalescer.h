#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Corvane::WrapperLib
{

/** Host values for a shown editor: a parameter the host sets is marked, and
    once per frame (the editor's vertical blank, or a timer off a window)
    its widgets are told its newest value, whatever number of values came.
    The tick runs only while something is marked. Message thread. */
class GuiValueCoalescer
{
public:
    /** Tells the widgets of one parameter its value now. */
    using Delivery = std::function<void(std::uint32_t id)>;

    static constexpr int kFramePeriodMs = 16;

    GuiValueCoalescer(juce::Component& root, Delivery deliver);
    ~GuiValueCoalescer();
    GuiValueCoalescer(const GuiValueCoalescer&) = delete;
    GuiValueCoalescer& operator=(const GuiValueCoalescer&) = delete;

    /** The parameter's widgets are told at the next frame. */
    void Mark(std::uint32_t id);
    /** Tells every marked parameter's widgets now, in the order marked. */
    void DeliverNow();
    /** Forgets the marks (the GUI is hidden; it is brought up to date when
        shown again); whether there were any. */
    bool Drop();
    bool HasMarked() const { return !mMarked.empty(); }
    /** The root moved to another window or off one. */
    void WindowChanged() { mTicker.WindowChanged(); }
    int GetDeliveredFrames() const { return mFrames; }

private:
    void Frame();

    Delivery mDeliver;
    JuceCorvaneLib::DeclarativeUI::ViewTicker mTicker;
    std::vector<std::uint32_t> mMarked;
    std::unordered_set<std::uint32_t> mMarkedIds;
    int mFrames = 0;
};

} // namespace Corvane::WrapperLib
