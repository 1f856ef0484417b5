// The logger's configuration follows the plug-in objects: kept apart from
// CLog.cpp so that the logger itself does not depend on Resources.

#include "basictools/loader/InstanceCountLock.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

namespace Corvane
{

void CLog::LoadConfiguration()
{
    std::lock_guard<std::mutex> lock(InstanceCountLock::Mutex());
    std::int32_t& count = InstanceCountLock::Count();
    if (count == 0)
    {
        Resources& resources = Resources::GetInstance();
        const std::string logFolder = resources.GetUserLogFolder();
        if (!logFolder.empty())
            SetLogFolder(logFolder);
        std::string folder;
        if (resources.FindFile("log.conf", folder, false))
            GetInstance().InitLog(folder + "log.conf");
    }
    ++count;
}

void CLog::ReleaseConfiguration()
{
    std::lock_guard<std::mutex> lock(InstanceCountLock::Mutex());
    std::int32_t& count = InstanceCountLock::Count();
    if (--count <= 0)
    {
        // An unbalanced release must not keep the next object from configuring.
        count = 0;
        DestroyInstance();
    }
}

} // namespace Corvane
