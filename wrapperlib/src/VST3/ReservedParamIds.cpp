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
    for (std::size_t i = 0; i < N; ++i)
        row[i] = GetParamIdFromName(instrumentId, part, std::string(names[i])).value_or(kNoParamId);
}

template <std::size_t N, std::size_t P>
std::optional<std::uint32_t> Lookup(const std::array<std::array<std::uint32_t, N>, P>& table, std::size_t index,
                                    std::size_t part)
{
    if (part >= P || index >= N || table[part][index] == kNoParamId)
        return std::nullopt;
    return table[part][index];
}
} // namespace

ReservedParamIds::ReservedParamIds()
{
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
    if (part == 0)
        mMidiHelpers.fill(kNoParamId);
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
    if (part != 0)
        return;
    std::size_t entry = 0;
    for (const std::string_view helper : kMidiCcHelperParamNames)
    {
        const std::string name(helper);
        mMidiHelpers[entry++] = GetParamIdFromName(instrumentId, 0, name).value_or(kNoParamId);
        for (int channel = 1; channel <= 16; ++channel)
            mMidiHelpers[entry++] =
                GetParamIdFromName(instrumentId, 0, "Channel" + std::to_string(channel) + "_" + name)
                    .value_or(kNoParamId);
    }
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
    if (entry >= kMidiHelperCount || mMidiHelpers[entry] == kNoParamId)
        return std::nullopt;
    return mMidiHelpers[entry];
}

void ReservedParamIds::ExchangePart(ReservedParamIds& other, std::size_t part)
{
    if (part >= kPartCount)
        return;
    std::swap(mWellKnown[part], other.mWellKnown[part]);
    std::swap(mVst[part], other.mVst[part]);
    std::swap(mInternal[part], other.mInternal[part]);
    if (part == 0)
        std::swap(mMidiHelpers, other.mMidiHelpers);
}

} // namespace Corvane::WrapperLib
