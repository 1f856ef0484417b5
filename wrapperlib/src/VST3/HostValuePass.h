#pragma once

#include "wrapperlib/src/VST3/HostValueInbox.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Corvane::WrapperLib
{

/** One pass of the host's own values on the message thread: the ids it
    sets, and whether what it set moved other values the host lists (a
    macro's destinations). Only those are the instrument's to announce: a
    host reads every value back when told, and one that keeps edits of its
    own on the way (Ardour) would take them back as they were, so a pass of
    the host's values alone never has it read. Message thread only. */
class HostValuePass
{
public:
    HostValuePass() = default;
    HostValuePass(const HostValuePass&) = delete;
    HostValuePass& operator=(const HostValuePass&) = delete;

    void Begin(const std::vector<HostValueInbox::Entry>& entries);
    void End() { mActive = false; }
    bool IsActive() const { return mActive; }
    /** A value the host lists changed while the pass runs. */
    void NoteChange(std::uint32_t id);
    /** The pass moved a listed value it did not set itself. */
    bool MovedOthers() const { return mMovedOthers; }

private:
    std::unordered_set<std::uint32_t> mOwn;
    bool mActive = false;
    bool mMovedOthers = false;
};

} // namespace Corvane::WrapperLib
