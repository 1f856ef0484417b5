/*
 * Subscribes to a named signal of a source component and collects each emission as one string, so
 * a test can compare a whole run of signals with an expected list; construction does the
 * connecting and throws if that fails.
 */
#pragma once

// Records the (text, int) signals of the lists as "name,index".

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

class IndexSignalRecorder : public DeclarativeUI::Slots
{
public:
    IndexSignalRecorder(DeclarativeUI::SmartComponent& source, const std::string& signal)
    {
        // The slot is registered before connecting, since Connect refers to it by the name
        // "Record".
        RegisterSlot<void(const std::string&, int)>(
            "Record", [this](const std::string& name, int index) { mValues.push_back(name + "," + std::to_string(index)); });
        if (!DeclarativeUI::SignalConnector(&source, this).Connect(signal, "Record"))
            throw std::runtime_error("cannot record " + signal);
    }
    // Empties the record as it returns it, so each call yields just the signals since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(mValues, {}); }

private:
    std::vector<std::string> mValues;
};

} // namespace Corvane::JuceCorvaneLib::Test
