#pragma once

#include "testsupport/IsolatedEnvironment.h"

namespace Corvane::Tools::Test
{

/** The plug-in's database and user folders in a temporary home, as in the
    tests, for as long as a benchmark runs. */
struct BenchmarkHome
{
    BenchmarkHome() { environment.SetUp(); }
    ~BenchmarkHome() { environment.TearDown(); }
    BenchmarkHome(const BenchmarkHome&) = delete;
    BenchmarkHome& operator=(const BenchmarkHome&) = delete;
    Corvane::Test::IsolatedEnvironment environment;
};

} // namespace Corvane::Tools::Test
