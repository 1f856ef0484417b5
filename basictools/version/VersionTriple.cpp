/*
 * Turns dotted text into three numbers and compares them from major to bugfix. Malformed text is
 * not rejected: unreadable parts become zeros, and empty or overlong text adds a log notice.
 */
#include "basictools/version/VersionTriple.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"

#include <charconv>
#include <tuple>

namespace Corvane
{

namespace
{
std::int32_t ReadNumber(std::string_view part)
{
    std::int32_t value = 0;
    // Reading stops at the first character that is no digit: "12b" gives 12, while "b12" or a
    // number too large for 32 bits gives 0.
    const auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    return result.ec == std::errc() ? value : 0;
}
} // namespace

VersionTriple::VersionTriple(std::int32_t major, std::int32_t minor, std::int32_t bugfix)
    : mMajor(major), mMinor(minor), mBugfix(bugfix)
{
}

VersionTriple::VersionTriple(std::string_view dotted)
{
    if (dotted.empty())
    {
        CLOG("common", CLog::kNotice, "Empty version");
        return;
    }
    const auto parts = stlutils::Split(dotted, ".", true);
    if (parts.size() > 3)
        CLOG("common", CLog::kNotice,
             "Version provided with more than 3 numbers. Be careful, comparison is only performed on the 3 first "
             "numbers");
    std::int32_t* const fields[] = {&mMajor, &mMinor, &mBugfix};
    // Fields without a part keep their initial 0, so "2.1" becomes 2.1.0.
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i)
        *fields[i] = ReadNumber(parts[i]);
}

bool VersionTriple::operator<(const VersionTriple& other) const
{
    // The first differing number decides, so 1.9.5 is below 1.10.0, unlike in a text comparison.
    return std::tie(mMajor, mMinor, mBugfix) < std::tie(other.mMajor, other.mMinor, other.mBugfix);
}

bool VersionTriple::operator==(const VersionTriple& other) const
{
    return std::tie(mMajor, mMinor, mBugfix) == std::tie(other.mMajor, other.mMinor, other.mBugfix);
}

} // namespace Corvane
