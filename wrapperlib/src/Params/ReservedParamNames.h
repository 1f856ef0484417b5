#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Corvane::WrapperLib
{

/** A read-only view of consecutive entries of a name table. */
class NameTableView
{
public:
    constexpr NameTableView(const std::string_view* first, std::size_t count) : mFirst(first), mCount(count) {}
    constexpr std::size_t size() const { return mCount; }
    constexpr const std::string_view& operator[](std::size_t index) const { return mFirst[index]; }
    constexpr const std::string_view* begin() const { return mFirst; }
    constexpr const std::string_view* end() const { return mFirst + mCount; }

private:
    const std::string_view* mFirst;
    std::size_t mCount;
};

// The names of the parameters the framework itself drives. The content
// reader adds the reserved ones; the controller resolves every table by name
// in each slot's instrument and reads the results by position.

/** The 34 reserved host-visible names followed by the 14 MIDI-CC helper
    names, in one table. */
extern const std::array<std::string_view, 48> kReservedVstAndMidiCcHelperNames;
/** Positions 0-33 of the table above; the first four start runs of 16, one
    per MIDI channel. */
extern const NameTableView kReservedVstParamNames;
/** Positions 34-47: each is a MIDI channel group base ("Channel<n>_<name>"
    are its copies). */
extern const NameTableView kMidiCcHelperParamNames;
/** The MIDI controller number of each MIDI-CC helper name (128 channel
    pressure, 129 pitch bend). */
extern const std::array<std::int32_t, 14> kMidiCcHelperControllers;

/** The 25 reserved internal names followed by "STATE", the preset name of a
    host state whose preset has none (not a parameter). */
extern const std::array<std::string_view, 26> kReservedInternalAndStateNames;
/** Positions 0-24 of the table above; "__Mapped__0" and "__HW_Mapped__0"
    start runs of 20. */
extern const NameTableView kReservedInternalParamNames;
inline constexpr std::string_view kStateName = "STATE";

/** "SlotTransfer", "Panic", then the 69 names a product may declare. */
extern const std::array<std::string_view, 71> kOptionalInternalParamNames;
/** Positions 2-70 of the table above, resolved per slot; "KeyboardNote1" and
    "NoteColor1" start runs of 128, "SlotActive1" of 2, "ControllerTabSelect1"
    of 3. */
extern const NameTableView kWellKnownParamNames;
inline constexpr std::string_view kSlotTransferParamName = "SlotTransfer";
inline constexpr std::string_view kPanicParamName = "Panic";

/** The position of a name in a table; the table's size when it is absent. */
inline std::size_t FindNameIndex(const NameTableView& table, std::string_view name)
{
    std::size_t index = 0;
    while (index < table.size() && table[index] != name)
        ++index;
    return index;
}

/** The items of "PluginHostType": item i names host type i (0 "Unknown Host"). */
extern const std::array<std::string_view, 48> kPluginHostTypeNames;

} // namespace Corvane::WrapperLib
