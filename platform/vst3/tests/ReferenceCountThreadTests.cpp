// The SDK's reference count when the last two references drop on two threads
// at once: the object goes exactly once, and under the thread sanitizer the
// count's reads and writes are all atomic (no report).

#include <base/source/fobject.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

std::atomic<int> gDestroyed{0};

class CountedObject : public Steinberg::FObject
{
public:
    ~CountedObject() override { gDestroyed.fetch_add(1); }
};

TEST(ReferenceCountThreads, LastTwoReleasesOnTwoThreadsDeleteOnce)
{
    constexpr int kRounds = 1000;
    std::atomic<CountedObject*> object{nullptr};
    // Each round the main thread publishes a fresh object holding two
    // references and bumps the round; both workers release theirs at once.
    std::atomic<int> round{0};
    std::atomic<int> released{0};
    std::atomic<int> lastReleases{0};
    auto worker = [&] {
        for (int seen = 0; seen < kRounds; ++seen)
        {
            while (round.load() == seen)
                std::this_thread::yield();
            if (object.load()->release() == 0)
                lastReleases.fetch_add(1);
            released.fetch_add(1);
        }
    };
    gDestroyed = 0;
    std::thread first(worker);
    std::thread second(worker);
    int wrongRounds = 0;
    for (int r = 0; r < kRounds; ++r)
    {
        auto* made = new CountedObject;
        made->addRef();
        object.store(made);
        round.store(r + 1);
        while (released.load() < 2 * (r + 1))
            std::this_thread::yield();
        if (gDestroyed.load() != r + 1 || lastReleases.load() != r + 1)
            ++wrongRounds;
    }
    first.join();
    second.join();
    EXPECT_EQ(wrongRounds, 0);
    EXPECT_EQ(gDestroyed.load(), kRounds);
}

} // namespace
