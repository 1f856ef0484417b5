#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvane::WrapperLib
{

/** The committed host ids of an instrument's host-visible parameters, by
    name. Host projects store automation by id, so an id never changes and
    is never given to another name, whatever the content order becomes.

    The text form is one "<id><tab><name>" line per parameter; empty lines
    and lines starting with '#' are skipped. */
class ParameterIdTable
{
public:
    /** Reads the text; throws CException at the first malformed line, a
        duplicate name or a duplicate id. */
    static ParameterIdTable Parse(std::string_view text);
    /** Reads the file; throws CException when it cannot be read. */
    static ParameterIdTable ReadFile(const std::string& path);

    std::optional<std::uint32_t> Find(const std::string& name) const;
    bool Empty() const { return mNames.empty(); }
    /** One past the highest id: where unlisted parameters start. */
    std::uint32_t End() const { return mEnd; }
    /** The name listed for an id, or nullptr. */
    const std::string* NameOf(std::uint32_t id) const;

    /** The text form of (id, name) pairs, in the order given. */
    static std::string Format(const std::vector<std::pair<std::uint32_t, std::string>>& entries);

private:
    std::unordered_map<std::string, std::uint32_t> mIds;
    std::vector<const std::string*> mNames; // by id; gaps are nullptr
    std::uint32_t mEnd = 0;
};

} // namespace Corvane::WrapperLib
