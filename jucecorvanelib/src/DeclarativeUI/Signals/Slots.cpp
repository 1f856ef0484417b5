#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

Slots::Slots() : mEntries("slot", "RegisterSlot") {}

Slots::~Slots()
{
    for (boost::signals2::connection& connection : mIncoming)
        connection.disconnect();
}

bool Slots::TryRegisterSlot(const std::string& /*name*/)
{
    return false;
}

bool Slots::GetSlot(const std::string& name, SignalSlotEntry& entry)
{
    return mEntries.Get(
        name, entry, [this](const std::string& n) { return TryRegisterSlot(n); }, CLOG_HERE);
}

void Slots::KeepIncoming(const boost::signals2::connection& connection)
{
    // Ended connections are dropped now and then, so that connecting and
    // disconnecting over a long session keeps the list short.
    if (mIncoming.size() >= mPruneAt)
    {
        mIncoming.erase(std::remove_if(mIncoming.begin(), mIncoming.end(),
                                       [](const boost::signals2::connection& c) { return !c.connected(); }),
                        mIncoming.end());
        mPruneAt = std::max<std::size_t>(16, 2 * mIncoming.size());
    }
    mIncoming.push_back(connection);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
