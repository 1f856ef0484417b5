#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class IStandaloneHostListener;

/** Numbered notifications from the plug-in to the maker's standalone
    application. The comment of each operation gives its code and payload. */
class IStandaloneHostNotifier
{
public:
    /** One entry of a code-13 list. */
    using Entry = std::array<char, 512>;

    virtual ~IStandaloneHostNotifier() = default;

    /** Code 0, no payload. */
    virtual void Notify() = 0;
    /** Code 1: a MIDI input port name with its terminating zero. */
    virtual void SendInputPortName(const std::string& name) = 0;
    /** Code 2: a MIDI output port name with its terminating zero. */
    virtual void SendOutputPortName(const std::string& name) = 0;
    /** Code 4, one byte: whether MIDI output is enabled. */
    virtual void SendOutputEnabled(std::uint8_t enabled) = 0;
    /** Code 5: an excluded MIDI input name (no payload when empty). */
    virtual void SendExcludedInputName(const std::string& name) = 0;
    /** Code 6: an excluded MIDI output name (no payload when empty). */
    virtual void SendExcludedOutputName(const std::string& name) = 0;
    /** Code 7, no payload. */
    virtual void NotifyCode7() = 0;
    /** Code 8, two bytes: open all inputs, open all outputs. */
    virtual void SendOpenAllPorts(std::uint8_t allInputs, std::uint8_t allOutputs) = 0;
    /** Code 3: the two 64-bit values; `size` is passed as the payload size. */
    virtual void SendPair(std::int64_t x, std::int64_t y, std::size_t size) = 0;
    /** Code 9, a 4-byte float. */
    virtual void SendFloat(float value) = 0;
    /** Code 10, a 4-byte int. */
    virtual void SendInt(std::int32_t value) = 0;
    /** Code 12, one byte. */
    virtual void SendByteCode12(std::uint8_t value) = 0;
    /** Code 11: the caller's record itself, with `size` as its size. */
    virtual void PassRecord(const void* record, std::size_t size) = 0;
    /** Code 14, one byte. */
    virtual void SendByteCode14(std::uint8_t value) = 0;
    /** Code 13: a 16-byte record (entry count, pointer to the first entry). */
    virtual void SendEntries(const std::vector<Entry>& entries) = 0;
    /** Code 16: a 16-byte record (value count, pointer to the first value). */
    virtual void SendWords(const std::vector<std::uint32_t>& words) = 0;
    /** Attaches a listener (null detaches) and delivers what is pending. */
    virtual void SetListener(IStandaloneHostListener* listener) = 0;
    virtual void DetachListener() = 0;
};

} // namespace Corvane::JuceCorvaneLib
