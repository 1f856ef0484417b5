#pragma once

#include <cstdint>
#include <optional>

namespace Corvane::WrapperLib
{

/** A plug-in parameter id: bit 31 marks an internal parameter, the other bits
    hold slot * kSlotParamIdStride + index, the index being the position in
    the slot instrument's VST or internal list. */
inline constexpr std::uint32_t kInternalParamBit = 0x80000000u;
inline constexpr std::uint32_t kParamIndexMask = 0x7fffffffu;
inline constexpr std::uint32_t kSlotParamIdStride = 1000000u;
/** "No parameter". */
inline constexpr std::uint32_t kNoParamId = 0xffffffffu;
/** Slots 0 (main instrument), 1 and 2 (the two parts). */
inline constexpr std::uint32_t kSlotCount = 3;
/** MIDI-CC helper parameters of an instrument: 16 channels of 130 controllers
    (0-127 control changes, 128 channel pressure, 129 pitch bend). */
inline constexpr std::uint32_t kMidiCcHelperChannels = 16;
inline constexpr std::uint32_t kMidiCcHelperControllersPerChannel = 130;
inline constexpr std::uint32_t kMidiCcHelperCount = kMidiCcHelperChannels * kMidiCcHelperControllersPerChannel;

namespace InternalParamIds
{
constexpr bool IsInternalParam(std::uint32_t id)
{
    return (id & kInternalParamBit) != 0;
}
/** The id without bit 31. */
constexpr std::uint32_t GetParamIndex(std::uint32_t id)
{
    return id & kParamIndexMask;
}
} // namespace InternalParamIds

constexpr std::uint32_t GetSlotFromParamId(std::uint32_t id)
{
    return InternalParamIds::GetParamIndex(id) / kSlotParamIdStride;
}

/** The id inside the slot's instrument (bit 31 kept). */
constexpr std::uint32_t GetIdInInstrument(std::uint32_t id)
{
    return id - GetSlotFromParamId(id) * kSlotParamIdStride;
}

/** The id of an instrument's parameter in a slot (bit 31 kept); nothing when
    the result would not fit the 31 id bits. */
constexpr std::optional<std::uint32_t> AddSlotToParamId(std::uint32_t idInInstrument, std::uint64_t slot)
{
    const std::uint64_t index =
        std::uint64_t{InternalParamIds::GetParamIndex(idInInstrument)} + slot * kSlotParamIdStride;
    if (index > kParamIndexMask)
        return std::nullopt;
    return static_cast<std::uint32_t>(index) | (idInInstrument & kInternalParamBit);
}

} // namespace Corvane::WrapperLib
