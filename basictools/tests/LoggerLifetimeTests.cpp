#include "basictools/log/CLog.h"
#include "basictools/log/LogConfiguration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using Corvane::CLog;

// A worker that keeps logging while the last user destroys the logger must
// neither crash nor touch freed memory (run under AddressSanitizer).
TEST(LoggerLifetime, ThreadsLogWhileTheLoggerIsDestroyed)
{
    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            while (!stop)
            {
                auto& log = CLog::GetInstance();
                log.IsEnabled("worker", CLog::kDebug);
                log.Log("worker", CLog::kError, "still here ", written.fetch_add(1));
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        CLog::GetInstance().ApplyConfiguration(Corvane::LogConfiguration::Parse("console = 0"));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        CLog::DestroyInstance();
    }
    stop = true;
    for (auto& w : workers)
        w.join();
    EXPECT_GT(written.load(), 0);
    CLog::DestroyInstance();
}
