#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Corvane::WrapperLib
{

class HostConversation;
class IRestoreFlowPeer;
class StateOwner;

/** A host's state on its way in and out: what setState, setComponentState
    and getState do between the stream and the answer. It reads the stream,
    gives the restore its place in the state owner's order, drops the loads
    and host values it supersedes, settles it on the controller ahead of the
    audio's fade where it may, queues or posts its application and applies
    it; a save answers what the instrument holds once the work in flight
    ended.

    Threads: the host's state calls (the message thread, or a host's own
    while its run loop drives the editor, under the plug-in's message-thread
    lock) and the message thread. It calls the state owner, the host
    conversation and its peer (the instrument). Not copyable. */
class RestoreFlow
{
public:
    RestoreFlow(StateOwner& state, HostConversation& host, IRestoreFlowPeer& peer);
    RestoreFlow(const RestoreFlow&) = delete;
    RestoreFlow& operator=(const RestoreFlow&) = delete;

    /** The host's setState; the caller holds the message-thread lock. Throws
        what the application's first steps throw. */
    Steinberg::tresult SetState(Steinberg::IBStream* stream);
    /** The host's setComponentState: only the wrapper host that hands it
        apart gives values; they come with the next state. */
    Steinberg::tresult SetComponentState(Steinberg::IBStream* stream);
    /** The host's getState after the owed restarts were told. */
    Steinberg::tresult GetState(Steinberg::IBStream* stream);
    /** Reads one stream into the record; kResultOk, kInvalidArgument (no
        stream or nothing to read) or kResultFalse. bytesHash, when given,
        receives a hash of the state's bytes (as the archive stands in the
        stream). hostState: the record keeps the version it was saved with. */
    Steinberg::tresult Read(Steinberg::IBStream* stream, JuceCorvaneLib::PresetData& record, bool hostState,
                            std::size_t* bytesHash = nullptr);
    /** Applies the last host state read; message thread. */
    bool Apply();

    /** Puts into the record the values the host set that wait for a load
        or restore to end (those getParamNormalized answers). */
    void OverlayWaitingHostValues(JuceCorvaneLib::PresetData& record);

private:
    /** Gives a state read whole its place and arranges its application. */
    Steinberg::tresult Restore(JuceCorvaneLib::PresetData incoming, std::size_t hash, std::int32_t number);
    /** A restore waiting for the audio's fade or a load under way is
        applied on the controller at once, nothing sent to the engines, and
        the record it settles on replaces the one read: the loader's
        application applies that again, sending. False where it waits as
        read (another instrument, the engine cache or a swap, a host's own
        thread while a host's run loop drives the widgets). */
    bool Settle();
    /** While the audio runs, a load is under way or the message thread is
        busy elsewhere (a host's worker calls), a host state waits for the
        loader's worker, which fades the slots out first: queued; false when
        the message thread applies it at once instead. */
    bool QueueApplication();
    /** The application of a host state's record: values, mapping tables,
        MIDI controller and configuration; message thread. */
    bool ApplyRecord(const JuceCorvaneLib::PresetData& state);
    /** From setState until the state is applied, getState and
        getParamNormalized answer it (the state owner's record). */
    void NoteRestorePending(bool settled);
    /** A host state comes: the preset loads waiting for the loader's worker
        are dropped. Whether one was, or a load is still under way. */
    bool CancelLoadsBeforeRestore();
    /** Whether bytes of that hash are the state waiting to be applied, or the
        one just applied with nothing changed since and no load in flight. */
    bool IsStateJustApplied(std::size_t hash, bool loadsInFlight);
    /** A hash of the archive of the record getState saves; absent when it cannot be built. */
    std::optional<std::size_t> CurrentStateFingerprint();
    void DumpStream(Steinberg::IBStream& stream, std::int32_t number);

    StateOwner& mState;
    HostConversation& mHost;
    IRestoreFlowPeer& mPeer;
};

} // namespace Corvane::WrapperLib
