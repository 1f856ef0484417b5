#pragma once

#include <cstdint>

namespace Corvane::WrapperLib::ParamOrigin
{

// The origin code every parameter change carries: where it comes from, and
// so how it is handled. Listeners receive it with the change.

inline constexpr std::uint32_t kHost = 0;
/** Stored without notifying; no undo, preset-modified mark or fan-out. */
inline constexpr std::uint32_t kSilent = 1;
/** The shell's own changes (encoder reset, all-sounds-off pulse, hardware). */
inline constexpr std::uint32_t kSystem = 2;
/** May be a program change (under host category 7). */
inline constexpr std::uint32_t kProgramChange = 3;
/** Stored without notifying, like kSilent; also the refresh type of a load. */
inline constexpr std::uint32_t kRefresh = 4;
inline constexpr std::uint32_t kMidiController = 5;
/** Shown to the listeners; the parameter keeps its value. */
inline constexpr std::uint32_t kTakeoverPosition = 6;
/** The "PresetLoading" marker. */
inline constexpr std::uint32_t kPresetLoading = 8;
inline constexpr std::uint32_t kNoFanOut = 9;
/** Begin and end edit with the host around the change. */
inline constexpr std::uint32_t kOneShot = 10;
/** From here on: editor edits. */
inline constexpr std::uint32_t kFirstEditor = 11;
inline constexpr std::uint32_t kRpn = 12;
/** The first registration number handed to a listener. */
inline constexpr std::uint32_t kFirstListener = 13;

} // namespace Corvane::WrapperLib::ParamOrigin
