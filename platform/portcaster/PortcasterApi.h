#pragma once

// The entries of the optional shared MIDI port library, as the plug-in calls
// them. The library is an outside component loaded at run time by absolute
// path; only these names and forms are relied on. Integers are 32-bit signed.

#include <cstdint>

namespace Corvane::Platform::Portcaster
{

/** Told by the library, on a thread of its own, about the port opened with
    that context. */
using Callback = void (*)(void* context, bool value);

/** port number, call-back, call-back context -> id, negative on failure. */
using OpenPortEntry = std::int32_t (*)(std::int32_t port, Callback callback, void* context);
using IsPortOpenedEntry = bool (*)(std::int32_t id);
/** (id, port number) -> result. */
using PortEntry = bool (*)(std::int32_t id, std::int32_t port);
using SendDataNowEntry = bool (*)(std::int32_t id, std::int32_t port, const std::uint8_t* bytes, std::int32_t count);
using GetLockStateEntry = std::int32_t (*)(std::int32_t id, std::int32_t port);

/** The base name of the library file ("libportcaster.so"). */
inline constexpr const char* kLibraryBaseName = "portcaster";

inline constexpr const char* kOpenPort = "Portcaster_OpenPort";
inline constexpr const char* kIsPortOpened = "Portcaster_IsPortOpened";
inline constexpr const char* kClosePort = "Portcaster_ClosePort";
inline constexpr const char* kSendDataNowToPort = "Portcaster_SendDataNowToPort";
inline constexpr const char* kSendSoftDisconnect = "Portcaster_SendSoftDisconnect";
inline constexpr const char* kCanSpeak = "Portcaster_CanSpeak";
inline constexpr const char* kGetLockState = "Portcaster_GetLockState";
inline constexpr const char* kLockPort = "Portcaster_LockPort";
inline constexpr const char* kUnlockPort = "Portcaster_UnlockPort";

} // namespace Corvane::Platform::Portcaster
