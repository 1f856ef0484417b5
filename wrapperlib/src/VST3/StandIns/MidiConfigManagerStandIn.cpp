/*
 * Builds the empty state: two takeover tables of 2080 unset entries each and an empty lookup.
 */
#include "wrapperlib/src/VST3/StandIns/MidiConfigManagerStandIn.h"

namespace Corvane::WrapperLib
{

MidiConfigManagerStandIn::MidiConfigManagerStandIn()
    : mTakeover{std::vector<TakeoverEntry>(kTakeoverEntries), std::vector<TakeoverEntry>(kTakeoverEntries)}
{
    mLookup.max_load_factor(1.0f);
}

} // namespace Corvane::WrapperLib
