#pragma once

#include <cstdint>
#include <string>

namespace Corvane
{

/** The process-wide record of breaches of a threading rule (the GUI's
    one-thread rule records here): how many, and the last one's place and
    thread, so that a test harness can fail the case in which one happens.
    Any thread. */
class ThreadRuleBreaches
{
public:
    /** Counts a breach at where, on the calling thread. */
    static void Record(const char* where);
    static std::int64_t GetCount();
    /** "<where> on thread '<name>' (T<id>)" of the last breach; empty before any. */
    static std::string GetLast();
    /** The calling thread as the breach texts name it: "'<name>' (T<id>)". */
    static std::string DescribeCurrentThread();
};

} // namespace Corvane
