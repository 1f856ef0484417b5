#pragma once

#include <cstdint>
#include <string_view>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The 64-bit djb2 hash the widget and action factories dispatch on: 5381,
    then h = h * 33 + c for every byte taken as a signed 8-bit value, modulo
    2^64. */
constexpr std::uint64_t TagHash(std::string_view tag)
{
    std::uint64_t h = 5381;
    for (const char c : tag)
        h = h * 33u + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
    return h;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
