/*
 * Lets tests drive a component without real input: it builds mouse events, calls registered slots
 * by name, and collects the values an int signal emits. Failed slot lookups and connections throw,
 * so a misspelled name ends the test instead of passing quietly.
 */
#pragma once

// Synthetic events and slot calls for the scrolling containers' tests.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/any.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

inline juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods = {},
                                juce::Point<float> downAt = {-1.0f, -1.0f}, int clicks = 1)
{
    // A negative x marks the press point as omitted, so a real press left of the component cannot
    // be expressed here.
    if (downAt.x < 0)
        downAt = at;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, juce::Time(), downAt, juce::Time(), clicks, false);
}

/** Calls the slot of that name with the arguments. */
template <typename... Arguments>
void CallSlot(DeclarativeUI::Slots& slots, const std::string& name, Arguments... arguments)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!slots.GetSlot(name, entry))
        throw std::runtime_error("no slot " + name);
    // The cast needs the exact signature: 5 matches a void(int) slot, while a void(double) slot
    // needs 5.0; a mismatch throws boost::bad_any_cast.
    boost::any_cast<std::function<void(Arguments...)>>(entry.holder)(arguments...);
}

/** Records an int signal. */
class IntSignalRecorder : public DeclarativeUI::Slots
{
public:
    IntSignalRecorder(DeclarativeUI::SmartComponent& source, const std::string& signal)
    {
        RegisterSlot<void(int)>("Record", [this](int value) { mValues.push_back(value); });
        if (!DeclarativeUI::SignalConnector(&source, this).Connect(signal, "Record"))
            throw std::runtime_error("cannot record " + signal);
    }
    // Empties the record, so the next call returns only later values.
    std::vector<int> Take() { return std::exchange(mValues, {}); }

private:
    std::vector<int> mValues;
};

} // namespace Corvane::JuceCorvaneLib::Test
