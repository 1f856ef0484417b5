/*
 * Turns parameter changes into messages for the current controller. ParamChangedNotification drops
 * changes from ignored origins, then lets Decide choose for a matching action whether to queue the
 * value, just record it or discard it. timerCallback drains the shared queue mPendingSends through
 * TrySend, and PerformAction runs the action's handler under the port lock. Init, close and
 * current-value sends end in PerformAction too, so mLastSentValues, which TrySend compares
 * against, also reflects them. When the definition asks for pauses, a timer pass ends after one
 * sent entry.
 */
#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/IOutputMidiOwner.h"
#include "wrapperlib/src/Midi/OutputMidiManager.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{

constexpr std::uint32_t kOriginFromCC = 5;
constexpr std::uint32_t kOriginFromRpn = 12;

// Types whose value is read from the owner and sent on its own. kSendCurrentValues is not among
// them, so SendCurrentValues cannot call itself through PerformAction.
bool SendsCurrentValue(OutputActionType type)
{
    return type == OutputActionType::kSetValue || type == OutputActionType::kSetLed ||
           type == OutputActionType::kSetValueWide || type == OutputActionType::kSetProperty;
}

} // namespace

bool OutputMidiManager::IsNotificationIgnored(std::uint32_t origin) const
{
    // A missing owner counts as no gesture, so only origins 0 and 6 are then ignored.
    return origin == 0 || origin == 6 || (mOwner != nullptr && mOwner->IsParamGestureActive());
}

bool OutputMidiManager::IsEchoWindowOver(const OutputAction& action) const
{
    return Now() - action.mEchoTimeStamp > kEchoWindowNanos;
}

OutputAction* OutputMidiManager::FirstCCActionOf(ControllerDefinition& definition, std::int32_t id)
{
    // Walks mCCOrder rather than the map, so with several CCs on one parameter the first in that
    // order wins. at() throws if the order names a CC without an action.
    for (const std::int32_t cc : definition.mCCOrder)
    {
        OutputAction& action = definition.mCCActions.at(cc);
        if (action.mParamId == id)
            return &action;
    }
    return nullptr;
}

void OutputMidiManager::ParamChangedNotification(std::uint32_t id, const ParamValue& value, std::uint32_t origin)
{
    if (IsNotificationIgnored(origin))
        return;
    ControllerDefinition* definition = FindMutableController(mCurrentName);
    if (definition == nullptr)
        return;
    const auto key = static_cast<std::int32_t>(id);
    const auto found = definition->mParamActions.find(key);
    if (found != definition->mParamActions.end())
        Decide(*definition, found->second, key, value, origin);
    if (OutputAction* action = FirstCCActionOf(*definition, key))
        Decide(*definition, *action, key, value, origin);
}

// Origin 5 follows mTransmitFromCC, 12 follows mTransmitFromRpn and the rest mTransmitFromOther. A
// refused CC or RPN value is still recorded as the last one; other refused values are simply
// dropped.
void OutputMidiManager::Decide(const ControllerDefinition&, OutputAction& action, std::int32_t id,
                               const ParamValue& value, std::uint32_t origin)
{
    bool send = false;
    bool record = false;
    if (origin == kOriginFromCC)
    {
        send = action.mTransmitFromCC;
        record = !send;
        // Only a refused CC change opens the echo window: with a stamp at t, changes for this
        // action up to and including t + kEchoWindowNanos are not queued.
        if (record)
            action.mEchoTimeStamp = Now();
    }
    else if (origin == kOriginFromRpn)
    {
        send = action.mTransmitFromRpn;
        record = !send;
    }
    else
    {
        send = action.mTransmitFromOther;
    }
    if (record)
    {
        // The value now counts as sent, so an mOnlyIfChanged action will not repeat it. An older
        // async value still in the queue is removed, or it would go out after the newer one.
        mLastSentValues[id] = value;
        if (action.mAsync)
            mPendingSends.erase(std::remove_if(mPendingSends.begin(), mPendingSends.end(),
                                               [id](const PendingSend& p) { return p.first == id; }),
                                mPendingSends.end());
        return;
    }
    if (!send || !IsEchoWindowOver(action))
        return;
    const auto pending = std::find_if(mPendingSends.begin(), mPendingSends.end(),
                                      [id](const PendingSend& p) { return p.first == id; });
    // An async action keeps one entry per parameter, in its old place: {7: 0.2, 9: 0.5} with 7 now
    // at 0.8 becomes {7: 0.8, 9: 0.5}. Other actions append, so intermediate values stay queued.
    if (action.mAsync && pending != mPendingSends.end())
        pending->second = value;
    else
        mPendingSends.emplace_back(id, value);
    if (!IsSendTimerRunning())
        StartSendTimer();
}

bool OutputMidiManager::TrySend(const ControllerDefinition& definition, OutputAction& action, const ParamValue& value)
{
    if (action.mOnlyIfChanged)
    {
        const auto last = mLastSentValues.find(action.mParamId);
        if (last != mLastSentValues.end() && last->second == value)
            return false;
    }
    PerformAction(action, value);
    // Tells timerCallback whether to stop and wait, not whether the handler succeeded.
    return definition.mSleepBetweenMessages;
}

void OutputMidiManager::timerCallback()
{
    StopSendTimer();
    ControllerDefinition* definition = FindMutableController(mCurrentName);
    if (definition == nullptr)
    {
        mPendingSends.clear();
        return;
    }
    for (std::size_t i = 0; i < mPendingSends.size(); ++i)
    {
        // Copied, not referenced: PerformAction may reach SendCurrentValues, which can append to
        // mPendingSends and move its storage.
        const std::int32_t id = mPendingSends[i].first;
        const ParamValue value = mPendingSends[i].second;
        bool sent = false;
        const auto found = definition->mParamActions.find(id);
        if (found != definition->mParamActions.end())
            sent = TrySend(*definition, found->second, value);
        // TrySend stands left of the ||, so the CC action runs even when the first one was sent.
        if (OutputAction* action = FirstCCActionOf(*definition, id))
            sent = TrySend(*definition, *action, value) || sent;
        if (sent)
        {
            CLOG("midi", CLog::kInfo, "[OutputMidi] Processing ASYNC param ", id, " with value ",
                 value.IsFloat() ? std::to_string(value.GetFloat()) : std::string("data"));
            mPendingSends.erase(mPendingSends.begin() + static_cast<std::ptrdiff_t>(i));
            StartSendTimer();
            return;
        }
    }
    mPendingSends.clear();
}

void OutputMidiManager::PerformAction(OutputAction& action, const ParamValue& value)
{
    if (mPort == nullptr)
        return;
    if (action.mVersion < 1 || action.mVersion > kMaxProtocolVersion)
    {
        CLOG("midi", CLog::kError, "OutputMidiManager: Unknown protocol version '", action.mVersion, "'");
        return;
    }
    const auto type = static_cast<std::int64_t>(action.mType);
    if (type < 0 || type >= kOutputActionTypeCount)
    {
        CLOG("midi", CLog::kError, "OutputMidiManager: Unknown action");
        return;
    }
    if (action.mType == OutputActionType::kSendCurrentValues)
    {
        SendCurrentValues();
    }
    else if (const OutputActionHandler handler = GetOutputActionHandler(action.mType, action.mVersion))
    {
        const OutputActionContext context = MakeContext();
        AcquirePortLock();
        try
        {
            handler(*mPort, action, value, context);
        }
        catch (const std::exception& error)
        {
            // The lock is released on this path as well. Returning here leaves mLastSentValues
            // alone, so an mOnlyIfChanged action can try the same value again.
            ReleasePortLock();
            CLOG("midi", CLog::kError, "OutputMidiManager: action ", GetOutputActionTypeName(action.mType),
                 " failed: ", error.what());
            return;
        }
        ReleasePortLock();
    }
    else
    {
        CLOG("midi", CLog::kError, "OutputMidiManager: No action ", GetOutputActionTypeName(action.mType),
             " for protocol version ", action.mVersion);
    }
    mLastSentValues[action.mParamId] = value;
}

// Direct PerformAction calls skip the queue and the mOnlyIfChanged test; init passes 1.0f where
// close passes 0.0f.
void OutputMidiManager::SendInitActions(const ControllerDefinition& definition)
{
    // Copies: an action's stamp is of no use at init, and the definition may
    // be the constant empty one.
    for (OutputAction action : definition.mInitActions)
        PerformAction(action, ParamValue(1.0f));
}

void OutputMidiManager::SendCloseActions(const ControllerDefinition& definition)
{
    // Runs one timer pass by hand, so queued values get a turn ahead of the close actions.
    timerCallback();
    for (OutputAction action : definition.mCloseActions)
        PerformAction(action, ParamValue(0.0f));
}

void OutputMidiManager::SendCurrentValues()
{
    ControllerDefinition* definition = FindMutableController(mCurrentName);
    if (definition == nullptr || mOwner == nullptr)
        return;
    const auto visit = [this, definition](OutputAction& action) {
        if (action.mParamId == -1 || !SendsCurrentValue(action.mType))
            return;
        ParamValue value;
        if (!mOwner->GetCurrentParamValue(static_cast<std::uint32_t>(action.mParamId), value))
            return;
        // Queued entries meet the mOnlyIfChanged test later in TrySend; the direct path sends
        // without it.
        if (definition->mSleepBetweenMessages)
            mPendingSends.emplace_back(action.mParamId, value);
        else
            PerformAction(action, value);
    };
    for (auto& [id, action] : definition->mParamActions)
        visit(action);
    for (const std::int32_t cc : definition->mCCOrder)
        visit(definition->mCCActions.at(cc));
    if (definition->mSleepBetweenMessages)
    {
        StopSendTimer();
        StartSendTimer();
    }
}

} // namespace Corvane::WrapperLib
