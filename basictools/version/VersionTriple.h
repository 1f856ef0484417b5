#pragma once

#include <cstdint>
#include <string_view>

namespace Corvane
{

/** A dotted version "major.minor.bugfix": the one parse of a version text in
    the system, and through operator< its comparison. Missing numbers are 0 and
    a part that is no number reads as 0. More than three numbers log a notice
    (category "common") and only the first three count; an empty text logs the
    notice "Empty version" and gives 0.0.0. */
class VersionTriple
{
public:
    VersionTriple() = default;
    VersionTriple(std::int32_t major, std::int32_t minor, std::int32_t bugfix);
    explicit VersionTriple(std::string_view dotted);

    std::int32_t Major() const { return mMajor; }
    std::int32_t Minor() const { return mMinor; }
    std::int32_t Bugfix() const { return mBugfix; }

    bool operator<(const VersionTriple& other) const;
    bool operator==(const VersionTriple& other) const;
    bool operator!=(const VersionTriple& other) const { return !(*this == other); }

private:
    std::int32_t mMajor = 0;
    std::int32_t mMinor = 0;
    std::int32_t mBugfix = 0;
};

/** The parse of one version text under the name older callers use. */
inline VersionTriple CompareVersions(std::string_view dotted)
{
    return VersionTriple(dotted);
}

} // namespace Corvane
