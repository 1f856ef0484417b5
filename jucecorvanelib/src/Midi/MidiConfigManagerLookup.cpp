// The controller lookup across both banks, the lookup by parameter, the
// takeover of incoming values and the snapshots the reader threads use.
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{
namespace
{

// Largest gap, in normalised units, at which an incoming value counts as having met the current
// one. From 0.5, an incoming 0.507 catches and 0.51 does not.
constexpr float kCatchDistance = 1.0f / 128.0f;

bool IsGenericDefault(std::string_view name)
{
    return name == "Default" || name == "Generic 9 Knobs + 9 Faders";
}

MidiAssignmentInfo FromUser(const MidiLookupSnapshot& snapshot, std::int32_t controller, std::int32_t channel)
{
    MidiAssignmentInfo info = snapshot.user.GetAssignment(controller, channel);
    // A user assignment with no takeover mode of its own takes the global one frozen in the same
    // snapshot. Fallback assignments do not pass through here and keep theirs.
    if (info.found && info.takeoverMode == kTakeoverNone)
        info.takeoverMode = snapshot.globalTakeoverMode;
    return info;
}

/** The logger's assertion report; it throws when so configured, which a
    per-value call must never pass on. */
template <typename... Args>
void ReportAssert(const Args&... args) noexcept
{
    try
    {
        // GetInstance is inside the try as well: the function is noexcept, so an escaping
        // exception would end the program.
        CLog::GetInstance().AssertFailed(args...);
    }
    catch (...)
    {
    }
}

/** The controller index, or −1 after the logger's assertion report. */
int CheckedControllerIndex(std::int32_t controller, std::int32_t channel)
{
    if (!(controller < MidiAssignmentConfig::kNbControllersPerChannel))
    {
        ReportAssert("inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel", __FILE__, __LINE__, "internal",
                         "out of range CC");
        return -1;
    }
    if (!(channel < MidiAssignmentConfig::kNbChannels))
    {
        ReportAssert("channel < MidiAssignmentConfig::kNbChannels", __FILE__, __LINE__, "internal",
                         "out of range channel");
        return -1;
    }
    const int result = MidiAssignmentConfig::ControllerKey(controller, channel);
    // Tested at both ends, because ApplyTakeover indexes the takeover entries with the result.
    if (!(result >= 0 && result < MidiAssignmentConfig::kNbAssignableControllers))
    {
        ReportAssert("result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers", __FILE__, __LINE__,
                         "internal", "out of range controller index");
        return -1;
    }
    return result;
}

} // namespace

void MidiConfigManager::PublishLookup()
{
    // While the callback returns true, readers keep the previous snapshot and only the flag
    // records that a publish is due. With no callback set, publishing goes ahead.
    if (mLookupHold && mLookupHold())
    {
        mLookupWithheld = true;
        return;
    }
    mLookupWithheld = false;
    auto snapshot = std::make_unique<MidiLookupSnapshot>();
    // These are copies, so later edits to the manager's configurations reach the readers only
    // through another publish.
    snapshot->user = mCurrentConfig;
    snapshot->fallback = mCurrentFallbackConfig;
    snapshot->userFirst = mUserFirst;
    snapshot->globalTakeoverMode = mGlobalTakeoverMode.load(std::memory_order_relaxed);
    mSnapshots.Publish(std::move(snapshot));
}

void MidiConfigManager::PublishWithheldLookup()
{
    // The hold is asked again inside PublishLookup; if it still applies, the flag stays set for a
    // later call. Several withheld publishes end in one, which takes the state of that moment.
    if (mLookupWithheld)
        PublishLookup();
}

MidiAssignmentConfig MidiConfigManager::GetPublishedCurrentConfig() const
{
    const MidiLookupSnapshots::Reader reader(mSnapshots);
    // The result is copied before the reader gives up its slot, so it does not depend on the
    // snapshot's lifetime. While a publish is withheld it can be older than mCurrentConfig.
    return reader.Get().user;
}

MidiAssignmentInfo MidiConfigManager::GetParamAssignment(std::int32_t controller, std::int32_t channel,
                                                         bool useFallback) const
{
    // One reader serves the whole call, so both banks and the settings come from the same publish.
    const MidiLookupSnapshots::Reader reader(mSnapshots);
    const MidiLookupSnapshot& snapshot = reader.Get();
    const MidiAssignmentConfig& user = snapshot.user;
    const MidiAssignmentConfig& fallback = snapshot.fallback;

    if (snapshot.userFirst && user.GetParamForController(controller, channel) != -1)
        return FromUser(snapshot, controller, channel);
    if (useFallback)
    {
        MidiAssignmentInfo info = fallback.GetAssignment(controller, channel);
        if (!info.found)
        {
            // A named read-only fallback without an entry for this pair ends the search: the user
            // bank is not asked.
            if (!fallback.GetName().empty() && fallback.IsReadOnly())
                return MidiAssignmentInfo{};
        }
        else if (!fallback.GetName().empty())
        {
            const bool generic = IsGenericDefault(fallback.GetName());
            // A fallback with a specific name answers outright, and so does a generic one when the
            // user configuration has no name.
            if (!generic || user.GetName().empty())
            {
                // An ignored controller is reported as not found, and returning here keeps the
                // user bank from supplying a parameter for it.
                if (info.ignore)
                    info.found = false;
                return info;
            }
            if (fallback.IsReadOnly())
                return info;
        }
    }
    return FromUser(snapshot, controller, channel);
}

MidiConfigManager::ControllerList MidiConfigManager::GetControllersAssignedToParam(std::int32_t paramId,
                                                                                  bool fallback,
                                                                                  bool onlyNonExclusive) const
{
    // Reads the manager's own configuration, not the published snapshot, so edits show at once
    // even while a publish is withheld. The two banks are not merged.
    const MidiAssignmentConfig& config = fallback ? mCurrentFallbackConfig : mCurrentConfig;
    ControllerList result;
    // A parameter can have several entries; one with none gives an empty list.
    const auto [first, last] = config.GetParamIndex().equal_range(paramId);
    for (auto it = first; it != last; ++it)
    {
        const auto& item = it->second;
        if (item.kind != MidiAssignmentConfig::kKindCC)
            continue;
        if (!onlyNonExclusive || config.IsControllerNonExclusive(item.number, item.channel))
            result.emplace_back(item.number, item.channel);
    }
    return result;
}

// Returns true when value holds the result to use, false when it is left as it was. On entry value
// must be the parameter's current value, since the catching modes compare against it.
bool MidiConfigManager::ApplyTakeover(int set, std::int32_t controller, std::int32_t channel, std::int32_t mode,
                                      float incoming, float& value)
{
    if (mode == kTakeoverGlobal)
        mode = mGlobalTakeoverMode.load(std::memory_order_relaxed);
    if (mode == kTakeoverLegacyRelative)
    {
        // Decodes a 7-bit step around the centre 64/127, without using the takeover entry: 1 gives
        // 65/127, 65 gives 63/127. Truncation recovers the step from n/127 input too, as 64/127 *
        // 128 is 64.5.
        const int n = std::clamp(static_cast<int>(incoming * 128.0f), 0, 127);
        if (n < 64)
            value = static_cast<float>(n + 64) / 127.0f;
        else if (n > 64)
            value = static_cast<float>(128 - n) / 127.0f;
        else
            value = 64.0f / 127.0f;
        return true;
    }
    const int index = CheckedControllerIndex(controller, channel);
    if (index < 0 || set < 0 || set >= MidiTakeoverState::kSets)
        return false;
    MidiTakeoverState::Entry& e = mTakeover.Use(set, index);
    const float current = value;
    // A different current value means something else moved the parameter since the catch, so the
    // controller must catch it again. The comparison is exact: a caller that rounds the output
    // before passing it back loses the catch.
    if (e.caught == 1 && e.lastOutput != current)
        e = MidiTakeoverState::Entry{};

    bool applied = false;
    if (mode == kTakeoverNone || mode == kTakeoverKnob || e.caught == 1)
    {
        value = incoming;
        applied = true;
    }
    else
    {
        const float d = incoming - current;
        if (std::fabs(d) <= kCatchDistance)
        {
            e.caught = 1;
            value = incoming;
            applied = true;
        }
        else if (incoming == e.lastIncoming)
        {
        }
        else if (mode == kTakeoverHook)
        {
            // Caught when the last two incoming values lie on opposite sides of the current one:
            // with current 0.5, going from 0.4 to 0.6 gives -0.1 * 0.1. A negative lastIncoming
            // means there is no earlier value to compare with.
            if (e.lastIncoming >= 0.0f && (e.lastIncoming - current) * d <= 0.0f)
            {
                e.caught = 1;
                value = incoming;
                applied = true;
            }
        }
        else if (mode == kTakeoverScale)
        {
            if (e.lastIncoming >= 0.0f)
            {
                const float step = incoming - e.lastIncoming;
                // Scales the step by the parameter's remaining range over the controller's. With
                // current 0.5, moving from 0.2 to 0.3 gives room 0.5, travel 0.7 and a move of
                // about 0.057.
                const float room = step > 0.0f ? 1.0f - current : current;
                const float travel = step > 0.0f ? 1.0f - incoming : incoming;
                float move = 0.0f;
                // Travel is zero when the controller reaches its end stop; the test avoids
                // dividing by it.
                if (travel != 0.0f)
                {
                    if (room > travel)
                        move = std::copysign(std::max(std::fabs(step) * room / travel, 1.0f / 64.0f), step);
                    else
                        move = step * (room / travel) * 0.8f;
                }
                value = std::max(std::min(current + move, 1.0f), 0.0f);
                applied = true;
                // The sign changes once the scaled value reaches or passes the controller's
                // position; from then on the two move together.
                if ((incoming - value) * d <= 0.0f)
                {
                    e.caught = 1;
                    value = incoming;
                }
            }
        }
    }
    e.lastOutput = applied ? value : current;
    // Stored even when nothing was applied, because the next call needs it to find the direction
    // and the crossing.
    e.lastIncoming = incoming;
    if (!applied)
        value = current;
    return applied;
}

void MidiConfigManager::ResetTakeoverState(std::int32_t controller, std::int32_t channel)
{
    // An out-of-range pair is ignored here without an assertion report.
    const int index = MidiAssignmentConfig::ControllerKey(controller, channel);
    if (index >= 0 && index < MidiAssignmentConfig::kNbAssignableControllers)
        mTakeover.Reset(index);
}

void MidiConfigManager::ResetAllTakeoverStates()
{
    mTakeover.ResetAll();
}

MidiTakeoverState::Entry MidiConfigManager::ReadTakeoverEntry(int set, std::int32_t controller,
                                                              std::int32_t channel) const
{
    // Gives a copy, which is a fresh entry if a reset is still waiting for the next Use.
    return mTakeover.Peek(set, MidiAssignmentConfig::ControllerKey(controller, channel));
}

} // namespace Corvane::JuceCorvaneLib
