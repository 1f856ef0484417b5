#pragma once

#include <chrono>
#include <thread>

namespace Corvane::Test
{

/** Polls the predicate every millisecond until it holds; false when it still
    does not after `limit` (a generous bound for work on other threads, not
    a timing check). */
template <typename Predicate>
bool WaitUntil(Predicate predicate, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Corvane::Test
