// The adapter road of the connector: the 13 x 13 pairs of signal and slot
// signatures are instantiated here, and only here.

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalAdapter.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

bool SignalConnector::ConnectWithAdapter(const std::string& signalName, const std::string& slotName,
                                         std::string_view arguments)
{
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!LookUp(signalName, slotName, signal, slot, CLOG_HERE))
        return false;
    // The signatures are not compared: every pair has its adapter.
    return CallWithSignature(signal.type, [&](auto signalTag) {
        using SignalSignature = typename decltype(signalTag)::type;
        return CallWithSignature(slot.type, [&](auto slotTag) {
            using SlotSignature = typename decltype(slotTag)::type;
            return SignalAdapter<SlotSignature>::template ConnectAdapted<SignalSignature>(mSource, mDestination,
                                                                                          signal, slot, arguments);
        });
    });
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
