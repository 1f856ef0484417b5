#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

namespace Corvane::Test
{

/** Runs as an unprivileged user while alive, so that file permissions apply
    even when the tests run as root. */
class UnprivilegedScope
{
public:
    UnprivilegedScope() : mWasRoot(::geteuid() == 0)
    {
        if (mWasRoot)
        {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~UnprivilegedScope()
    {
        if (mWasRoot)
        {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }

    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    bool mWasRoot;
};

} // namespace Corvane::Test
