/*
 * Checks how VersionTriple reads and orders version text and which notices it logs on the way. The
 * fixture opens the log category and captures its output. Each test then builds triples from text
 * and compares them, or looks for the message in the sink.
 */
#include "basictools/log/CLog.h"
#include "basictools/version/VersionTriple.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

using namespace Corvane;
using Corvane::Test::CapturingLogSink;

namespace
{
class VersionTripleTest : public ::testing::Test
{
protected:
    // Lets notices of this category through to mSink. TearDown drops the logger instance, so the
    // level does not carry over into the next test.
    void SetUp() override { CLog::GetInstance().SetCategoryLevel("common", CLog::kNotice); }
    void TearDown() override { CLog::DestroyInstance(); }
    CapturingLogSink mSink;
};
} // namespace

TEST_F(VersionTripleTest, ParsesAndCompares)
{
    struct Case
    {
        const char* text;
        VersionTriple expected;
    };
    // Absent numbers count as 0, a part that is no number counts as 0 but keeps its place, and a
    // fourth number is dropped.
    const Case cases[] = {
        {"1.2.3", {1, 2, 3}}, {"1.2", {1, 2, 0}}, {"7", {7, 0, 0}}, {"1.x.3", {1, 0, 3}}, {"1.2.3.4", {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionTriple(c.text), c.expected) << c.text;

    // The parts compare as numbers, 2 below 10, where plain text would put "1.10" first.
    EXPECT_TRUE(VersionTriple("1.2") < VersionTriple("1.10"));
    EXPECT_FALSE(VersionTriple("1.10") < VersionTriple("1.2"));
    EXPECT_TRUE(VersionTriple("1.2.3") < VersionTriple("2"));
    EXPECT_FALSE(VersionTriple("1.2.0") < VersionTriple("1.2"));
    EXPECT_EQ(CompareVersions("3.0.1"), VersionTriple(3, 0, 1));
}

TEST_F(VersionTripleTest, NoticesTooManyNumbersAndEmptyText)
{
    VersionTriple("1.2.3.4");
    EXPECT_TRUE(mSink.Contains("common | notice | Version provided with more than 3 numbers. Be careful, comparison "
                               "is only performed on the 3 first numbers"));
    // The sink gathers messages until cleared, so each check starts from an empty one.
    mSink.Clear();
    EXPECT_EQ(VersionTriple(""), VersionTriple(0, 0, 0));
    EXPECT_TRUE(mSink.Contains("common | notice | Empty version"));
    mSink.Clear();
    VersionTriple("1.2.3");
    EXPECT_EQ(mSink.Count(), 0);
}
