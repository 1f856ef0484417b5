#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace Corvane
{

/** The logger's file: appends lines and, when the file has reached the
    rotation size, renames it to "<name>.1" (older copies move up to
    "<name>.<count>") and starts a new one. Not thread-safe: the logger
    calls it under its write mutex. */
class LogFileOutput
{
public:
    LogFileOutput() = default;
    ~LogFileOutput();

    LogFileOutput(const LogFileOutput&) = delete;
    LogFileOutput& operator=(const LogFileOutput&) = delete;

    /** Opens (appends to) the file; false with the reason in `error`. */
    bool Open(const std::string& path, std::uint64_t rotateSize, int rotateCount, std::string& error);
    void Close();
    bool IsOpen() const { return mFile != nullptr; }
    const std::string& Path() const { return mPath; }

    void Write(std::string_view line);

private:
    void Rotate();

    std::FILE* mFile = nullptr;
    std::string mPath;
    std::uint64_t mSize = 0;
    std::uint64_t mRotateSize = 0;
    int mRotateCount = 0;
};

} // namespace Corvane
