#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalSlotTable.h"

#include <boost/signals2/connection.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SignalConnector;

/** The named slots an object offers: the table keeps its own copy of each
    slot's callable, which normally calls back into the owner.

    The table also keeps the handles of the connections made to it and ends
    them when it is destroyed, so that a living source never calls into a
    destroyed destination. No lock, as for Signals. */
class Slots
{
public:
    Slots();
    virtual ~Slots();

    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    /** Hook for on-demand registration: an owner that knows a slot of this
        name registers it on this table and answers true. */
    virtual bool TryRegisterSlot(const std::string& name);

    /** Adds a copy of the callable under the name; a name already present
        keeps its first entry. An empty callable is stored as it is. Give the
        signature when passing a lambda: RegisterSlot<void(int)>("Set", ...). */
    template <typename Signature>
    void RegisterSlot(std::string_view name, const std::function<Signature>& callable)
    {
        static_assert(kIsSignalSignature<Signature>, "not one of the 13 slot signatures");
        mEntries.Register(name, static_cast<SignalType>(kSignalTypeOf<Signature>), boost::any(callable));
    }

    /** The entry of the name (with its own copy of the callable), registering
        it on demand; false (and a log line) when nobody knows the name. */
    bool GetSlot(const std::string& name, SignalSlotEntry& entry);

private:
    friend class SignalConnector;

    /** Remembers a connection made to this table. */
    void KeepIncoming(const boost::signals2::connection& connection);

    SignalSlotTable mEntries;
    std::vector<boost::signals2::connection> mIncoming;
    std::size_t mPruneAt = 16;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
