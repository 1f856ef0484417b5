// ParamMappingMgr: the snapshot the audio thread reads, its publication and
// retirement, and the audio thread's propagation over it.

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ParameterMirrors.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

namespace
{
/** Room for the bases the audio thread works on without allocating. */
constexpr std::size_t kAudioBasePlaces = 4096;

// Linear search by id. The fallback counts only for an id not seen before: with 7 stored at 0.3,
// asking for 7 with a fallback of 0.6 still gives 0.3. The vector must have capacity, since a full
// one is answered through back(). The reference holds until the next call that reuses the last
// place.
float& GetOrAddBase(std::vector<std::pair<std::uint32_t, float>>& bases, std::uint32_t id, float fallback)
{
    for (auto& [known, base] : bases)
        if (known == id)
            return base;
    if (bases.size() == bases.capacity())
    {
        // Never grows on the audio thread: the last place is reused.
        bases.back() = {id, fallback};
        return bases.back().second;
    }
    bases.emplace_back(id, fallback);
    return bases.back().second;
}
} // namespace

// Flattens the slots' mappings into tables the audio thread can read without touching mSlots. It
// allocates and logs, so it belongs on the publishing side.
std::unique_ptr<MappingSnapshot> ParamMappingMgr::BuildSnapshot() const
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    snapshot->mBases = mBaseValues;
    for (const MappingSlot& slot : mSlots)
        for (const auto& [source, info] : slot.mSources)
        {
            std::vector<std::uint32_t> destinations;
            const std::uint64_t count = std::min<std::uint64_t>(info.mNbMapping, kMaxDestinationsPerSource);
            if (info.mNbMapping > kMaxDestinationsPerSource)
                CLOG("macro", CLog::kError, "[Mapping] too many mappings for ", source);
            bool any = false;
            for (std::uint64_t n = 0; n < count; ++n)
            {
                const auto d = GetNthDestination(source, info, n);
                // An empty place is kept as kNoParamId instead of being skipped, so position n in
                // the list stays the source's nth destination, which is how GetMappedParam indexes
                // it.
                destinations.push_back(d.value_or(kNoParamId));
                any = any || d.has_value();
            }
            if (!any)
                continue;
            snapshot->mSourceDestinations.emplace(source, std::move(destinations));
        }
    // Every destination any source reaches gets its entry list.
    for (const auto& [source, destinations] : snapshot->mSourceDestinations)
        for (const std::uint32_t d : destinations)
        {
            // Several sources can reach one destination. The first visit builds its record and
            // later ones skip it, so its entries are not stored twice.
            if (d == kNoParamId || snapshot->mDestinations.count(d) != 0)
                continue;
            MappingSnapshot::Destination& record = snapshot->mDestinations[d];
            MappingEntryList list;
            CollectMappingsForDestination(d, list);
            for (const MappingEntry& entry : list)
            {
                // Entries live in one flat array and the record keeps their indices. If five
                // entries are stored already, the next one is index 5, so the index must be taken
                // before the push.
                record.mEntries.push_back(static_cast<std::uint32_t>(snapshot->mEntries.size()));
                snapshot->mEntries.push_back(entry);
            }
            record.mTwoState = IsTwoState(d);
            record.mMappable = IsMappableParam(d);
        }
    return snapshot;
}

void ParamMappingMgr::PublishSnapshot()
{
    // Comes before the early return, so snapshots handed back by the audio thread are freed, and
    // their places reopened, even when there is nothing new to publish.
    FreeRetiredSnapshots();
    // A restore's tables settled ahead of its fade reach the audio thread
    // with its values, in the loader's application after the fade.
    if (!mSnapshotDirty || mController.AreEngineSendsHeld())
        return;
    mSnapshotDirty = false;
    std::unique_ptr<MappingSnapshot> fresh = BuildSnapshot();
    // A snapshot never taken by the audio thread was never read there.
    delete mPendingSnapshot.exchange(fresh.release(), std::memory_order_acq_rel);
}

void ParamMappingMgr::FreeRetiredSnapshots()
{
    for (std::atomic<MappingSnapshot*>& retired : mRetiredSnapshots)
        delete retired.exchange(nullptr, std::memory_order_acq_rel);
}

// Called on the audio thread. It takes over a pending snapshot by swapping pointers and frees
// nothing itself. The result is true when the change flag was set or a new snapshot came into use.
// The flag is consumed even if the snapshot has to wait, but the later swap then returns true by
// itself.
bool ParamMappingMgr::TakeMappingsChanged() noexcept
{
    bool changed = mMappingsChanged.exchange(0) != 0;
    if (mPendingSnapshot.load(std::memory_order_acquire) == nullptr)
        return changed;
    // The snapshot in use goes back to the message thread through a free
    // place; without one the new snapshot waits for the next block.
    std::atomic<MappingSnapshot*>* place = nullptr;
    for (std::atomic<MappingSnapshot*>& retired : mRetiredSnapshots)
        if (retired.load(std::memory_order_acquire) == nullptr)
        {
            place = &retired;
            break;
        }
    // The first snapshot has no predecessor to give back, so it needs no place.
    if (place == nullptr && mAudioSnapshot != nullptr)
        return changed;
    // Publication may have replaced the pending snapshot since the check above. The exchange takes
    // whichever is there now, and the null test below covers an empty place.
    MappingSnapshot* fresh = mPendingSnapshot.exchange(nullptr, std::memory_order_acq_rel);
    if (fresh == nullptr)
        return changed;
    if (mAudioSnapshot != nullptr)
        place->store(mAudioSnapshot, std::memory_order_release);
    mAudioSnapshot = fresh;
    return true;
}

void ParamMappingMgr::PrepareForProcessing()
{
    // Done before processing because ComputeMappedChanges gives up when the capacity is zero. Its
    // clear() keeps the reserved room from block to block.
    if (mAudioBases.capacity() < kAudioBasePlaces)
        mAudioBases.reserve(kAudioBasePlaces);
}

void ParamMappingMgr::CopySourceList(MappedChangeList& sources)
{
    if (mAudioSnapshot == nullptr)
        return;
    const std::size_t size = mAudioSnapshot->mBases.size();
    for (const auto& [id, base] : mAudioSnapshot->mBases)
    {
        // The caller's list must come with its room reserved. Bases beyond that capacity are left
        // out, as growing the list would allocate.
        if (sources.size() == sources.capacity())
            break;
        sources.push_back({id, base});
    }
    (void)size;
}

// An empty result does not mean the end of the list. With destinations 7, none, 9, index 1 gives
// nothing while index 2 gives 9.
std::optional<std::uint32_t> ParamMappingMgr::GetMappedParam(std::uint32_t sourceId, std::uint32_t index)
{
    if (mAudioSnapshot == nullptr)
        return std::nullopt;
    const auto found = mAudioSnapshot->mSourceDestinations.find(sourceId);
    if (found == mAudioSnapshot->mSourceDestinations.end() || index >= found->second.size() ||
        found->second[index] == kNoParamId)
        return std::nullopt;
    return found->second[index];
}

// Looks up by destination and collects indices into the snapshot's entries, not the entries
// themselves. They mean something only with the snapshot in use at the time, so collect and sum
// without a TakeMappingsChanged in between. Entries past kMaxMappings are dropped.
void ParamMappingMgr::CollectMappingsForSource(std::uint32_t destinationId, MappingCollection& collection)
{
    if (mAudioSnapshot == nullptr)
        return;
    const auto found = mAudioSnapshot->mDestinations.find(destinationId);
    if (found == mAudioSnapshot->mDestinations.end())
        return;
    for (const std::uint32_t index : found->second.mEntries)
    {
        if (collection.mCount == MappingCollection::kMaxMappings)
            return;
        collection.mMappings[collection.mCount++] = index;
    }
}

// Reads parameter values through the mirrors that ComputeMappedChanges stored, and gives 0 while
// there are none. The sum is neither clamped nor added to a base.
float ParamMappingMgr::SumMappingContributions(const MappingCollection& collection, std::uint32_t destinationId)
{
    if (mAudioSnapshot == nullptr || destinationId == kNoParamId || mAudioMirrors == nullptr)
        return 0.0f;
    const auto found = mAudioSnapshot->mDestinations.find(destinationId);
    const bool twoState = found != mAudioSnapshot->mDestinations.end() && found->second.mTwoState;
    const ParameterMirrors& mirrors = *mAudioMirrors;
    float sum = 0.0f;
    for (std::uint32_t k = 0; k < collection.mCount; ++k)
    {
        const std::uint32_t index = collection.mMappings[k];
        if (index < mAudioSnapshot->mEntries.size())
            sum += EvaluateContribution(mAudioSnapshot->mEntries[index], twoState,
                                        [&mirrors](std::uint32_t id) { return mirrors.Get(id); });
    }
    return sum;
}

void ParamMappingMgr::ComputeMappedChanges(std::uint32_t sourceId, float value, const ParameterMirrors& mirrors,
                                           MappedChangeList& changes, const MappedChangeList& sources,
                                           MappingScratchMap&, MappingScratchMap&)
{
    // The pointer is kept after the call for SumMappingContributions, so the mirrors must outlive
    // those later calls.
    mAudioMirrors = &mirrors;
    // Reserved at creation and set-up: nothing here may allocate.
    if (mAudioSnapshot == nullptr || mAudioBases.capacity() == 0)
        return;
    // The working bases start afresh from the caller's list, so what the previous call stored does
    // not carry over unless the caller passes it in again.
    mAudioBases.clear();
    for (const MappedChange& base : sources)
        if (mAudioBases.size() < mAudioBases.capacity())
            mAudioBases.emplace_back(base.mId, base.mValue);
    mAudioPathLength = 0;
    PropagateOnAudioThread(sourceId, value, mirrors, changes);
}

// Recurses with ComputeDestinationOnAudioThread: each mappable destination becomes a source in
// turn, with its total as the value.
void ParamMappingMgr::PropagateOnAudioThread(std::uint32_t source, float value, const ParameterMirrors& mirrors,
                                             MappedChangeList& changes)
{
    const auto found = mAudioSnapshot->mSourceDestinations.find(source);
    if (found == mAudioSnapshot->mSourceDestinations.end())
        return;
    for (const std::uint32_t destination : found->second)
        if (destination != kNoParamId)
            ComputeDestinationOnAudioThread(source, value, destination, mirrors, changes);
}

void ParamMappingMgr::ComputeDestinationOnAudioThread(std::uint32_t source, float value, std::uint32_t destination,
                                                      const ParameterMirrors& mirrors, MappedChangeList& changes)
{
    const std::uint32_t* pathBegin = mAudioPath.data();
    const std::uint32_t* pathEnd = pathBegin + mAudioPathLength;
    // The depth test also keeps the write to mAudioPath further down at an index below
    // kAudioPathDepth.
    if (std::find(pathBegin, pathEnd, destination) != pathEnd || mAudioPathLength == kAudioPathDepth)
        return; // a cycle, or a cascade deeper than any real one
    const auto found = mAudioSnapshot->mDestinations.find(destination);
    if (found == mAudioSnapshot->mDestinations.end())
        return;
    const MappingSnapshot::Destination& record = found->second;
    // The new source value stands in for the mirror, which the caller updates after us.
    const auto read = [&](std::uint32_t id) { return id == source ? value : mirrors.Get(id); };

    // The base: the direct mapping of the source carries it; otherwise the stored one.
    const MappingEntry* own = nullptr;
    for (const std::uint32_t index : record.mEntries)
        if (mAudioSnapshot->mEntries[index].mSource == source)
        {
            own = &mAudioSnapshot->mEntries[index];
            break;
        }
    float base = 0.0f;
    if (own == nullptr)
        base = GetOrAddBase(mAudioBases, destination, mirrors.Get(destination));
    else if (own->mAmountParam != kNoParamId)
        base = GetOrAddBase(mAudioBases, destination, mirrors.Get(own->mMinParam));
    else
    {
        base = value;
        // The assignment is needed because a base already stored would ignore the fallback.
        GetOrAddBase(mAudioBases, destination, value) = value;
    }

    // All entries of the destination are summed again, not just the changed source's, so the total
    // does not depend on earlier results. A base of 0.5 with contributions of 0.3 and -0.1 hands
    // 0.7 to the clamp.
    float sum = 0.0f;
    for (const std::uint32_t index : record.mEntries)
        sum += EvaluateContribution(mAudioSnapshot->mEntries[index], record.mTwoState, read);
    const float total = ClampMappedTotal(base + sum);
    if (changes.size() < changes.capacity())
        changes.push_back({destination, total});
    // Direct sources, those without an amount parameter, are reported with the base and not the
    // total. With a base of 0.5 and a total of 0.7, the destination is sent 0.7 and its direct
    // source 0.5.
    for (const std::uint32_t index : record.mEntries)
    {
        const MappingEntry& entry = mAudioSnapshot->mEntries[index];
        if (entry.mSource != kNoParamId && entry.mAmountParam == kNoParamId && changes.size() < changes.capacity())
            changes.push_back({entry.mSource, base});
    }
    if (record.mMappable)
    {
        // The destination stays on the path just while its own cascade runs. Two branches may
        // therefore reach the same parameter, but one branch cannot pass through it twice.
        mAudioPath[mAudioPathLength++] = destination;
        PropagateOnAudioThread(destination, total, mirrors, changes);
        --mAudioPathLength;
    }
}

} // namespace Corvane::WrapperLib
