/*
 * Builds mouse events by hand and logs a button's toggles, so tests can drive the button without a
 * display and compare what happened as plain strings. ToggleLog connects one recorder per signal,
 * and they all append to one vector, which keeps the order across different signals.
 * ToggleListener appends to a vector owned by the test, so several listeners can share one log and
 * show the order they were called in.
 */
#pragma once

// Helpers of the button tests: mouse events with modifiers, a recorder of
// every toggle signal, and a listener that records toggles in call order.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
using DeclarativeUI::Test::SignalRecorder;

// The component is both receiver and origin, and the press position equals the current one, so the
// event reads as a single click that was not dragged.
inline juce::MouseEvent MouseOn(juce::Component& component, juce::ModifierKeys mods = {}, float x = 1.0f,
                                float y = 1.0f)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, juce::Time(), {x, y}, juce::Time(), 1, false);
}

inline juce::ModifierKeys Left()
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
}

inline juce::ModifierKeys Right()
{
    return juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
}

/** Records the six toggle signals as "Name(arg)" in emission order. */
class ToggleLog
{
public:
    explicit ToggleLog(Button& button)
    {
        for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleOn", "ToggleOff",
                                 "ToggleStatus", "ToggleStatusInverted"})
            mRecorders.push_back(std::make_unique<Named>(button, name, mEntries));
    }
    // Returns the entries and leaves the log empty, so the next call gives only what was emitted
    // in between.
    std::vector<std::string> Take() { return std::exchange(mEntries, {}); }

private:
    class Named : public DeclarativeUI::Slots
    {
    public:
        Named(Button& button, const std::string& name, std::vector<std::string>& entries)
        {
            auto* out = &entries;
            // These two signals carry no argument, so their slot takes none and logs the bare
            // name; the others log their int as well.
            if (name == "ToggleOn" || name == "ToggleOff")
                RegisterSlot<void()>("Record", [out, name] { out->push_back(name); });
            else
                RegisterSlot<void(int)>("Record",
                                        [out, name](int v) { out->push_back(name + "(" + std::to_string(v) + ")"); });
            // A failed connection throws, because otherwise it would look the same as a signal
            // that was never emitted.
            if (!DeclarativeUI::SignalConnector(&button, this).Connect(name, "Record"))
                throw std::runtime_error("cannot record " + name);
        }
    };
    // Declared before the recorders, which hold a pointer to it, so it is destroyed after them.
    std::vector<std::string> mEntries;
    std::vector<std::unique_ptr<Named>> mRecorders;
};

/** Writes its name into a shared log at every toggle. */
class ToggleListener : public DeclarativeUI::ISmartComponentListener
{
public:
    ToggleListener(std::string name, std::vector<std::string>& log)
        : ISmartComponentListener(name), mName(std::move(name)), mLog(log)
    {
    }
    void onSmartComponentToggled(DeclarativeUI::SmartComponent*, bool on) override
    {
        mLog.push_back(mName + (on ? ":on" : ":off"));
    }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override
    {
        mLog.push_back(mName + ":clicked");
    }

private:
    std::string mName;
    // Held by reference, so the test's log must outlive the listener.
    std::vector<std::string>& mLog;
};

} // namespace Corvane::JuceCorvaneLib::Test
