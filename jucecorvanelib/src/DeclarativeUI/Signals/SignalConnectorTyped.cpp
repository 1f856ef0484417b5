// The typed connection of each of the 13 signatures, compiled once for the
// typed road and the adapters.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void()>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(int, int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(int, int, int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(int, float)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(const std::string&)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(const std::string&, const std::string&)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(const std::string&, int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(const std::string&, int, int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(double)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(double, double)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(double, int)>);
template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                   std::function<void(const std::string&, double)>);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
