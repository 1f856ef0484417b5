#pragma once

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Joins a named signal of one object (the source) to a named slot of
    another (the destination), and ends such a connection. Stateless: build
    one on the stack for a (source, destination) pair. Connections are
    recorded in the source's signal table.

    Slot texts: a bare name ("SetValue") asks for a typed connection (same
    signature); "Name(args)" asks for an adapted one, whose arguments are
    "$1".."$3" (the signal's arguments) or constants (int, float, double,
    'quoted' or `quoted` string). Every refusal is logged ("internal" or
    "description") and answered false; nothing throws on these paths. */
class SignalConnector
{
public:
    SignalConnector(Signals* source, Slots* destination);
    virtual ~SignalConnector();

    bool Connect(const std::string& signalName, const std::string& slotText);
    /** Ends the connection of the signal to the slot; an argument list in the
        slot text is ignored. */
    bool Disconnect(const std::string& signalName, const std::string& slotText);
    /** Looks both names up and compares their signatures. */
    bool CheckConnection(const std::string& signalName, const std::string& slotName, SignalSlotEntry& signal,
                         SignalSlotEntry& slot);
    bool ConnectWithAdapter(const std::string& signalName, const std::string& slotName, std::string_view arguments);

    /** Calls operation(SignatureTag<signature of index>{}) and returns its
        result; an index outside 0..12 logs "This signal type does not exist"
        and gives false. */
    template <typename Operation>
    static bool CallWithSignature(std::int32_t index, Operation&& operation);

    /** The typed connection: connects the function to the entry's signal once
        per (source, signal name, destination, slot name) and records it in
        the source's table. Every connected function runs inside a catch: an
        exception it throws is logged and the emission goes on. A holder of
        the wrong type throws boost::bad_any_cast. */
    template <typename Signature>
    static bool Connect(Signals* source, Slots* destination, const SignalSlotEntry& signal,
                        const SignalSlotEntry& slot, std::function<Signature> function);

    /** A copy of the slot entry's callable; boost::bad_any_cast when the holder
        keeps another signature. */
    template <typename Signature>
    static std::function<Signature> SlotFunction(const SignalSlotEntry& slot)
    {
        return boost::any_cast<std::function<Signature>>(slot.holder);
    }

    /** Logs the refusal of a slot whose callable is empty. */
    static void ReportEmptySlotFunction();

private:
    /** Both entries; a name nobody knows logs "The signal/slot <name> does not
        exist in this component" located at here. */
    bool LookUp(const std::string& signalName, const std::string& slotName, SignalSlotEntry& signal,
                SignalSlotEntry& slot, const CLog::Location& here);

    /** Logs an exception that left a connected function. */
    static void ReportSlotException(const std::string& slotName, const char* text) noexcept;

    template <typename Signature>
    class GuardedFunction;

    Signals* mSource;
    Slots* mDestination;
};

/** Calls the function it wraps and keeps every exception inside the emission. */
template <typename... Arguments>
class SignalConnector::GuardedFunction<void(Arguments...)>
{
public:
    GuardedFunction(std::function<void(Arguments...)> function, std::string slotName)
        : mFunction(std::move(function)), mSlotName(std::move(slotName))
    {
    }

    void operator()(Arguments... arguments) const
    {
        try
        {
            mFunction(arguments...);
        }
        catch (const std::exception& e)
        {
            ReportSlotException(mSlotName, e.what());
        }
        catch (...)
        {
            ReportSlotException(mSlotName, "unknown exception");
        }
    }

private:
    std::function<void(Arguments...)> mFunction;
    std::string mSlotName;
};

template <typename Operation>
bool SignalConnector::CallWithSignature(std::int32_t index, Operation&& operation)
{
    switch (index)
    {
    case e_void_void: return operation(SignatureTag<SignatureAt<e_void_void>>{});
    case e_void_int: return operation(SignatureTag<SignatureAt<e_void_int>>{});
    case e_void_int_int: return operation(SignatureTag<SignatureAt<e_void_int_int>>{});
    case e_void_int_int_int: return operation(SignatureTag<SignatureAt<e_void_int_int_int>>{});
    case e_void_int_float: return operation(SignatureTag<SignatureAt<e_void_int_float>>{});
    case e_void_string: return operation(SignatureTag<SignatureAt<e_void_string>>{});
    case e_void_string_string: return operation(SignatureTag<SignatureAt<e_void_string_string>>{});
    case e_void_string_int: return operation(SignatureTag<SignatureAt<e_void_string_int>>{});
    case e_void_string_int_int: return operation(SignatureTag<SignatureAt<e_void_string_int_int>>{});
    case e_void_double: return operation(SignatureTag<SignatureAt<e_void_double>>{});
    case e_void_double_double: return operation(SignatureTag<SignatureAt<e_void_double_double>>{});
    case e_void_double_int: return operation(SignatureTag<SignatureAt<e_void_double_int>>{});
    case e_void_string_double: return operation(SignatureTag<SignatureAt<e_void_string_double>>{});
    default: break;
    }
    CLOG_LOCATED("description", CLog::kError, "This signal type does not exist");
    return false;
}

template <typename Signature>
bool SignalConnector::Connect(Signals* source, Slots* destination, const SignalSlotEntry& signal,
                              const SignalSlotEntry& slot, std::function<Signature> function)
{
    auto* const signalObject = boost::any_cast<boost::signals2::signal<Signature>*>(signal.holder);
    if (signalObject == nullptr)
    {
        CLOG("internal", CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
        return false;
    }

    ConnectionKey key{source, signal.name, destination, slot.name};
    const auto [record, inserted] = source->mConnections.try_emplace(std::move(key));
    if (record->second.connected())
    {
        CLOG("internal", CLog::kError, "[SignalConnector::Connect] connection already exists ", signal.name);
        return false;
    }
    try
    {
        record->second = signalObject->connect(GuardedFunction<Signature>(std::move(function), slot.name));
    }
    catch (...)
    {
        if (inserted)
            source->mConnections.erase(record);
        throw;
    }
    destination->KeepIncoming(record->second);
    return true;
}

// The 13 typed connections are compiled once, in SignalConnectorTyped.cpp.
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void()>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(int, int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(int, int, int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(int, float)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(const std::string&)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(const std::string&, const std::string&)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(const std::string&, int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(const std::string&, int, int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(double)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(double, double)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(double, int)>);
extern template bool SignalConnector::Connect(Signals*, Slots*, const SignalSlotEntry&, const SignalSlotEntry&,
                                          std::function<void(const std::string&, double)>);

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
