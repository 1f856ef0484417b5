#include "wrapperlib/src/VST3/SharedContent.h"

#include "basictools/loader/FileLoadRegistry.h"
#include "basictools/singleton/CSingleton.h"
#include "wrapperlib/src/Params/InstrumentParamDescArray.h"
#include "wrapperlib/src/Params/ProcessorDescriptors.h"

#include <atomic>

namespace Corvane::WrapperLib
{

namespace
{
std::atomic<std::int32_t> gUsers{0};
std::atomic<std::int32_t> gReleases{0};
} // namespace

void SharedContent::AddUser()
{
    ++gUsers;
}

void SharedContent::RemoveUser()
{
    if (--gUsers > 0)
        return;
    // No object is left to hold a descriptor or to load: the next one reads
    // the files into fresh sets.
    CSingleton<InstrumentParamDescArray>::DestroyInstance();
    CSingleton<ProcessorDescriptors>::DestroyInstance();
    FileLoadRegistry::GetInstance().ForgetAll();
    ++gReleases;
}

std::int32_t SharedContent::GetUsers()
{
    return gUsers.load();
}

std::int32_t SharedContent::GetReleases()
{
    return gReleases.load();
}

} // namespace Corvane::WrapperLib
