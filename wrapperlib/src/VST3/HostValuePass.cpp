/*
 * Begin records the ids a pass sets; until End, NoteChange flags changes to others.
 */
#include "wrapperlib/src/VST3/HostValuePass.h"

namespace Corvane::WrapperLib
{

void HostValuePass::Begin(const std::vector<HostValueInbox::Entry>& entries)
{
    mOwn.clear();
    for (const auto& entry : entries)
        mOwn.insert(entry.first);
    // End leaves this as it is, so the result outlasts the pass.
    mMovedOthers = false;
    mActive = true;
}

void HostValuePass::NoteChange(std::uint32_t id)
{
    if (mActive && mOwn.count(id) == 0)
        mMovedOthers = true;
}

} // namespace Corvane::WrapperLib
