/*
 * Labels a menu row with its playlist's name, ellipsized.
 */
#include "jucecorvanelib/src/UserPresets/PlaylistDetailComponent.h"

#include <utility>

namespace Corvane::JuceCorvaneLib
{

PlaylistDetailComponent::PlaylistDetailComponent(const std::string& componentName, std::string playlistName, int idx)
    : Button(componentName, true), mPlaylistName(std::move(playlistName)), mIdx(idx)
{
    GetTextDrawable().SetEllipsize(true);
    // Reads the member, because the parameter was already moved from in the initialiser list.
    SetText(mPlaylistName);
}

PlaylistDetailComponent::~PlaylistDetailComponent() = default;

} // namespace Corvane::JuceCorvaneLib
