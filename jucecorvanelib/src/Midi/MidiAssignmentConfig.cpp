/*
 * Holds one MIDI configuration as hash tables keyed by number and channel, plus an index from each
 * parameter back to the controllers, RPNs and NRPNs that drive it. An assign call first clears the
 * old entry of its key, then releases the parameter's other exclusive sources, and last writes the
 * index item and the table entry. Lookups answer a missing entry with defaults, and the range and
 * flag setters do nothing without one. Ranges come in as 0..1 floats and are stored as 7-bit or
 * 14-bit integers.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentConfig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

// Rounds to the nearest of 128 steps and clamps after rounding: 0.5 gives 63.5 and is stored as
// 64, which reads back as about 0.504; 1.2 gives 152 and is stored as 127.
std::uint8_t MidiAssignmentConfig::QuantiseCC(float value)
{
    const long stored = std::lround(static_cast<double>(value) * 127.0);
    return static_cast<std::uint8_t>(std::clamp(stored, 0L, 127L));
}

// The 14-bit counterpart of QuantiseCC: 0.5 gives 8191.5 and is stored as 8192.
std::uint16_t MidiAssignmentConfig::QuantiseRPN(float value)
{
    const long stored = std::lround(static_cast<double>(value) * 16383.0);
    return static_cast<std::uint16_t>(std::clamp(stored, 0L, 16383L));
}

void MidiAssignmentConfig::SetNameAndFactory(std::string_view name, bool factory)
{
    SetName(name);
    mFactory = factory;
}

void MidiAssignmentConfig::SetName(std::string_view name)
{
    // Longer names are cut at 127 bytes. The array has one byte more, and filling it with zeros
    // first leaves the terminator that GetName relies on, as well as no tail of a longer old name.
    const std::size_t length = std::min(name.size(), kMaxNameLength);
    mName.fill('\0');
    std::memcpy(mName.data(), name.data(), length);
}

const MidiCCAssignment* MidiAssignmentConfig::FindCC(std::int32_t controller, std::int32_t channel) const
{
    const auto it = mCC.find(ControllerKey(controller, channel));
    return it == mCC.end() ? nullptr : &it->second;
}

MidiCCAssignment* MidiAssignmentConfig::FindCC(std::int32_t controller, std::int32_t channel)
{
    const auto it = mCC.find(ControllerKey(controller, channel));
    return it == mCC.end() ? nullptr : &it->second;
}

// Also true for an entry that was kept without a parameter, for which GetParamForController
// answers -1.
bool MidiAssignmentConfig::HasController(std::int32_t controller, std::int32_t channel) const
{
    return FindCC(controller, channel) != nullptr;
}

// -1 means either no entry or an entry without parameter; HasController tells the two apart.
std::int32_t MidiAssignmentConfig::GetParamForController(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry == nullptr ? -1 : entry->paramId;
}

MidiAssignmentInfo MidiAssignmentConfig::GetAssignment(std::int32_t controller, std::int32_t channel) const
{
    // Without an entry the defaults go out, and there paramId is 0, not -1, so callers must look
    // at found first.
    MidiAssignmentInfo info;
    if (const auto* entry = FindCC(controller, channel))
    {
        info.paramId = entry->paramId;
        info.found = true;
        info.min = static_cast<float>(entry->min) / 127.0f;
        info.max = static_cast<float>(entry->max) / 127.0f;
        info.takeoverMode = entry->takeoverMode;
        info.relative = entry->relative != 0;
        info.ignore = entry->ignore;
        info.onlyIfChanged = entry->onlyIfChanged;
    }
    return info;
}

float MidiAssignmentConfig::GetControllerMin(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry == nullptr ? 0.0f : static_cast<float>(entry->min) / 127.0f;
}

float MidiAssignmentConfig::GetControllerMax(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry == nullptr ? 1.0f : static_cast<float>(entry->max) / 127.0f;
}

bool MidiAssignmentConfig::IsControllerRelative(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry != nullptr && entry->relative != 0;
}

bool MidiAssignmentConfig::IsControllerEditable(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry != nullptr && entry->editable;
}

bool MidiAssignmentConfig::IsControllerNonExclusive(std::int32_t controller, std::int32_t channel) const
{
    const auto* entry = FindCC(controller, channel);
    return entry != nullptr && entry->nonExclusive;
}

// Each end is rounded on its own and nothing orders them, so a min above max is stored as given.
void MidiAssignmentConfig::SetControllerMinMax(std::int32_t controller, std::int32_t channel, float min, float max)
{
    if (auto* entry = FindCC(controller, channel))
    {
        entry->min = QuantiseCC(min);
        entry->max = QuantiseCC(max);
    }
}

void MidiAssignmentConfig::SetControllerRelative(std::int32_t controller, std::int32_t channel, bool relative)
{
    if (auto* entry = FindCC(controller, channel))
        entry->relative = relative ? 1 : 0;
}

void MidiAssignmentConfig::SetControllerTakeover(std::int32_t controller, std::int32_t channel, std::int32_t mode)
{
    if (auto* entry = FindCC(controller, channel))
        entry->takeoverMode = mode;
}

// Does not create an entry: false tells the caller that there was nothing to mark.
bool MidiAssignmentConfig::SetControllerEditable(std::int32_t controller, std::int32_t channel, bool editable)
{
    auto* entry = FindCC(controller, channel);
    if (entry == nullptr)
        return false;
    entry->editable = editable;
    return true;
}

void MidiAssignmentConfig::SetControllerNonExclusive(std::int32_t controller, std::int32_t channel,
                                                     bool nonExclusive)
{
    if (auto* entry = FindCC(controller, channel))
        entry->nonExclusive = nonExclusive;
}

// The same parameter can have several items, so number, channel and kind must all match. One match
// is erased, and the loop must end there because the erase invalidates its iterator.
void MidiAssignmentConfig::RemoveIndexItem(std::int32_t paramId, const IndexItem& item)
{
    auto [first, last] = mParamIndex.equal_range(paramId);
    for (auto it = first; it != last; ++it)
    {
        if (it->second.number == item.number && it->second.channel == item.channel && it->second.kind == item.kind)
        {
            mParamIndex.erase(it);
            return;
        }
    }
}

// Keeps a parameter to one exclusive source. If parameter 12 is driven by CC 7 and CC 10 is now
// assigned to it, CC 7 is released, unless CC 7 or CC 10 is marked non-exclusive. It must run
// before the new item enters the index, or it would release that one too.
void MidiAssignmentConfig::EnforceExclusiveAssignment(std::int32_t paramId, const IndexItem& newKey)
{
    // The flag is read from the table entry of the new key, so a key without an entry counts as
    // exclusive.
    bool newNonExclusive = false;
    if (newKey.kind == kKindCC)
        newNonExclusive = IsControllerNonExclusive(newKey.number, newKey.channel);
    else
        newNonExclusive = IsRPNNonExclusive(newKey.number, newKey.channel, newKey.kind == kKindNRPN);
    if (newNonExclusive)
        return;

    // The releases below erase from the index being walked here, so the items are copied out
    // first.
    std::vector<IndexItem> released;
    auto [first, last] = mParamIndex.equal_range(paramId);
    for (auto it = first; it != last; ++it)
    {
        const IndexItem& item = it->second;
        if (item.number == -1)
            continue;
        const bool itemNonExclusive = item.kind == kKindCC
                                          ? IsControllerNonExclusive(item.number, item.channel)
                                          : IsRPNNonExclusive(item.number, item.channel, item.kind == kKindNRPN);
        if (!itemNonExclusive)
            released.push_back(item);
    }
    for (const IndexItem& item : released)
    {
        if (item.kind == kKindCC)
        {
            // An ignored entry keeps its parameter, so its index item goes here.
            const auto* entry = FindCC(item.number, item.channel);
            if (entry != nullptr && entry->ignore)
                RemoveIndexItem(paramId, item);
            else
                UnassignController(item.number, item.channel);
        }
        else
        {
            UnassignRPN(item.number, item.channel, item.kind == kKindNRPN);
        }
    }
}

// Range, relative, ignore and onlyIfChanged start afresh with each assignment, while editable,
// nonExclusive and takeoverMode carry over if the entry outlived the unassign.
void MidiAssignmentConfig::AssignController(std::int32_t controller, std::int32_t channel, std::int32_t paramId,
                                            bool ignore, bool onlyIfChanged)
{
    // The old parameter can be read from the entry only until it is overwritten below, so its
    // index item is removed first.
    UnassignController(controller, channel);
    EnforceExclusiveAssignment(paramId, IndexItem{controller, channel, kKindCC});
    mParamIndex.emplace(paramId, IndexItem{controller, channel, kKindCC});
    // Creates the entry if the unassign erased it. The reference is taken after the releases,
    // which may erase other entries of this table.
    MidiCCAssignment& entry = mCC[ControllerKey(controller, channel)];
    entry.paramId = paramId;
    entry.relative = 0;
    entry.min = 0;
    entry.max = 127;
    entry.onlyIfChanged = onlyIfChanged;
    entry.ignore = ignore;
}

void MidiAssignmentConfig::UnassignController(std::int32_t controller, std::int32_t channel)
{
    const auto it = mCC.find(ControllerKey(controller, channel));
    // Ignored entries are protected: they keep their parameter and their index item.
    if (it == mCC.end() || it->second.ignore)
        return;
    // Saved before the entry is erased, since the index is searched by parameter.
    const std::int32_t oldParam = it->second.paramId;
    // An editable or non-exclusive entry stays with paramId -1, because erasing it would lose its
    // flags. AssignController depends on this: the exclusivity check reads nonExclusive right
    // after the unassign.
    if (it->second.editable || it->second.nonExclusive)
        it->second.paramId = -1;
    else
        mCC.erase(it);
    RemoveIndexItem(oldParam, IndexItem{controller, channel, kKindCC});
}

// Follows the same order as AssignController, but leaves min and max alone: an entry that outlived
// the unassign keeps its range, and a new one starts with 0..16383.
void MidiAssignmentConfig::AssignRPN(std::int32_t number, std::int32_t channel, std::int32_t paramId,
                                     bool sendByAction, bool isNrpn)
{
    const std::int32_t kind = isNrpn ? kKindNRPN : kKindRPN;
    UnassignRPN(number, channel, isNrpn);
    EnforceExclusiveAssignment(paramId, IndexItem{number, channel, kind});
    mParamIndex.emplace(paramId, IndexItem{number, channel, kind});
    MidiRPNAssignment& entry = Rpn(isNrpn)[RPNKey(number, channel)];
    entry.paramId = paramId;
    entry.sendByAction = sendByAction;
}

void MidiAssignmentConfig::UnassignRPN(std::int32_t number, std::int32_t channel, bool isNrpn)
{
    RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    if (it == table.end())
        return;
    const std::int32_t oldParam = it->second.paramId;
    // Kept for its flags, as in UnassignController; RPN entries have no ignore flag to check.
    if (it->second.editable || it->second.nonExclusive)
        it->second.paramId = -1;
    else
        table.erase(it);
    RemoveIndexItem(oldParam, IndexItem{number, channel, isNrpn ? kKindNRPN : kKindRPN});
}

// A missing entry answers with the full range 0..1, the same as the default of a stored one.
std::pair<float, float> MidiAssignmentConfig::GetRPNMinMax(std::int32_t number, std::int32_t channel,
                                                           bool isNrpn) const
{
    const RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    if (it == table.end())
        return {0.0f, 1.0f};
    return {static_cast<float>(it->second.min) / 16383.0f, static_cast<float>(it->second.max) / 16383.0f};
}

void MidiAssignmentConfig::SetRPNMinMax(std::int32_t number, std::int32_t channel, float min, float max,
                                        bool isNrpn)
{
    RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    if (it == table.end())
        return;
    it->second.min = QuantiseRPN(min);
    it->second.max = QuantiseRPN(max);
}

void MidiAssignmentConfig::SetRPNEditable(std::int32_t number, std::int32_t channel, bool editable, bool isNrpn)
{
    RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    if (it != table.end())
        it->second.editable = editable;
}

void MidiAssignmentConfig::SetRPNNonExclusive(std::int32_t number, std::int32_t channel, bool nonExclusive,
                                              bool isNrpn)
{
    RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    if (it != table.end())
        it->second.nonExclusive = nonExclusive;
}

bool MidiAssignmentConfig::IsRPNNonExclusive(std::int32_t number, std::int32_t channel, bool isNrpn) const
{
    const RPNTable& table = Rpn(isNrpn);
    const auto it = table.find(RPNKey(number, channel));
    return it != table.end() && it->second.nonExclusive;
}

// The flag tells whether an entry exists; true with -1 is an entry that was kept without a
// parameter.
std::pair<bool, std::int32_t> MidiAssignmentConfig::GetParamForRPN(std::int32_t number, std::int32_t channel) const
{
    const auto it = mRPN.find(RPNKey(number, channel));
    return it == mRPN.end() ? std::make_pair(false, -1) : std::make_pair(true, it->second.paramId);
}

std::pair<bool, std::int32_t> MidiAssignmentConfig::GetParamForNRPN(std::int32_t number, std::int32_t channel) const
{
    const auto it = mNRPN.find(RPNKey(number, channel));
    return it == mNRPN.end() ? std::make_pair(false, -1) : std::make_pair(true, it->second.paramId);
}

// Walks this configuration's own entries and changes them in place, so entries found only in the
// source are not added. For controllers, takeoverMode, onlyIfChanged and nonExclusive keep their
// values here.
void MidiAssignmentConfig::CopyEditableAssignmentsFrom(const MidiAssignmentConfig& source)
{
    for (auto& [key, entry] : mCC)
    {
        if (!entry.editable)
            continue;
        // Undoes ControllerKey: controller 7 on channel 2 has key 7 + 2 * 130 = 267, and 267 % 130
        // is 7, 267 / 130 is 2. This holds for controllers 0..129.
        const std::int32_t controller = key % kNbControllersPerChannel;
        const std::int32_t channel = key / kNbControllersPerChannel;
        const auto* from = source.FindCC(controller, channel);
        // A controller the source does not have loses its parameter here and, through the getters'
        // defaults, gets the full range back.
        entry.paramId = from == nullptr ? -1 : from->paramId;
        entry.min = QuantiseCC(source.GetControllerMin(controller, channel));
        entry.max = QuantiseCC(source.GetControllerMax(controller, channel));
        entry.relative = source.IsControllerRelative(controller, channel) ? 1 : 0;
        entry.ignore = from != nullptr && from->ignore;
    }
    for (const bool isNrpn : {false, true})
    {
        const RPNTable& sourceTable = source.Rpn(isNrpn);
        for (auto& [key, entry] : Rpn(isNrpn))
        {
            if (!entry.editable)
                continue;
            const auto it = sourceTable.find(key);
            // Unlike a controller, an RPN or NRPN that the source does not have keeps its
            // parameter and range.
            if (it == sourceTable.end())
                continue;
            entry.paramId = it->second.paramId;
            entry.min = it->second.min;
            entry.max = it->second.max;
        }
    }
}

void MidiAssignmentConfig::Reserve(std::size_t entries)
{
    mCC.reserve(entries);
}

} // namespace Corvane::JuceCorvaneLib
