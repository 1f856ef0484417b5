/*
 * Collects the logger's lines in memory so that a test can examine them afterwards. Write runs on
 * whichever thread logs and appends under the mutex that the readers also take. The readers hand
 * out copies, so a test can go through its result while other threads keep logging.
 */
#include "testsupport/CapturingLogSink.h"

namespace Corvane::Test
{

CapturingLogSink::CapturingLogSink()
{
    CLog::GetInstance().SetOutput(this);
}

CapturingLogSink::~CapturingLogSink()
{
    auto& log = CLog::GetInstance();
    // A sink installed after this one stays in place; only its own registration is undone.
    if (log.GetOutput() == this)
        log.SetOutput(nullptr);
}

void CapturingLogSink::Write(const std::string& line)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(line);
    // Index i here and in mLines must describe the same line, as LinesOf pairs them by position.
    mWriters.push_back(std::this_thread::get_id());
    ++mCount;
}

std::vector<std::string> CapturingLogSink::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

std::vector<std::string> CapturingLogSink::LinesOf(std::thread::id thread) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < mLines.size(); ++i)
        if (mWriters[i] == thread)
            lines.push_back(mLines[i]);
    return lines;
}

std::vector<std::string> CapturingLogSink::Messages() const
{
    std::vector<std::string> out;
    // Lines() locks and copies. Holding mMutex here as well would deadlock, since it is not
    // recursive.
    for (const std::string& line : Lines())
    {
        // elapsed | thread | category | level | message
        std::size_t pos = 0;
        // Stops after four separators, so "1 | 2 | c | i | a | b" yields "a | b"; a line with
        // fewer is kept whole.
        for (int i = 0; i < 4 && pos != std::string::npos; ++i)
        {
            pos = line.find(" | ", pos);
            if (pos != std::string::npos)
                pos += 3;
        }
        std::string message = pos == std::string::npos ? line : line.substr(pos);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        out.push_back(message);
    }
    return out;
}

bool CapturingLogSink::Contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const std::string& line : mLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void CapturingLogSink::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
    mWriters.clear();
    mCount = 0;
}

} // namespace Corvane::Test
