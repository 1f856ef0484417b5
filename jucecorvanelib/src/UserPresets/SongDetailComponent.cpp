/*
 * Builds a playlist song row whose name is ellipsized when too long.
 */
#include "jucecorvanelib/src/UserPresets/SongDetailComponent.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

SongDetailComponent::SongDetailComponent(const std::string& componentName, PlaylistSongInfo song)
    : Button(componentName, true), mSong(std::move(song))
{
    GetTextDrawable().SetEllipsize(true);
    // Read from mSong, because the parameter has already been moved from.
    SetText(mSong.name);
}

SongDetailComponent::~SongDetailComponent() = default;

} // namespace Corvane::JuceCorvaneLib
