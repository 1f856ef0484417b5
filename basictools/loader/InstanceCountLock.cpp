#include "basictools/loader/InstanceCountLock.h"

namespace Corvane
{

std::mutex& InstanceCountLock::Mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::int32_t& InstanceCountLock::Count()
{
    static std::int32_t count = 0;
    return count;
}

} // namespace Corvane
