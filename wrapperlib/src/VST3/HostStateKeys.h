#pragma once

#include <cstdint>

namespace Corvane::WrapperLib::HostStateKeys
{

// The reserved keys a host state carries besides the preset's values; saved
// in hosts' projects, so never renamed.
inline constexpr const char* kModified = "__STATE__RESERVED__MODIFIED";
inline constexpr const char* kLiked = "__STATE__RESERVED__LIKED";
inline constexpr const char* kPlaylist = "__STATE__RESERVED__PL";
inline constexpr const char* kPlaylistEntry = "__STATE__RESERVED__PL__UUID";
inline constexpr const char* kStageView = "__STATE__RESERVED__STAGE_VIEW";
inline constexpr const char* kMidiConfig = "__STATE__RESERVED__MIDICONFIG";
/** The browser's mode that shows the liked presets. */
inline constexpr std::int32_t kLikedBrowserMode = 1;
inline constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";

} // namespace Corvane::WrapperLib::HostStateKeys
