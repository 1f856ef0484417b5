/*
 * Checks that the first of several counted users configures the shared logger from log.conf and
 * that the last one to leave resets it. SetUp points the resources folder at a temporary folder
 * whose log.conf sets category x to debug, so XAtDebug tells whether that file is in force. The
 * user count is global and guarded by a mutex, and TearDown returns it to zero whatever a test
 * did.
 */
#include "basictools/loader/InstanceCountLock.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Corvane::CLog;

namespace
{
// The plug-in object calls LoadConfiguration when it is built and
// ReleaseConfiguration when it goes; these tests stand in for it.
class LoggerLifetime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTree.WriteFile("log.conf", "console = 0\nlevel.x = debug\n");
        Corvane::Resources::GetInstance().SetResourcesFolder(mTree.Path());
    }
    void TearDown() override
    {
        Corvane::Resources::GetInstance().SetResourcesFolder("");
        std::lock_guard<std::mutex> lock(Corvane::InstanceCountLock::Mutex());
        // With a count left over from a failed test, the next LoadConfiguration would not be the
        // first one and would skip the file.
        Corvane::InstanceCountLock::Count() = 0;
        CLog::DestroyInstance();
    }

    static bool XAtDebug() { return CLog::GetInstance().IsEnabled("x", CLog::kDebug); }

    Corvane::Test::TempFolder mTree;
};
} // namespace

TEST_F(LoggerLifetime, FirstObjectConfiguresAndLastOneResets)
{
    EXPECT_FALSE(XAtDebug());
    CLog::LoadConfiguration();
    EXPECT_TRUE(XAtDebug());
    EXPECT_EQ(CLog::GetLogFolder(), Corvane::Resources::GetInstance().GetUserLogFolder());

    // The second object does not read the file again.
    mTree.WriteFile("log.conf", "console = 0\nlevel.x = error\n");
    CLog::LoadConfiguration();
    EXPECT_TRUE(XAtDebug());

    // Two loads came before: this release leaves one user and the settings stay, the next one
    // leaves none and resets them.
    CLog::ReleaseConfiguration();
    EXPECT_TRUE(XAtDebug());
    CLog::ReleaseConfiguration();
    EXPECT_FALSE(XAtDebug());

    // A new first object reads the file again.
    mTree.WriteFile("log.conf", "console = 0\nlevel.x = debug\n");
    CLog::LoadConfiguration();
    EXPECT_TRUE(XAtDebug());
    CLog::ReleaseConfiguration();
    EXPECT_FALSE(XAtDebug());
}

TEST_F(LoggerLifetime, ReleaseWithoutObjectsResetsAndKeepsTheCountAtZero)
{
    // Set by hand and not from the file, so the release has a setting to clear although the count
    // is already zero.
    CLog::GetInstance().SetCategoryLevel("x", CLog::kDebug);
    CLog::ReleaseConfiguration();
    EXPECT_FALSE(XAtDebug());
    // Had the count dropped to -1, this load would raise it to 0 instead of 1 and not act as the
    // first.
    CLog::LoadConfiguration();
    EXPECT_TRUE(XAtDebug());
    CLog::ReleaseConfiguration();
}

TEST_F(LoggerLifetime, ObjectsCreatedTogetherConfigureOnce)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            CLog::LoadConfiguration();
            // Logs while other threads may still be inside LoadConfiguration, so configuring and
            // logging overlap.
            CLog::GetInstance().Log("x", CLog::kDebug, "object up");
        });
    go = true;
    for (auto& t : threads)
        t.join();
    {
        std::lock_guard<std::mutex> lock(Corvane::InstanceCountLock::Mutex());
        EXPECT_EQ(Corvane::InstanceCountLock::Count(), 8);
    }
    EXPECT_TRUE(XAtDebug());

    // All threads are joined by now; destroying one that is still joinable would end the program.
    threads.clear();
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] { CLog::ReleaseConfiguration(); });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(XAtDebug());
}
