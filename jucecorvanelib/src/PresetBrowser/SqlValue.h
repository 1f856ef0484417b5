#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::JuceCorvaneLib
{

/** One value bound to a "?" parameter of an SQL statement: NULL, an integer,
    a real or a text. Texts from users, files or the database always travel
    this way, never inside the statement text. */
class SqlValue
{
public:
    enum class Kind
    {
        kNull,
        kInteger,
        kReal,
        kText
    };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(std::string text) : mKind(Kind::kText), mText(std::move(text)) {}
    SqlValue(std::string_view text) : mKind(Kind::kText), mText(text) {}
    SqlValue(const char* text) : mKind(Kind::kText), mText(text) {}
    SqlValue(double value) : mKind(Kind::kReal), mReal(value) {}
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    SqlValue(Integer value) : mKind(Kind::kInteger), mInteger(static_cast<std::int64_t>(value))
    {
    }

    Kind GetKind() const { return mKind; }
    std::int64_t Integer() const { return mInteger; }
    double Real() const { return mReal; }
    const std::string& Text() const { return mText; }

    bool operator==(const SqlValue& other) const
    {
        return mKind == other.mKind && mInteger == other.mInteger && mReal == other.mReal && mText == other.mText;
    }
    bool operator!=(const SqlValue& other) const { return !(*this == other); }

private:
    Kind mKind = Kind::kNull;
    std::int64_t mInteger = 0;
    double mReal = 0.0;
    std::string mText;
};

} // namespace Corvane::JuceCorvaneLib
