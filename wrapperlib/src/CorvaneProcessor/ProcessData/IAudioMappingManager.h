#pragma once

#include "wrapperlib/src/CorvaneProcessor/ProcessData/MappingScratchMap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Corvane::WrapperLib
{

class ParameterMirrors;

/** One (parameter id, normalised value) change of a mapping fan-out. */
struct MappedChange
{
    std::uint32_t mId = 0;
    float mValue = 0.0f;
};
using MappedChangeList = std::vector<MappedChange>;


/** What the host-automation road needs of the macro and parameter mapping
    manager. Called on the thread that processes a slot, except where noted;
    the lists and maps come reserved from the caller, and calls must not
    allocate while they fit. */
class IAudioMappingManager
{
public:
    virtual ~IAudioMappingManager() = default;

    /** Sizes what the audio thread's calls work in, so that none of them
        allocates, even the first. Processing set-up (setupProcessing) calls
        it, never the audio thread; repeating it changes nothing. */
    virtual void PrepareForProcessing() {}

    /** Takes (reads and clears) the flag set when the mappings changed. */
    virtual bool TakeMappingsChanged() noexcept = 0;
    /** Copies the manager's list of mapping sources into `sources`. */
    virtual void CopySourceList(MappedChangeList& sources) = 0;
    /** Appends to `changes` the changes of the destinations that follow from
        (sourceId, value), given the mirrors and the two scratch maps. */
    virtual void ComputeMappedChanges(std::uint32_t sourceId, float value, const ParameterMirrors& mirrors,
                                      MappedChangeList& changes, const MappedChangeList& sources,
                                      MappingScratchMap& mapA, MappingScratchMap& mapB) = 0;
    /** The source's destination `index` in the current mapping slot. */
    virtual std::optional<std::uint32_t> GetMappedParam(std::uint32_t sourceId, std::uint32_t index) = 0;
    /** Fills the mappings that act on the destination over the three slots. */
    virtual void CollectMappingsForSource(std::uint32_t destinationId, MappingCollection& collection) = 0;
    /** The sum of the collected mappings' contributions (0 for id −1). */
    virtual float SumMappingContributions(const MappingCollection& collection, std::uint32_t destinationId) = 0;

protected:
    IAudioMappingManager() = default;
    IAudioMappingManager(const IAudioMappingManager&) = default;
    IAudioMappingManager& operator=(const IAudioMappingManager&) = default;
};

} // namespace Corvane::WrapperLib
