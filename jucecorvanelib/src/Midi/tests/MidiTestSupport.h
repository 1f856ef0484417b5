/*
 * Shared set-up for the MIDI tests: MakeConfig turns a short table into a configuration, and
 * RecordingListener counts or stores the notices it receives. Nothing here clears the record, so a
 * test that checks a single step needs a new listener or the earlier count.
 */
#pragma once

#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::JuceCorvaneLib::MidiTest
{

/** A configuration with CC assignments (controller, channel, parameter). */
inline MidiAssignmentConfig MakeConfig(const std::string& name, bool factory,
                                       const std::vector<std::tuple<int, int, int>>& assignments)
{
    MidiAssignmentConfig config;
    config.SetNameAndFactory(name, factory);
    // Assignments are made in table order, after the name and factory flag are set.
    for (const auto& [controller, channel, param] : assignments)
        config.AssignController(controller, channel, param, false, false);
    return config;
}

/** Records the notices a manager sends. */
struct RecordingListener : MidiConfigManager::IListener
{
    struct Assignment
    {
        std::int32_t param, controller, channel;
        bool fallback;
    };
    void OnMidiConfigChanged() override { ++configChanged; }
    void OnMidiAssignmentChanged(std::int32_t param, std::int32_t controller, std::int32_t channel, float, float,
                                 bool fallback) override
    {
        // The two float arguments are dropped, so a test cannot check them through this record.
        assignments.push_back({param, controller, channel, fallback});
    }
    void OnFallbackMidiConfigChanged() override { ++fallbackChanged; }

    int configChanged = 0;
    int fallbackChanged = 0;
    std::vector<Assignment> assignments;
};

} // namespace Corvane::JuceCorvaneLib::MidiTest
