#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The binding of one slot argument of an adapted connection, fixed when the
    connection is made: reference k (1..3) passes the signal's k-th argument,
    0 passes the value. X is int, float, double or std::string. */
template <typename X>
struct BoundArgument
{
    X value{};
    std::int32_t reference = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
