#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvane::WrapperLib
{

/** Which id of a parameter set carries each reserved name, per part (parts
    0-2 are slots 0-2): 69 well-known, 34 reserved VST and 25 reserved
    internal ids per part, and per part the 238 MIDI helper ids (14
    groups of 17: the helper name itself, then "Channel1_" to "Channel16_"
    followed by it). An entry is the slot id of the parameter of that name
    in the part's instrument, or −1. */
class ReservedParamIds
{
public:
    static constexpr std::size_t kPartCount = 3;
    static constexpr std::size_t kWellKnownCount = 69;
    static constexpr std::size_t kVstCount = 34;
    static constexpr std::size_t kInternalCount = 25;
    static constexpr std::size_t kMidiHelperGroupSize = 17;
    static constexpr std::size_t kMidiHelperCount = 14 * kMidiHelperGroupSize;

    /** Every entry −1. */
    ReservedParamIds();

    /** Fills the part's entries from the instrument's descriptor set (and,
        for part 0, the MIDI helper entries); instrument 0 or one without a
        descriptor set clears them. */
    void Resolve(std::size_t part, std::int32_t instrumentId);
    /** Sets every entry of the part to −1 (for part 0 the helpers too). */
    void Clear(std::size_t part);
    /** Exchanges the part's entries (for part 0 the helpers too) with another
        table's, as a slot changes banks after a load. */
    void ExchangePart(ReservedParamIds& other, std::size_t part);

    // Absent for −1, a part above 2 or an index beyond the table.
    std::optional<std::uint32_t> GetWellKnownParamId(std::size_t index, std::size_t part) const;
    std::optional<std::uint32_t> GetReservedVstParamId(std::size_t index, std::size_t part) const;
    std::optional<std::uint32_t> GetReservedInternalParamId(std::size_t index, std::size_t part) const;
    /** Entry `group * 17 + channel` of part 0; channel 0 is the plain name. */
    std::optional<std::uint32_t> GetMidiHelperParamId(std::size_t entry) const;
    /** The same entry of any part. */
    std::optional<std::uint32_t> GetMidiHelperParamId(std::size_t entry, std::size_t part) const;
    /** The MIDI helper entries of a part (1 or 2): each name is looked up in
        the lookup instrument first, then in the part's own instrument; the
        id carries the part's slot. Until the parts have MIDI assignment
        files of their own, a helper of the part's instrument stands as it is. */
    void ResolveMidiHelpers(std::size_t part, std::int32_t instrumentId, std::int32_t lookupInstrumentId);

private:
    template <std::size_t N>
    using PartTable = std::array<std::array<std::uint32_t, N>, kPartCount>;

    PartTable<kWellKnownCount> mWellKnown;
    PartTable<kVstCount> mVst;
    PartTable<kInternalCount> mInternal;
    PartTable<kMidiHelperCount> mMidiHelpers;
};

} // namespace Corvane::WrapperLib
