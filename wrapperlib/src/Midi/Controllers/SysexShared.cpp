/*
 * Resolves component and action names to their signal and slot tables while a screen UI is wired
 * up. Names must match exactly, and an unknown one throws instead of returning null.
 */
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"

#include "basictools/exception/CException.h"
#include "wrapperlib/src/Midi/Controllers/ISysexAction.h"

namespace Corvane::WrapperLib
{

namespace
{
[[noreturn]] void ThrowNotFound(const std::string& name)
{
    CORVANE_THROW("[SYXML] '" + name + "' not found in components and actions.");
}
} // namespace

SysexShared::~SysexShared() = default;

JuceCorvaneLib::DeclarativeUI::Signals* SysexShared::GetSignals(const std::string& name)
{
    const auto found = mSignals.find(name);
    if (found == mSignals.end())
        ThrowNotFound(name);
    return found->second;
}

JuceCorvaneLib::DeclarativeUI::Slots* SysexShared::GetSlots(const std::string& name)
{
    const auto found = mSlots.find(name);
    if (found == mSlots.end())
        ThrowNotFound(name);
    return found->second;
}

JuceCorvaneLib::DeclarativeUI::Signals* SysexShared::FindConnectorSource(std::string_view name)
{
    // The map is keyed by std::string, so the view is copied first. Going through the virtual
    // GetSignals lets an override apply here too.
    return GetSignals(std::string(name));
}

JuceCorvaneLib::DeclarativeUI::Slots* SysexShared::FindConnectorDestination(std::string_view name)
{
    return GetSlots(std::string(name));
}

} // namespace Corvane::WrapperLib
