/*
 * Looks signals up by name in mEntries, handing it a callback into the virtual TryRegisterSignal;
 * the base version answers false, so names are registered on demand only where a derived class
 * overrides it.
 */
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

Signals::Signals() : mEntries("signal", "RegisterSignal") {}

Signals::~Signals() = default;

bool Signals::TryRegisterSignal(const std::string& /*name*/)
{
    return false;
}

bool Signals::GetSignal(const std::string& name, SignalSlotEntry& entry)
{
    return mEntries.Get(
        name, entry, [this](const std::string& n) { return TryRegisterSignal(n); }, CLOG_HERE);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
