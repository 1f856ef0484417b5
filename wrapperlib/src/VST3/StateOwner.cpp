/*
 * Gives loads, restores and edits their places in one rising order, and holds a host's restore
 * until it is in force. A state enters through Receive, is copied out by TakeForApplication and is
 * reported back through MarkApplied; EndRestore then drops the values parameters answered
 * meanwhile. The record, hashes and edits share mMutex, while the places and the pending flags are
 * atomics that can be read without it. The static functions at the end use none of this and build
 * the record from the services passed in.
 */
#include "wrapperlib/src/VST3/StateOwner.h"

#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/HostStateKeys.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvane::WrapperLib
{

//--- The order -----------------------------------------------------------------

std::uint64_t StateOwner::Ask()
{
    // fetch_add returns the value before the addition, so the first place is 1 and 0 stays free to
    // mean no place.
    return mLastPlace.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::uint64_t StateOwner::AskRestore()
{
    const std::uint64_t place = Ask();
    // Places are handed out in order, but two restores may store theirs in
    // either: the newest is kept.
    std::uint64_t last = mLastRestore.load(std::memory_order_acquire);
    // With restores at places 5 and 7, if 7 is stored first, the thread holding 5 reads 7 and
    // leaves it. A failed exchange reloads last, so the test is repeated on the fresh value.
    while (last < place && !mLastRestore.compare_exchange_weak(last, place, std::memory_order_acq_rel))
    {
    }
    ForgetEdits();
    return place;
}

bool StateOwner::IsOvertakenByRestore(std::uint64_t place) const
{
    // The newest restore is enough to compare with. If it has place 6, a load at 4 is overtaken,
    // while the restore itself at 6 is not.
    return place != 0 && mLastRestore.load(std::memory_order_acquire) > place;
}

//--- Edits made while a load is on its way ------------------------------------------

void StateOwner::NoteEdit(std::uint32_t id, float value)
{
    const std::uint64_t place = Ask();
    const std::lock_guard<std::mutex> lock(mMutex);
    mEdits[id] = {place, Edit{id, value}};
    mHasEdits.store(true);
}

// Later edits are copied and stay in the map, so that another load still on its way can ask for
// them too. With edits at places 3, 5 and 8 and a load at 5, the first two are erased and the
// third is returned.
std::vector<StateOwner::Edit> StateOwner::TakeEditsAfter(std::uint64_t place)
{
    std::vector<std::pair<std::uint64_t, Edit>> later;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mEdits.begin(); it != mEdits.end();)
        {
            if (it->second.first > place)
            {
                later.push_back(it->second);
                ++it;
            }
            else
            {
                it = mEdits.erase(it);
            }
        }
        mHasEdits.store(!mEdits.empty());
    }
    // The map has no order of its own, so the places bring back the order of the edits. The list
    // is local and needs no lock.
    std::sort(later.begin(), later.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Edit> edits;
    edits.reserve(later.size());
    for (const auto& entry : later)
        edits.push_back(entry.second);
    return edits;
}

void StateOwner::ForgetEdits()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mEdits.clear();
    mHasEdits.store(false);
}

bool StateOwner::HasEdits() const
{
    return mHasEdits.load();
}

//--- The restore on its way -------------------------------------------------------

std::int32_t StateOwner::CountState()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return ++mStateCount;
}

void StateOwner::Receive(Record record, std::size_t hash, std::uint64_t hostValueSerial)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // The component's values win over those of the state that follows it. The kept state is then
    // emptied, so that it is not merged into a later one as well.
    if (mComponentState.id.restoredFromHostState)
    {
        for (const auto& [name, value] : mComponentState.floatValues)
            record.floatValues[name] = value;
        mComponentState = Record();
    }
    mRecord = std::move(record);
    mRecordHash = hash;
    mPendingHash = hash;
    mPendingSerial = hostValueSerial;
}

// The hashes stay those of the bytes received, so IsJustApplied still recognises the host's state
// after its record was replaced.
void StateOwner::ReplaceRecord(Record record)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mRecord = std::move(record);
}

StateOwner::Record StateOwner::GetRecord() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRecord;
}

void StateOwner::ReadRecord(const std::function<void(const Record&)>& reader) const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    reader(mRecord);
}

std::string StateOwner::GetRecordVersion() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mRecord.id.version;
}

// The record is copied, not moved, so GetRecord can go on answering during the application. With
// both hashes cleared, the same bytes arriving meanwhile count as new.
std::pair<StateOwner::Record, std::optional<std::size_t>> StateOwner::TakeForApplication()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mPendingHash.reset();
    mAppliedHash.reset();
    return {mRecord, mRecordHash};
}

void StateOwner::MarkApplied(std::optional<std::size_t> hash, std::optional<std::size_t> fingerprint)
{
    if (!hash)
        return;
    const std::lock_guard<std::mutex> lock(mMutex);
    mAppliedHash = hash;
    mAppliedFingerprint = fingerprint;
}

// An empty optional never equals a hash, so a cleared mark matches nothing. A waiting state
// matches only at its own serial: received at 12 and asked about at 13, it must be applied again
// because the host has set a value since.
bool StateOwner::IsJustApplied(std::size_t hash, bool loadsInFlight, std::uint64_t hostValueSerial,
                               const std::function<std::optional<std::size_t>()>& fingerprint) const
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        if (mComponentState.id.restoredFromHostState)
            return false; // this state would be applied with the component's values
        // Waiting: it is applied after whatever is served now.
        if (mPendingHash == hash)
            return mPendingSerial == hostValueSerial;
        // Applied, but a load asked for since would land after it.
        if (mAppliedHash != hash || !mAppliedFingerprint || loadsInFlight)
            return false;
    }
    // Applied: then only while the plug-in still saves what it saved then.
    const std::optional<std::size_t> now = fingerprint();
    // The fingerprint is asked for without the lock, so its callback may use the owner. Another
    // state can be taken in that gap, hence the second look at the applied hash.
    const std::lock_guard<std::mutex> lock(mMutex);
    return now && mAppliedHash == hash && mAppliedFingerprint == now;
}

void StateOwner::SetPendingValues(std::unordered_map<std::uint32_t, double> values)
{
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mPendingValues = std::move(values);
    }
    // Raised after the values are stored, so a reader that sees the flag finds them in the map.
    mRestorePending.store(true);
}

std::optional<double> StateOwner::FindPendingValue(std::uint32_t id) const
{
    if (!mRestorePending.load())
        return std::nullopt;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (const auto found = mPendingValues.find(id); found != mPendingValues.end())
        return found->second;
    return std::nullopt;
}

bool StateOwner::EndRestore()
{
    // The exchange lets just one caller end a given restore, and later calls return false without
    // locking.
    if (!mRestorePending.exchange(false))
        return false;
    const std::lock_guard<std::mutex> lock(mMutex);
    mPendingValues.clear();
    return true;
}

void StateOwner::KeepComponentState(Record record)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mComponentState = std::move(record);
}

bool StateOwner::HasComponentState() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mComponentState.id.restoredFromHostState;
}

void StateOwner::NoteStateBytes(std::size_t hash)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mLastStateBytes = hash;
}

bool StateOwner::KeepComponentHalf(Record record, std::size_t hash)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    // Before any state was noted the optional is empty and differs from every hash, so the half is
    // refused.
    if (mLastStateBytes != hash)
        return false;
    mComponentHalf.emplace(std::move(record), hash);
    return true;
}

std::optional<std::pair<StateOwner::Record, std::size_t>> StateOwner::TakeComponentHalf()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return std::exchange(mComponentHalf, std::nullopt);
}

void StateOwner::SetAside(Record record, std::size_t hash)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mSetAside.emplace(std::move(record), hash);
}

std::optional<std::pair<StateOwner::Record, std::size_t>> StateOwner::TakeSetAside()
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return std::exchange(mSetAside, std::nullopt);
}

// The pointers handed out belong to this object and last until a call with another manager,
// hardware or controller replaces the view behind them. The browser is not filled in here, though
// AddReservedKeys needs one.
HostStateServices StateOwner::ViewsOf(JuceCorvaneLib::IPresetManager& manager, IOutputHWManager* hardware,
                                      JuceCorvaneLib::PlaylistController* playlists)
{
    HostStateServices services;
    const std::lock_guard<std::mutex> lock(mViewsMutex);
    if (mPresetsView == nullptr || &mPresetsView->GetManager() != &manager)
        mPresetsView = std::make_unique<PresetManagerStateAdapter>(manager);
    services.mPresets = mPresetsView.get();
    if (hardware != nullptr)
    {
        // This view refers to both objects, so a change of either one makes it anew.
        if (mHardwareView == nullptr || &mHardwareView->GetManager() != hardware ||
            &mHardwareView->GetPresets() != &manager)
            mHardwareView = std::make_unique<HardwareStateAdapter>(*hardware, manager);
        services.mHardware = mHardwareView.get();
    }
    if (playlists != nullptr)
    {
        if (mPlaylistsView == nullptr || &mPlaylistsView->GetController() != playlists)
            mPlaylistsView = std::make_unique<PlaylistControllerStateAdapter>(*playlists);
        services.mPlaylists = mPlaylistsView.get();
    }
    return services;
}

//--- The record a host saves ------------------------------------------------------

StateOwner::Record StateOwner::BuildRecord(const HostStateServices& services, bool standaloneHost)
{
    if (services.mPresets == nullptr)
        throw std::runtime_error("no preset manager");
    Record record = services.mPresets->GetPresetDataWithLiveValues(0);
    const Record current = services.mPresets->GetCurrentPresetShape();
    record.id = current.id;
    // If either part is missing both are replaced, so a name without a pack is not kept.
    if (record.id.name.empty() || record.id.pack.empty())
    {
        record.id.name = std::string(kStateName);
        record.id.pack = std::string(kStateName);
    }
    record.children = current.children;
    record.childLists = current.childLists;
    AddReservedKeys(record, services, standaloneHost);
    return record;
}

void StateOwner::AddReservedKeys(Record& record, const HostStateServices& services, bool standaloneHost)
{
    using namespace HostStateKeys;
    if (services.mPresets == nullptr)
        return;
    record.SetStringValue(kModified, services.mPresets->IsModified() ? "1" : "0");
    if (services.mBrowser == nullptr)
        throw std::runtime_error(kNoBrowser);
    if (services.mBrowser->GetBrowserMode() == kLikedBrowserMode && record.id.liked)
        record.SetStringValue(kLiked, "1");
    if (services.mPlaylists != nullptr)
    {
        const JuceCorvaneLib::PlaylistSelection selection = services.mPlaylists->GetSelection();
        if (!selection.entryUuid.empty())
        {
            record.SetStringValue(kPlaylist, selection.playlist);
            record.SetStringValue(kPlaylistEntry, selection.entryUuid);
        }
    }
    if (services.mBrowser->IsStageView())
        record.SetStringValue(kStageView, "1");
    if (services.mMidiConfig == nullptr)
        return;
    const MidiConfigForState configuration = services.mMidiConfig->GetCurrentConfigForState();
    // Erased rather than left unset, because the record may already carry this key from the preset
    // it was built from.
    if (standaloneHost && !configuration.mUnsaved)
        record.stringValues.erase(kMidiConfig);
    else
        record.SetStringValue(kMidiConfig, configuration.mXml);
}

} // namespace Corvane::WrapperLib
