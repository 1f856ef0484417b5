/*
 * Checks paths against a real temporary folder holding dir/file and expects a CException when a
 * component's letter case differs from the disk or the path is missing. The fixture's helper turns
 * that exception into its message, so the tests compare plain strings and "" stands for a pass.
 * Paths that passed are remembered, which the tests show by deleting the file and checking it
 * again.
 */
#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/path/CaseChecker.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using Corvane::CException;
using Corvane::JuceCorvaneLib::CaseChecker;

namespace
{
class CaseCheckerTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFile = mTree.WriteFile("dir/file", "x");
        mChecker.SetEnabled(true);
    }
    void TearDown() override { Corvane::CLog::DestroyInstance(); }

    /** The message of the CException that checking `path` throws, "" when none. */
    std::string Failure(const std::string& path)
    {
        // Other exception types are not caught here; they leave the helper and fail the test.
        try
        {
            mChecker.CheckPath(path);
        }
        catch (const CException& e)
        {
            return e.Message();
        }
        return "";
    }

    Corvane::Test::TempFolder mTree;
    std::string mFile;
    CaseChecker mChecker;
    Corvane::Test::CapturingLogSink mLog;
};
} // namespace

TEST_F(CaseCheckerTree, ExactPathPassesAndIsRemembered)
{
    EXPECT_EQ(Failure(mFile), "");
    std::filesystem::remove(mFile);
    // The file is gone, so this can pass only from the remembered result.
    EXPECT_EQ(Failure(mFile), "");
}

TEST_F(CaseCheckerTree, ReportsTheFirstComponentThatFails)
{
    const std::string root = mTree.Path();
    // The message stops at the first bad component: in /DIR/nope both parts are wrong, yet DIR
    // alone is reported. The last row passes although no folder x exists, so "." and ".." have to
    // be resolved in the text before the disk is asked.
    const std::pair<std::string, std::string> cases[] = {
        {root + "/Dir/file", "Path " + root + "/Dir doesn't have the right case: expected dir"},
        {root + "/dir/File", "Path " + root + "/dir/File doesn't have the right case: expected file"},
        {root + "/dir/nope", "Internal error: path doesn't exist: " + root + "/dir/nope"},
        {root + "/DIR/nope", "Path " + root + "/DIR doesn't have the right case: expected dir"},
        {root + "/dir/file/under", "Internal error: path doesn't exist: " + root + "/dir/file/under"},
        {root + "/dir/./x/../file", ""},
    };
    for (const auto& [path, message] : cases)
        EXPECT_EQ(Failure(path), message) << path;
    // A wrong case is expected in the log as well as in the exception, a missing path in the
    // exception alone.
    EXPECT_TRUE(mLog.Contains("| gui | error | Path " + root + "/Dir doesn't have the right case: expected dir\n"));
    EXPECT_FALSE(mLog.Contains("Internal error"));
}

TEST_F(CaseCheckerTree, AFailedPathIsCheckedAgain)
{
    const std::string wrong = mTree / "Dir/file";
    EXPECT_NE(Failure(wrong), "");
    EXPECT_NE(Failure(wrong), "");
}

TEST_F(CaseCheckerTree, ExactMatchWinsOverAnotherCase)
{
    // Needs a case-sensitive file system; elsewhere this would overwrite dir/file instead of
    // adding a second entry.
    mTree.WriteFile("dir/FILE", "y");
    EXPECT_EQ(Failure(mTree / "dir/FILE"), "");
    EXPECT_EQ(Failure(mTree / "dir/file"), "");
    // Several case variants: the first in name order is the one expected.
    EXPECT_EQ(Failure(mTree / "dir/File"),
              "Path " + mTree / "dir/File" + " doesn't have the right case: expected FILE");
}

TEST_F(CaseCheckerTree, DisabledCheckerDoesNothing)
{
    mChecker.SetEnabled(false);
    EXPECT_FALSE(mChecker.IsEnabled());
    EXPECT_EQ(Failure(mTree / "Dir/nope"), "");
}

TEST_F(CaseCheckerTree, SwitchingOffForgetsTheCheckedPaths)
{
    EXPECT_EQ(Failure(mFile), "");
    std::filesystem::remove(mFile);
    // No path is checked between the two calls, so switching off and on has to drop the stored
    // paths by itself.
    mChecker.SetEnabled(false);
    mChecker.SetEnabled(true);
    EXPECT_EQ(Failure(mFile), "Internal error: path doesn't exist: " + mFile);
}

TEST_F(CaseCheckerTree, ResetForgetsTheCheckedPaths)
{
    EXPECT_EQ(Failure(mFile), "");
    std::filesystem::remove(mFile);
    mChecker.Reset();
    EXPECT_EQ(Failure(mFile), "Internal error: path doesn't exist: " + mFile);
}
