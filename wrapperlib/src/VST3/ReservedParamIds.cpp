/*
 * Turns reserved parameter names into ids ahead of time, so that the getters only index a table
 * instead of searching by name. Resolve fills a part's rows from its instrument, and a name
 * without a parameter leaves kNoParamId, which the getters report as absent. For parts 1 and 2 the
 * MIDI helper row comes from ResolveMidiHelpers instead, which has to run after any Resolve that
 * clears the part. Nothing here locks.
 */
#include "wrapperlib/src/VST3/ReservedParamIds.h"

#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <string>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
template <std::size_t N>
void ResolveRow(std::array<std::uint32_t, N>& row, const NameTableView& names, std::int32_t instrumentId, int part)
{
    static_assert(N > 0, "empty table");
    // The row's size sets the bound, so the name table must hold at least N names, in the order
    // the getters' indices expect.
    for (std::size_t i = 0; i < N; ++i)
        row[i] = GetParamIdFromName(instrumentId, part, std::string(names[i])).value_or(kNoParamId);
}

/** Calls f(entry, name) for the 14 helper names, each followed by its 16 channel names. */
template <typename F>
void ForEachMidiHelperName(F&& f)
{
    // Runs on across the helpers: the first takes entries 0 to 16, the second has its plain name
    // at 17 and its channel 3 at 17 + 3 = 20. Callers index their row with it unchecked.
    std::size_t entry = 0;
    for (const std::string_view helper : kMidiCcHelperParamNames)
    {
        const std::string name(helper);
        f(entry++, name);
        for (int channel = 1; channel <= 16; ++channel)
            f(entry++, "Channel" + std::to_string(channel) + "_" + name);
    }
}

template <std::size_t N, std::size_t P>
std::optional<std::uint32_t> Lookup(const std::array<std::array<std::uint32_t, N>, P>& table, std::size_t index,
                                    std::size_t part)
{
    // The range tests come first, as the short circuit keeps the table from being read out of
    // bounds.
    if (part >= P || index >= N || table[part][index] == kNoParamId)
        return std::nullopt;
    return table[part][index];
}
} // namespace

ReservedParamIds::ReservedParamIds()
{
    // The arrays have no initial values of their own, so each part is filled here before a getter
    // can read it.
    for (std::size_t part = 0; part < kPartCount; ++part)
        Clear(part);
}

void ReservedParamIds::Clear(std::size_t part)
{
    if (part >= kPartCount)
        return;
    mWellKnown[part].fill(kNoParamId);
    mVst[part].fill(kNoParamId);
    mInternal[part].fill(kNoParamId);
    mMidiHelpers[part].fill(kNoParamId);
}

void ReservedParamIds::Resolve(std::size_t part, std::int32_t instrumentId)
{
    if (part >= kPartCount)
        return;
    if (instrumentId == 0 || FindInstrumentParamDesc(instrumentId) == nullptr)
    {
        Clear(part);
        return;
    }
    const int slot = static_cast<int>(part);
    ResolveRow(mWellKnown[part], kWellKnownParamNames, instrumentId, slot);
    ResolveRow(mVst[part], kReservedVstParamNames, instrumentId, slot);
    ResolveRow(mInternal[part], kReservedInternalParamNames, instrumentId, slot);
    // Parts 1 and 2 keep the helper ids they had, even when the instrument has changed.
    if (part != 0)
        return;
    ForEachMidiHelperName([&](std::size_t entry, const std::string& name) {
        mMidiHelpers[0][entry] = GetParamIdFromName(instrumentId, 0, name).value_or(kNoParamId);
    });
}

void ReservedParamIds::ResolveMidiHelpers(std::size_t part, std::int32_t instrumentId, std::int32_t lookupInstrumentId)
{
    if (part == 0 || part >= kPartCount)
        return;
    const int slot = static_cast<int>(part);
    ForEachMidiHelperName([&](std::size_t entry, const std::string& name) {
        auto id = GetParamIdFromName(lookupInstrumentId, slot, name);
        // Tests for a missing id, not for the value 0: an id of 0 from the lookup instrument
        // stands.
        if (!id && instrumentId != 0)
            id = GetParamIdFromName(instrumentId, slot, name);
        // Written on a miss too, so no id of an earlier instrument survives.
        mMidiHelpers[part][entry] = id.value_or(kNoParamId);
    });
}

std::optional<std::uint32_t> ReservedParamIds::GetWellKnownParamId(std::size_t index, std::size_t part) const
{
    return Lookup(mWellKnown, index, part);
}

std::optional<std::uint32_t> ReservedParamIds::GetReservedVstParamId(std::size_t index, std::size_t part) const
{
    return Lookup(mVst, index, part);
}

std::optional<std::uint32_t> ReservedParamIds::GetReservedInternalParamId(std::size_t index, std::size_t part) const
{
    return Lookup(mInternal, index, part);
}

std::optional<std::uint32_t> ReservedParamIds::GetMidiHelperParamId(std::size_t entry) const
{
    return Lookup(mMidiHelpers, entry, 0);
}

std::optional<std::uint32_t> ReservedParamIds::GetMidiHelperParamId(std::size_t entry, std::size_t part) const
{
    return Lookup(mMidiHelpers, entry, part);
}

void ReservedParamIds::ExchangePart(ReservedParamIds& other, std::size_t part)
{
    if (part >= kPartCount)
        return;
    std::swap(mWellKnown[part], other.mWellKnown[part]);
    std::swap(mVst[part], other.mVst[part]);
    std::swap(mInternal[part], other.mInternal[part]);
    std::swap(mMidiHelpers[part], other.mMidiHelpers[part]);
}

} // namespace Corvane::WrapperLib
