/*
 * Keeps preset migrations sorted by version and runs on a record those that its saved version
 * still needs. Adding and clearing change the list under a mutex, while applying works on a copy,
 * so the steps themselves run without the lock and may use the registry. An identity's version is
 * read once, before its first step, so a step that rewrites it does not alter which later steps
 * run.
 */
#include "jucecorvanelib/src/Preset/CompatibilityUpdates.h"

#include "basictools/singleton/CSingleton.h"
#include "basictools/version/Version.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** An empty version text (a record that never had one) is older than any step. */
VersionTriple VersionOf(const PresetDataId& identity)
{
    return identity.version.empty() ? VersionTriple() : VersionTriple(identity.version);
}
} // namespace

CompatibilityUpdate CompatibilityUpdate::ForIdentity(const std::string& appliesBelow,
                                                     std::function<void(PresetDataId&)> step)
{
    // The unused step stays an empty function, which Apply tests for before calling.
    return {VersionTriple(appliesBelow), std::move(step), nullptr};
}

CompatibilityUpdate CompatibilityUpdate::ForParameters(const std::string& appliesBelow,
                                                       std::function<void(PresetData&, const std::string&)> step)
{
    return {VersionTriple(appliesBelow), nullptr, std::move(step)};
}

CompatibilityUpdateRegistry& CompatibilityUpdateRegistry::GetInstance()
{
    return CSingleton<CompatibilityUpdateRegistry>::GetInstance();
}

void CompatibilityUpdateRegistry::Add(CompatibilityUpdate update)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // After the steps of the same version, so that those keep their order.
    const auto position = std::upper_bound(mUpdates.begin(), mUpdates.end(), update.appliesBelow,
                                           [](const VersionTriple& version, const CompatibilityUpdate& existing) {
                                               // With 1.0, 2.0 and 3.0 in the list, another 2.0
                                               // goes in just before 3.0.
                                               return version < existing.appliesBelow;
                                           });
    mUpdates.insert(position, std::move(update));
}

void CompatibilityUpdateRegistry::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mUpdates.clear();
}

std::vector<CompatibilityUpdate> CompatibilityUpdateRegistry::Snapshot() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUpdates;
}

void CompatibilityUpdateRegistry::Apply(PresetData& record) const
{
    const std::vector<CompatibilityUpdate> updates = Snapshot();
    if (updates.empty())
        return;
    auto applyTo = [&](PresetDataId& identity, const std::string& prefix) {
        const VersionTriple version = VersionOf(identity);
        for (const CompatibilityUpdate& update : updates)
        {
            // The comparison is strict: a preset saved with exactly the appliesBelow version is
            // left as it is.
            if (!(version < update.appliesBelow))
                continue;
            if (update.identityStep)
                update.identityStep(identity);
            // The step receives the whole record, but it must leave the children in place, because
            // identity still refers to one of them for the following steps.
            if (update.parameterStep)
                update.parameterStep(record, prefix);
        }
    };
    // The record's own steps finish before those of any part. Parts are numbered from 1, so
    // children[0] gets the prefix of slot 1.
    applyTo(record.id, "");
    for (std::size_t i = 0; i < record.children.size(); ++i)
        applyTo(record.children[i], GetSlotPrefix(static_cast<int>(i) + 1));
}

void CompatibilityUpdateRegistry::ApplyToIdentity(PresetDataId& identity) const
{
    const VersionTriple version = VersionOf(identity);
    for (const CompatibilityUpdate& update : Snapshot())
    {
        // Entries with only a parameter step are passed over, as there is no record here for them
        // to edit.
        if (update.identityStep && version < update.appliesBelow)
            update.identityStep(identity);
    }
}

void StampPresetPlayerVersion(std::uint32_t instrumentType, PresetDataId& identity, bool stampFirst)
{
    if (instrumentType != kPresetPlayerInstrumentType)
        return;
    identity.SetMetadata(PresetDataId::kPresetPlayerLastVersionKey, Version::kShortText);
    // The count check keeps a first version stamped earlier from being overwritten on a later
    // save.
    if (stampFirst && identity.metadata.count(PresetDataId::kPresetPlayerFirstVersionKey) == 0)
        identity.SetMetadata(PresetDataId::kPresetPlayerFirstVersionKey, Version::kShortText);
}

} // namespace Corvane::JuceCorvaneLib
