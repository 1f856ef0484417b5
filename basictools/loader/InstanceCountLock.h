#pragma once

#include <cstdint>
#include <mutex>

namespace Corvane
{

/** The count of live plug-in objects in this module and the lock that
    guards it. The first object configures the logger, the last one resets
    it (CLog::LoadConfiguration, CLog::ReleaseConfiguration). */
class InstanceCountLock
{
public:
    static std::mutex& Mutex();
    /** Read and written only while Mutex() is held; starts at 0. */
    static std::int32_t& Count();

    InstanceCountLock() = delete;
};

} // namespace Corvane
