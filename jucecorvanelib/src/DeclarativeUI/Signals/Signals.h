#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/ConnectionKey.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotTable.h"

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <map>
#include <string>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SignalConnector;

/** The named signals an object emits, and the record of every connection
    made from them. The owner keeps its signal objects and registers them by
    name, in its constructor or on demand from TryRegisterSignal; the owner
    emits by calling its signal objects.

    No lock: registration, lookup, connecting and disconnecting happen on
    one thread (the GUI's). Destroying the table drops its records without
    ending the connections; they end with the owner's signal objects. */
class Signals
{
public:
    using ConnectionMap = std::map<ConnectionKey, boost::signals2::connection>;

    Signals();
    virtual ~Signals();

    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    /** Hook for on-demand registration: an owner that knows a signal of this
        name creates it, registers it on this table and answers true. */
    virtual bool TryRegisterSignal(const std::string& name);

    /** Adds the owner's signal under the name; a name already present keeps
        its first entry. A null pointer is stored as it is. */
    template <typename Signature>
    void RegisterSignal(std::string_view name, boost::signals2::signal<Signature>* signal)
    {
        static_assert(kIsSignalSignature<Signature>, "not one of the 13 signal signatures");
        mEntries.Register(name, static_cast<SignalType>(kSignalTypeOf<Signature>), boost::any(signal));
    }

    /** The entry of the name, registering it on demand; false (and a log
        line) when neither the table nor its owner knows the name. */
    bool GetSignal(const std::string& name, SignalSlotEntry& entry);

    /** The records of the connections made from this table, in key order
        (grouped by signal name). A record whose connection ended stays until
        it is reused or disconnected. */
    const ConnectionMap& GetConnections() const { return mConnections; }

private:
    friend class SignalConnector;

    SignalSlotTable mEntries;
    ConnectionMap mConnections;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
