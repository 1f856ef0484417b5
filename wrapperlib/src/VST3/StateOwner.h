#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/VST3/HardwareStateAdapter.h"
#include "wrapperlib/src/VST3/HostStateServices.h"
#include "wrapperlib/src/VST3/PlaylistControllerStateAdapter.h"
#include "wrapperlib/src/VST3/PresetManagerStateAdapter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

/** The owner of the state in force and of its one order. Every writer (a
    preset load, a host's restore, a user's edit while a load is on its way)
    takes a place in one order when it is asked, from whichever thread; an
    application lands nothing a later writer set: a load asked before a
    restore lands neither its values nor its identity or tables, and an edit
    made after a load was asked is put back once that load's values are in.
    (The host's own values keep their arrival order in the host-value inbox,
    which the loads' requests count.)

    It also holds the restore on its way until it is in force: the record
    the host reads back meanwhile, the values its parameters answer, and the
    identities (hashes of the bytes) of the states that came, so that the
    same bytes handed over twice are applied once; and the marks of the
    writers under way: a load's application and its refresh, a record
    applied as the plug-in state, edits put back after a load, and the
    thread whose sends to the engines a restore settling on the controller
    holds.

    Places and marks: any thread, lock-free (the state and edit marks: the
    message thread). The restore's record and the edits: any thread, under
    the owner's mutex. It also keeps the host state's views of the preset
    manager, the hardware and the playlists (made on first use, from host
    threads too, under a lock of their own). It calls nothing else. Not
    copyable. */
class StateOwner
{
public:
    using Record = JuceCorvaneLib::PresetData;

    /** A user's edit kept for the load it came after. */
    struct Edit
    {
        std::uint32_t mId = 0;
        float mValue = 0.0f;
    };

    StateOwner() = default;
    StateOwner(const StateOwner&) = delete;
    StateOwner& operator=(const StateOwner&) = delete;

    /** Sets a message-thread mark while it lives; the mark before comes back after. */
    class ScopedMark
    {
    public:
        ScopedMark(const ScopedMark&) = delete;
        ScopedMark& operator=(const ScopedMark&) = delete;
        ~ScopedMark() { mMark = mBefore; }

    private:
        friend class StateOwner;
        explicit ScopedMark(bool& mark) : mMark(mark), mBefore(mark) { mMark = true; }
        bool& mMark;
        bool mBefore;
    };

    /** The calling thread holds its sends to the engines while it lives. */
    class EngineSendsHold
    {
    public:
        EngineSendsHold(const EngineSendsHold&) = delete;
        EngineSendsHold& operator=(const EngineSendsHold&) = delete;
        ~EngineSendsHold() { mHolder.store(std::thread::id()); }

    private:
        friend class StateOwner;
        explicit EngineSendsHold(std::atomic<std::thread::id>& holder) : mHolder(holder)
        {
            mHolder.store(std::this_thread::get_id());
        }
        std::atomic<std::thread::id>& mHolder;
    };

    //--- The writers under way ---------------------------------------------
    /** A preset load applies its values. Any thread. */
    void SetLoading(bool loading) { mLoading.store(loading); }
    bool IsLoading() const { return mLoading.load(); }
    /** The message thread shows the widgets a load's refresh: what they
        write back then is the preset's. Any thread reads it. */
    void SetDeliveringLoadRefresh(bool delivering) { mDeliveringLoadRefresh.store(delivering); }
    bool IsDeliveringLoadRefresh() const { return mDeliveringLoadRefresh.load(); }
    /** A record is applied as the plug-in state (message thread). */
    [[nodiscard]] ScopedMark MarkSettingState() { return ScopedMark(mSettingState); }
    void SetSettingState(bool settingState) { mSettingState = settingState; }
    bool IsSettingState() const { return mSettingState; }
    /** Edits made after a load was asked go in again (message thread). */
    [[nodiscard]] ScopedMark MarkReapplyingEdits() { return ScopedMark(mReapplyingEdits); }
    bool IsReapplyingEdits() const { return mReapplyingEdits; }
    /** A restore's controller side is applied ahead of its fade on the
        calling thread: nothing it does reaches the engines. */
    [[nodiscard]] EngineSendsHold HoldEngineSends() { return EngineSendsHold(mEngineSendsHeldBy); }
    /** Whether the calling thread holds its sends. */
    bool AreEngineSendsHeldHere() const
    {
        return mEngineSendsHeldBy.load(std::memory_order_relaxed) == std::this_thread::get_id();
    }
    /** Whether some thread holds its sends. Any thread. */
    bool AreEngineSendsHeld() const noexcept
    {
        return mEngineSendsHeldBy.load(std::memory_order_relaxed) != std::thread::id();
    }

    //--- The order ---------------------------------------------------------
    /** The next place (from 1): what a writer asked now is given. */
    std::uint64_t Ask();
    /** A restore takes its place: every writer asked before it is
        overtaken, and the edits kept for loads go. */
    std::uint64_t AskRestore();
    /** Whether a restore was asked after that place (0: no place, never). */
    bool IsOvertakenByRestore(std::uint64_t place) const;

    //--- Edits made while a load is on its way ------------------------------
    /** Keeps the parameter's newest edit with a place of its own. */
    void NoteEdit(std::uint32_t id, float value);
    /** The edits asked after that place, in their order; those at or
        before it go (the load asked then overwrote them, as it should). */
    std::vector<Edit> TakeEditsAfter(std::uint64_t place);
    /** No load is on its way any longer: nothing is kept. */
    void ForgetEdits();
    bool HasEdits() const;

    //--- The restore on its way --------------------------------------------
    /** Counts a host's state (from 1), for the dumps' names. */
    std::int32_t CountState();
    /** A state read whole takes the place of the one waiting: its record (a
        component state read before it adds its values), the hash of its
        bytes and the count of host values set by then. */
    void Receive(Record record, std::size_t hash, std::uint64_t hostValueSerial);
    /** The record settled on the controller replaces the one read. */
    void ReplaceRecord(Record record);
    /** The record getState answers while the restore waits. */
    Record GetRecord() const;
    /** Reads the record where it lies, under the owner's lock: the reader
        takes no other lock and does not call the owner. */
    void ReadRecord(const std::function<void(const Record&)>& reader) const;
    /** The version the waiting record was saved with. */
    std::string GetRecordVersion() const;
    /** The application takes the record and its hash; the state is no
        longer one waiting, nor the one last applied, until MarkApplied. */
    std::pair<Record, std::optional<std::size_t>> TakeForApplication();
    /** The state of that hash is in force, the plug-in saving what gives
        that fingerprint right after it. */
    void MarkApplied(std::optional<std::size_t> hash, std::optional<std::size_t> fingerprint);
    /** Whether bytes of that hash are the state waiting (with no host value
        set since: hostValueSerial now), or the one just applied while no
        load is in flight (fingerprint: what the plug-in saves now, asked
        only then). */
    bool IsJustApplied(std::size_t hash, bool loadsInFlight, std::uint64_t hostValueSerial,
                       const std::function<std::optional<std::size_t>()>& fingerprint) const;

    /** The host-visible values of the restore waiting, by id: parameters
        answer them until it is in force. */
    void SetPendingValues(std::unordered_map<std::uint32_t, double> values);
    bool IsRestorePending() const { return mRestorePending.load(); }
    std::optional<double> FindPendingValue(std::uint32_t id) const;
    /** The restore is in force: the parameters answer for themselves. True
        when one was pending. */
    bool EndRestore();

    /** The host state's views of the manager, of the hardware manager (none
        without one) and of the playlist controller (none without one), made
        again when the object behind one changes. Any thread. */
    HostStateServices ViewsOf(JuceCorvaneLib::IPresetManager& manager, IOutputHWManager* hardware,
                              JuceCorvaneLib::PlaylistController* playlists);

    //--- The record a host saves --------------------------------------------
    /** The current preset with the live values of part 0, its identity
        ("STATE" when it has none), parts and reserved keys. Throws
        std::runtime_error without a preset manager, and as AddReservedKeys. */
    static Record BuildRecord(const HostStateServices& services, bool standaloneHost);
    /** Adds the reserved keys: the modified and liked marks, the playlist
        entry, the stage view and the MIDI configuration (which a standalone
        host keeps only when unsaved). Nothing without a preset manager;
        throws std::runtime_error without a browser. */
    static void AddReservedKeys(Record& record, const HostStateServices& services, bool standaloneHost);

    /** A component state read on its own (a wrapper host): its values come
        with the next state. */
    void KeepComponentState(Record record);
    bool HasComponentState() const;

    /** The bytes (their hash) of the last state a host's setState read. */
    void NoteStateBytes(std::size_t hash);
    /** A host that hands a save's component half to both sides (setState,
        then setComponentState) has the controller's half follow: the half
        is kept for it when it is the state setState just read (true). */
    bool KeepComponentHalf(Record record, std::size_t hash);
    /** The component half kept for the state that comes now, if any; none
        is kept after. */
    std::optional<std::pair<Record, std::size_t>> TakeComponentHalf();
    /** A state that followed a component half with other bytes: the
        controller's half of that save, or another restore's component half
        (then handed to setComponentState next). */
    void SetAside(Record record, std::size_t hash);
    /** The state set aside, if any; none is after. */
    std::optional<std::pair<Record, std::size_t>> TakeSetAside();

private:
    std::atomic<std::uint64_t> mLastPlace{0};
    std::atomic<std::uint64_t> mLastRestore{0};

    mutable std::mutex mMutex;
    /** By id: the newest edit and its place. */
    std::unordered_map<std::uint32_t, std::pair<std::uint64_t, Edit>> mEdits;
    std::atomic<bool> mHasEdits{false};
    std::int32_t mStateCount = 0;
    Record mRecord;
    Record mComponentState;
    std::optional<std::size_t> mLastStateBytes;
    std::optional<std::pair<Record, std::size_t>> mComponentHalf;
    std::optional<std::pair<Record, std::size_t>> mSetAside;
    std::optional<std::size_t> mRecordHash;
    std::optional<std::size_t> mPendingHash;
    std::uint64_t mPendingSerial = 0;
    std::optional<std::size_t> mAppliedHash;
    std::optional<std::size_t> mAppliedFingerprint;
    std::atomic<bool> mRestorePending{false};
    std::unordered_map<std::uint32_t, double> mPendingValues;

    std::atomic<bool> mLoading{false};
    std::atomic<bool> mDeliveringLoadRefresh{false};
    bool mSettingState = false;
    bool mReapplyingEdits = false;
    std::atomic<std::thread::id> mEngineSendsHeldBy{};

    std::mutex mViewsMutex;
    std::unique_ptr<PresetManagerStateAdapter> mPresetsView;
    std::unique_ptr<HardwareStateAdapter> mHardwareView;
    std::unique_ptr<PlaylistControllerStateAdapter> mPlaylistsView;
};

} // namespace Corvane::WrapperLib
