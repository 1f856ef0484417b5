#pragma once

#include "basictools/log/CLog.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Corvane::Test
{

/** Installs itself as the logger's line sink while it lives and keeps every
    line it receives. */
class CapturingLogSink : public CLog::Output
{
public:
    CapturingLogSink();
    ~CapturingLogSink() override;

    void Write(const std::string& line) override;

    std::vector<std::string> Lines() const;
    /** The lines the thread wrote. */
    std::vector<std::string> LinesOf(std::thread::id thread) const;
    /** The message fields of the text-form lines ("… | level | message\n" → "message"). */
    std::vector<std::string> Messages() const;
    long Count() const { return mCount.load(); }
    /** Whether some line contains the text. */
    bool Contains(const std::string& text) const;
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    std::vector<std::thread::id> mWriters; // one per line
    std::atomic<long> mCount{0};
};

} // namespace Corvane::Test
