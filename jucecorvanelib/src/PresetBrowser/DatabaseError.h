#pragma once

#include <stdexcept>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The only error the preset database layer throws: opening or creating the
    database file failed. Carries the SQLite result code. */
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(int code, const std::string& message) : std::runtime_error(message), mCode(code) {}

    int Code() const noexcept { return mCode; }

private:
    int mCode;
};

} // namespace Corvane::JuceCorvaneLib
