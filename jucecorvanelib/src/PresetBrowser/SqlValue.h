#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Corvane::JuceCorvaneLib
{

/** One value bound to a "?" parameter of an SQL statement: NULL, an integer,
    a real or a text. Texts from users, files or the database always travel
    this way, never inside the statement text. */
class SqlValue
{
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(std::string text) : mValue(std::move(text)) {}
    SqlValue(std::string_view text) : mValue(std::string(text)) {}
    SqlValue(const char* text) : mValue(std::string(text)) {}
    SqlValue(double value) : mValue(value) {}
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    SqlValue(Integer value) : mValue(static_cast<std::int64_t>(value))
    {
    }

    const Storage& Get() const { return mValue; }

private:
    Storage mValue;
};

} // namespace Corvane::JuceCorvaneLib
