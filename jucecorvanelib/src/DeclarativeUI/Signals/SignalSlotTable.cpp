#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotTable.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

SignalSlotTable::SignalSlotTable(const char* kind, const char* registerFunction)
    : mKind(kind), mRegisterFunction(registerFunction)
{
}

void SignalSlotTable::Register(std::string_view name, SignalType type, boost::any holder)
{
    std::string key(name);
    if (mEntries.count(key) != 0)
    {
        CLOG("internal", CLog::kWarning, "[", mRegisterFunction, "] ", mKind, " is registered for the second time : ",
             name);
        return;
    }
    SignalSlotEntry entry{key, type, std::move(holder)};
    mEntries.emplace(std::move(key), std::move(entry));
}

bool SignalSlotTable::CopyIfPresent(const std::string& name, SignalSlotEntry& out) const
{
    const auto found = mEntries.find(name);
    if (found == mEntries.end())
        return false;
    out = found->second;
    return true;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
