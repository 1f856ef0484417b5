#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>

namespace Corvane::JuceCorvaneLib
{

class PlaylistController;

/** A running playlist import: its result, or the exception that escaped
    its body, is taken from the future. */
using PlaylistImportTask = std::future<bool>;

/** Runs the controller's ImportInNewThread with a copy of the path on a
    thread of its own (never deferred to the waiting thread). The
    controller must outlive the task. */
PlaylistImportTask StartPlaylistImportTask(PlaylistController& controller, const std::filesystem::path& archive);

/** Whether the value is a JSON object holding the key "instrument". */
bool HasInstrumentKey(const nlohmann::json& value);

} // namespace Corvane::JuceCorvaneLib
