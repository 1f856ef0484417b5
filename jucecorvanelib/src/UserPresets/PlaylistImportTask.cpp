/*
 * Starts a playlist import on its own thread and tests JSON values for an instrument key.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistImportTask.h"

#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

namespace Corvane::JuceCorvaneLib
{

PlaylistImportTask StartPlaylistImportTask(PlaylistController& controller, const std::filesystem::path& archive)
{
    // A future from std::async blocks in its destructor, so dropping the task waits.
    return std::async(std::launch::async,
                      [&controller, path = archive] { return controller.ImportInNewThread(path); });
}

bool HasInstrumentKey(const nlohmann::json& value)
{
    return value.is_object() && value.contains("instrument");
}

} // namespace Corvane::JuceCorvaneLib
