#pragma once

#include <functional>
#include <string>
#include <tuple>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class Signals;
class Slots;

/** The identity of one recorded connection. The destination pointer is the
    one the connecting call received, so a reader of the records can turn it
    back into the component that owns it. Adapter arguments are not part of
    the identity. */
struct ConnectionKey
{
    Signals* source = nullptr;
    std::string signalName;
    Slots* destination = nullptr;
    std::string slotName;
};

/** Source table, signal name, destination table, slot name; tables by address. */
inline bool operator<(const ConnectionKey& a, const ConnectionKey& b)
{
    if (a.source != b.source)
        return std::less<const Signals*>()(a.source, b.source);
    if (a.signalName != b.signalName)
        return a.signalName < b.signalName;
    if (a.destination != b.destination)
        return std::less<const Slots*>()(a.destination, b.destination);
    return a.slotName < b.slotName;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
