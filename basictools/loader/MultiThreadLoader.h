#pragma once

#include <string>

namespace Corvane
{

/** Base of the content loaders: reads one file at most once per process,
    however many plug-in instances ask for it at the same time. */
class MultiThreadLoader
{
public:
    virtual ~MultiThreadLoader() = default;

    /** Reads mFilePath; returns 1 when loaded, 2 when it failed. Runs only
        through Load, under the file's own lock. A Load or
        FileLoadRegistry::IsLoaded it makes is refused (kFailed, false). */
    virtual int ReadContent(const std::string& argument) = 0;

    /** Reads `path` with `loader` unless that path was already read (or is
        being read) in this process, and returns the file's state
        (FileLoadRegistry::kLoaded or kFailed). An exception thrown by
        ReadContent is logged and stored as kFailed. A stored state is never
        reset: the file is not read again. */
    static int Load(MultiThreadLoader& loader, const std::string& path, const std::string& argument);

    /** The file being read, UTF-8. */
    std::string mFilePath;
};

} // namespace Corvane
