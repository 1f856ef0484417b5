#pragma once

#include "basictools/version/VersionTriple.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class PresetData;
class PresetDataId;

/** One migration of presets saved by older versions: it runs on a record
    or part whose identity version is below `appliesBelow`. An identity step
    edits the identity; a parameter step edits the record's values under the
    part's prefix ("" for the record itself, "_Slot<N>_" for part N). */
struct CompatibilityUpdate
{
    VersionTriple appliesBelow;
    std::function<void(PresetDataId&)> identityStep;
    std::function<void(PresetData&, const std::string& prefix)> parameterStep;

    static CompatibilityUpdate ForIdentity(const std::string& appliesBelow, std::function<void(PresetDataId&)> step);
    static CompatibilityUpdate ForParameters(const std::string& appliesBelow,
                                             std::function<void(PresetData&, const std::string&)> step);
};

/** The ordered list of migrations. Steps run in increasing `appliesBelow`
    order, steps of one version in the order they were added. Registration
    happens at start-up; any thread may apply. */
class CompatibilityUpdateRegistry
{
public:
    static CompatibilityUpdateRegistry& GetInstance();

    void Add(CompatibilityUpdate update);
    /** Removes every step. */
    void Clear();

    /** The identity and parameter steps for the record and for each part,
        each judged by its own identity's version. */
    void Apply(PresetData& record) const;
    /** Only the identity steps, on one identity. */
    void ApplyToIdentity(PresetDataId& identity) const;

private:
    std::vector<CompatibilityUpdate> Snapshot() const;

    mutable std::mutex mMutex;
    std::vector<CompatibilityUpdate> mUpdates; // sorted by appliesBelow
};

/** Stamps the product version on a preset-player (type 60) identity:
    "ORVersionLast" always, "ORVersionFirst" when it is absent and
    `stampFirst` is set. Other types are left alone. */
void StampPresetPlayerVersion(std::uint32_t instrumentType, PresetDataId& identity, bool stampFirst);

} // namespace Corvane::JuceCorvaneLib
