#pragma once

#include "basictools/singleton/CSingleton.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The process-wide registry of descriptor sets, by instrument id (0 = no
    instrument). Several plug-in instances that play one instrument share its
    set, created by the first one that reads its content description.

    A fixed table indexed by the instrument id: each entry is published once
    with an atomic store and never moves, so instances may read the registry
    without a lock while another one creates a set. Reached through
    CSingleton<InstrumentParamDescArray>::GetInstance(). */
class InstrumentParamDescArray
{
public:
    /** Instrument ids 0 to kMaxInstrumentId (the entries of the instrument
        type table). */
    static constexpr std::int32_t kMaxInstrumentId = 104;

    ~InstrumentParamDescArray();
    InstrumentParamDescArray(const InstrumentParamDescArray&) = delete;
    InstrumentParamDescArray& operator=(const InstrumentParamDescArray&) = delete;

    /** Creates an empty set for the id unless one exists. An id outside the
        table is refused with an error log. */
    void CreateInstrumentDesc(std::int32_t instrumentId);
    bool HasInstrument(std::int32_t instrumentId) const;
    /** Throws std::out_of_range "invalid unordered_map<K, T> key" for an
        unknown id. */
    InstrumentParamDesc& GetInstrumentDesc(std::int32_t instrumentId) const;
    /** The set of the id, or nullptr when it has none; one table read. */
    InstrumentParamDesc* Find(std::int32_t instrumentId) const;

private:
    friend class CSingleton<InstrumentParamDescArray>;
    InstrumentParamDescArray() = default;

    std::array<std::atomic<InstrumentParamDesc*>, kMaxInstrumentId + 1> mEntries{};
};

} // namespace Corvane::WrapperLib
