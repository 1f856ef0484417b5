/*
 * Owns one lazily created descriptor set per instrument id in a table of atomic pointers. Creation
 * publishes a set by compare-and-exchange, and the lookups all go through Find, which reads the
 * pointer with acquire order and so sees a fully built set.
 */
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"

#include "basictools/log/CLog.h"

#include <memory>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
bool InTable(std::int32_t instrumentId)
{
    // Both ends are valid: the table has kMaxInstrumentId + 1 entries, so id 104 is the last
    // index.
    return instrumentId >= 0 && instrumentId <= InstrumentParamDescArray::kMaxInstrumentId;
}
} // namespace

InstrumentParamDescArray::~InstrumentParamDescArray()
{
    for (auto& entry : mEntries)
        delete entry.load(std::memory_order_acquire);
}

void InstrumentParamDescArray::CreateInstrumentDesc(std::int32_t instrumentId)
{
    if (!InTable(instrumentId))
    {
        CLOG_LOCATED("internal", CLog::kError, "instrument id out of range ", CLOG_VAR(instrumentId),
                     CLog::Var("max", kMaxInstrumentId));
        return;
    }
    auto& entry = mEntries[static_cast<std::size_t>(instrumentId)];
    // Spares building a set that would be thrown away; the exchange below still decides between
    // threads that both get past this check.
    if (entry.load(std::memory_order_acquire) != nullptr)
        return;
    auto created = std::make_unique<InstrumentParamDesc>();
    InstrumentParamDesc* expected = nullptr;
    // Another thread may win the race; its set stays and ours goes.
    if (entry.compare_exchange_strong(expected, created.get(), std::memory_order_acq_rel))
        created.release();
}

InstrumentParamDesc* InstrumentParamDescArray::Find(std::int32_t instrumentId) const
{
    // Has to precede the cast, which would turn -1 into a huge index.
    if (!InTable(instrumentId))
        return nullptr;
    return mEntries[static_cast<std::size_t>(instrumentId)].load(std::memory_order_acquire);
}

bool InstrumentParamDescArray::HasInstrument(std::int32_t instrumentId) const
{
    return Find(instrumentId) != nullptr;
}

InstrumentParamDesc& InstrumentParamDescArray::GetInstrumentDesc(std::int32_t instrumentId) const
{
    if (InstrumentParamDesc* desc = Find(instrumentId))
        return *desc;
    throw std::out_of_range("invalid unordered_map<K, T> key");
}

} // namespace Corvane::WrapperLib
