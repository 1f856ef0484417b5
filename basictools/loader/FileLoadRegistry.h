#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Corvane
{

class MultiThreadLoader;

/** The process-wide (module-wide) table of content files and their load
    state, keyed by the path's bytes. Entries are added on the first load of
    a path and live until the module is unloaded; a state once set to
    kLoaded or kFailed stays until ForgetAll, when what the files were read
    into is freed and the next load reads them again.

    Lock order: the registry's lock is always taken before an entry's lock,
    never the reverse. */
class FileLoadRegistry
{
public:
    enum State : std::int32_t
    {
        kNotLoaded = 0,
        kLoaded = 1,
        kFailed = 2
    };

    static FileLoadRegistry& GetInstance();

    /** See MultiThreadLoader::Load. Called from inside a load on the same
        thread it answers kFailed at once, takes no lock and logs. */
    int Load(MultiThreadLoader& loader, const std::string& path, const std::string& argument);

    /** True only when the path was read successfully. Waits for a load of
        the path in progress. Called from inside a load on the same thread
        it answers false at once, takes no lock and logs. */
    bool IsLoaded(const std::string& path);

    /** Every file counts as not read again. Only while no load can run (no
        plug-in object is left to start one). */
    void ForgetAll();
    /** The files read so far (each read of each path, failed ones too). */
    std::int32_t GetReadCount();

    FileLoadRegistry(const FileLoadRegistry&) = delete;
    FileLoadRegistry& operator=(const FileLoadRegistry&) = delete;

private:
    FileLoadRegistry() = default;

    struct Entry
    {
        std::mutex mutex;
        std::int32_t state = kNotLoaded;
    };

    std::mutex mMutex;
    std::map<std::string, Entry> mEntries; // nodes never move or go away
    std::atomic<std::int32_t> mReads{0};
};

} // namespace Corvane
