#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
bool EndsWithArgumentList(const std::string& slotText)
{
    return !slotText.empty() && slotText.back() == ')';
}
} // namespace

SignalConnector::SignalConnector(Signals* source, Slots* destination) : mSource(source), mDestination(destination) {}

SignalConnector::~SignalConnector() = default;

bool SignalConnector::Connect(const std::string& signalName, const std::string& slotText)
{
    if (EndsWithArgumentList(slotText))
    {
        const std::size_t open = slotText.find('(');
        if (open == std::string::npos)
        {
            CLOG("description", CLog::kError, " Bad slot name '", slotText, "' : Missing parenthesis.");
            return false;
        }
        const std::string_view arguments = std::string_view(slotText).substr(open + 1, slotText.size() - open - 2);
        return ConnectWithAdapter(signalName, slotText.substr(0, open), arguments);
    }

    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!CheckConnection(signalName, slotText, signal, slot))
        return false;
    return CallWithSignature(signal.type, [&](auto tag) {
        using Signature = typename decltype(tag)::type;
        std::function<Signature> function = SlotFunction<Signature>(slot);
        if (!function)
        {
            ReportEmptySlotFunction();
            return false;
        }
        return Connect<Signature>(mSource, mDestination, signal, slot, std::move(function));
    });
}

bool SignalConnector::CheckConnection(const std::string& signalName, const std::string& slotName,
                                      SignalSlotEntry& signal, SignalSlotEntry& slot)
{
    if (!LookUp(signalName, slotName, signal, slot, CLOG_HERE))
        return false;
    if (signal.type == slot.type)
        return true;
    CLOG_LOCATED("description", CLog::kError, "The signal type ", SignalTypeName(signal.type),
                 " is not compatible with the slot type ", SignalTypeName(slot.type));
    return false;
}

bool SignalConnector::Disconnect(const std::string& signalName, const std::string& slotText)
{
    const std::string slotName = EndsWithArgumentList(slotText) ? slotText.substr(0, slotText.find('(')) : slotText;
    SignalSlotEntry signal;
    SignalSlotEntry slot;
    if (!LookUp(signalName, slotName, signal, slot, CLOG_HERE))
        return false;

    const auto record = mSource->mConnections.find(ConnectionKey{mSource, signalName, mDestination, slotName});
    if (record == mSource->mConnections.end())
    {
        CLOG("internal", CLog::kError, "[SignalConnector::Disconnect] connection does not exist ", signalName);
        return false;
    }
    record->second.disconnect();
    mSource->mConnections.erase(record);
    return true;
}

bool SignalConnector::LookUp(const std::string& signalName, const std::string& slotName, SignalSlotEntry& signal,
                             SignalSlotEntry& slot, const CLog::Location& here)
{
    if (!mSource->GetSignal(signalName, signal))
    {
        CLOG("description", CLog::kError, here, "The signal ", signalName, " does not exist in this component");
        return false;
    }
    if (!mDestination->GetSlot(slotName, slot))
    {
        CLOG("description", CLog::kError, here, "The slot ", slotName, " does not exist in this component");
        return false;
    }
    return true;
}

void SignalConnector::ReportEmptySlotFunction()
{
    CLOG("internal", CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
}

void SignalConnector::ReportSlotException(const std::string& slotName, const char* text) noexcept
{
    CLOG("internal", CLog::kError, "[Signals] exception in slot ", slotName, ": ", text);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
