#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace Corvane::Test
{

/** Fails the test case during which the GUI's one-thread rule was broken,
    naming the place and the thread: in this process (the rule's record,
    ThreadRuleBreaches), and in the plug-ins it hosts, whose copies of the
    GUI library log each breach ("GUI called off the message thread") into
    their log files below the user data folders. Every test program runs
    with it (registered with IsolatedEnvironment). */
class ThreadRuleListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    /** The log files below the user data folders, with their sizes now. */
    static std::map<std::string, std::uintmax_t> LogSizes();

    std::int64_t mBreachesAtStart = 0;
    std::map<std::string, std::uintmax_t> mLogSizesAtStart;
};

/** The running test breaks the rule on purpose and checks the breach
    itself: its breaches fail nothing. */
void AllowThreadRuleBreaches();

} // namespace Corvane::Test
