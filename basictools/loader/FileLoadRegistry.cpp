#include "basictools/loader/FileLoadRegistry.h"

#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/log/CLog.h"

#include <exception>

namespace Corvane
{

namespace
{
// Loads running on this thread. A load started from inside a load could wait
// for an entry this thread holds, or for the registry's lock while another
// thread's IsLoaded holds it waiting for our entry: either way it never
// returns, so it is refused.
thread_local int tLoadDepth = 0;

class LoadDepthScope
{
public:
    LoadDepthScope() { ++tLoadDepth; }
    ~LoadDepthScope() { --tLoadDepth; }
    LoadDepthScope(const LoadDepthScope&) = delete;
    LoadDepthScope& operator=(const LoadDepthScope&) = delete;
};
} // namespace

FileLoadRegistry& FileLoadRegistry::GetInstance()
{
    static FileLoadRegistry registry;
    return registry;
}

int FileLoadRegistry::Load(MultiThreadLoader& loader, const std::string& path, const std::string& argument)
{
    if (tLoadDepth > 0)
    {
        CLOG("description", CLog::kError, "[Loader] nested load refused: ", path);
        return kFailed;
    }
    std::unique_lock<std::mutex> registryLock(mMutex);
    Entry& entry = mEntries.try_emplace(path).first->second;
    std::lock_guard<std::mutex> entryLock(entry.mutex);
    registryLock.unlock();

    if (entry.state == kNotLoaded)
    {
        ++mReads;
        const LoadDepthScope depth;
        try
        {
            loader.mFilePath = path;
            entry.state = loader.ReadContent(argument);
        }
        catch (const std::exception& e)
        {
            CLOG("description", CLog::kError, "[XML] Error on parse file ", path, " : ", e.what());
            entry.state = kFailed;
        }
        catch (...)
        {
            CLOG("description", CLog::kError, "[XML] Error on parse file ", path);
            entry.state = kFailed;
        }
    }
    return entry.state;
}

bool FileLoadRegistry::IsLoaded(const std::string& path)
{
    if (tLoadDepth > 0)
    {
        CLOG("description", CLog::kError, "[Loader] nested load check refused: ", path);
        return false;
    }
    std::lock_guard<std::mutex> registryLock(mMutex);
    const auto it = mEntries.find(path);
    if (it == mEntries.end())
        return false;
    std::lock_guard<std::mutex> entryLock(it->second.mutex);
    return it->second.state == kLoaded;
}

void FileLoadRegistry::ForgetAll()
{
    std::lock_guard<std::mutex> registryLock(mMutex);
    for (auto& [path, entry] : mEntries)
    {
        std::lock_guard<std::mutex> entryLock(entry.mutex);
        entry.state = kNotLoaded;
    }
}

std::int32_t FileLoadRegistry::GetReadCount()
{
    return mReads.load();
}

} // namespace Corvane
