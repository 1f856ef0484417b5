#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvane::WrapperLib
{

/** The flags of the process data manager that depend on the host. */
enum class HostProcessFlag
{
    kClearedForHost14,
    kSetForLiveHosts
};

/** Carries values from the message thread to the engines: the controller's
    view of the process data manager. */
class IProcessDataManager
{
public:
    virtual ~IProcessDataManager() = default;
    /** Queues a value for the engine of the id's slot; false when it cannot. */
    virtual bool PushParamDataToProcessorFromUIThread(std::uint32_t id, const void* bytes, std::size_t size) = 0;
    virtual void SetHostProcessFlag(HostProcessFlag flag, bool value) = 0;
};

} // namespace Corvane::WrapperLib
