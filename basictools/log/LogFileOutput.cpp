/*
 * Appends log lines to a file, flushing after each one, and rotates before a line that would take
 * the file past its limit. Open stores the path and limits that Write and Rotate rely on, and
 * counts the bytes already in the file. A null mFile means closed, and Write then drops the line.
 */
#include "basictools/log/LogFileOutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Corvane
{

LogFileOutput::~LogFileOutput()
{
    Close();
}

bool LogFileOutput::Open(const std::string& path, std::uint64_t rotateSize, int rotateCount, std::string& error)
{
    Close();
    std::error_code ec;
    const std::filesystem::path p(path);
    std::error_code folderError;
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), folderError);
    mFile = std::fopen(path.c_str(), "ab");
    if (mFile == nullptr)
    {
        // A folder that could not be made is the cause (a read-only home),
        // not the "no such file" the open then meets.
        error = folderError ? "cannot make the log folder " + p.parent_path().string() + ": " + folderError.message()
                            : "cannot open log file " + path + ": " + std::strerror(errno);
        return false;
    }
    mPath = path;
    mRotateSize = rotateSize;
    mRotateCount = rotateCount;
    const auto size = std::filesystem::file_size(p, ec);
    mSize = ec ? 0 : static_cast<std::uint64_t>(size);
    return true;
}

void LogFileOutput::Close()
{
    if (mFile != nullptr)
    {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

void LogFileOutput::Rotate()
{
    // The file is closed first because some platforms refuse to rename or remove an open file.
    Close();
    std::error_code ec;
    if (mRotateCount <= 0)
    {
        std::filesystem::remove(mPath, ec);
    }
    else
    {
        // Copies move oldest first so that none is overwritten: with a count of 3, ".3" is
        // removed, ".2" becomes ".3", ".1" becomes ".2", then the current file becomes ".1".
        std::filesystem::remove(mPath + "." + std::to_string(mRotateCount), ec);
        for (int i = mRotateCount - 1; i >= 1; --i)
            std::filesystem::rename(mPath + "." + std::to_string(i), mPath + "." + std::to_string(i + 1), ec);
        std::filesystem::rename(mPath, mPath + ".1", ec);
    }
    mFile = std::fopen(mPath.c_str(), "ab");
    mSize = 0;
}

void LogFileOutput::Write(std::string_view line)
{
    if (mFile == nullptr)
        return;
    // An empty file never rotates, so a line longer than the limit is still written whole. With a
    // limit of 100 and 90 bytes written, 10 more fit and 11 rotate.
    if (mRotateSize > 0 && mSize > 0 && mSize + line.size() > mRotateSize)
    {
        Rotate();
        if (mFile == nullptr)
            return;
    }
    mSize += std::fwrite(line.data(), 1, line.size(), mFile);
    std::fflush(mFile);
}

} // namespace Corvane
