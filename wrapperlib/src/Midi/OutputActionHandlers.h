#pragma once

#include "wrapperlib/src/Midi/OutputAction.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace juce
{
class MidiMessage;
}

namespace Corvane::WrapperLib
{

class IMidiOutputPort;
class ParamValue;

/** What the handlers read of the output manager. */
struct OutputActionContext
{
    std::int32_t mPatchIdSetValues = 0;
    std::int32_t mPatchIdGlobal = 0;
    /** While set, rpn and nrpn actions send nothing. */
    bool mRpnNrpnSuppressed = true;
    std::int32_t mHighResValueMode = 1;
};

/** Builds the bytes of one action and sends them through the port. */
using OutputActionHandler = void (*)(IMidiOutputPort& port, const OutputAction& action, const ParamValue& value,
                                     const OutputActionContext& context);

/** The handler of a type and protocol version (1 to 3); null when the
    protocol has none (send_current_values never has one). */
OutputActionHandler GetOutputActionHandler(OutputActionType type, std::int32_t version);
bool HasOutputActionHandler(OutputActionType type, std::int32_t version);

/** The project's manufacturer id, written after F0 in every message. */
inline constexpr std::uint8_t kManufacturerId[3] = {0x7D, 0x00, 0x00};

/** A display message of the third-generation protocol: F0, id, 7F 42 04,
    patch, sub-command, the device byte unless it is -1, then the payload,
    cut so that device and payload hold at most 99 bytes, F7. Every data
    byte is below 0x80: a non-ASCII UTF-8 character becomes one "?". */
juce::MidiMessage BuildTS3SysexMessage(std::uint8_t subCommand, std::string_view payload, std::uint8_t patch,
                                       std::int32_t device);

/** The text with every non-ASCII UTF-8 character replaced by one "?". */
std::vector<std::uint8_t> ToSevenBitText(std::string_view text);

} // namespace Corvane::WrapperLib
