#pragma once

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotEntry.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The name-to-entry map shared by the signal and the slot tables, with
    registration and lookup-with-registration-on-demand. The kind word
    ("signal" or "slot") and the registering function's name go into the
    log texts. */
class SignalSlotTable
{
public:
    SignalSlotTable(const char* kind, const char* registerFunction);

    /** Adds the entry unless the name is taken; a taken name keeps its entry
        (whatever its type) and logs a warning. */
    void Register(std::string_view name, SignalType type, boost::any holder);

    /** Copies the entry of the name into out. An unknown name asks
        tryRegister(name) once; here is the caller's source location for the
        located messages. */
    template <typename TryRegister>
    bool Get(const std::string& name, SignalSlotEntry& out, TryRegister&& tryRegister, const CLog::Location& here)
    {
        if (CopyIfPresent(name, out))
            return true;
        if (!tryRegister(name))
        {
            CLOG("internal", CLog::kWarning, here, "this ", mKind, " has not been created: ", name);
            return false;
        }
        if (CopyIfPresent(name, out))
            return true;
        CLOG("internal", CLog::kError, here, "SHOULD NEVER HAPPEN - this ", mKind, " is not registered: ", name);
        return false;
    }

private:
    bool CopyIfPresent(const std::string& name, SignalSlotEntry& out) const;

    const char* mKind;
    const char* mRegisterFunction;
    std::unordered_map<std::string, SignalSlotEntry> mEntries;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
