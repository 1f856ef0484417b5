/*
 * Reads and writes the tab-separated text that pins parameter names to host ids, and answers
 * lookups in both directions. Parsing goes line by line into a name-to-id map and an id-indexed
 * vector whose pointers refer to the map's own keys, so the two must be filled together. The first
 * bad line throws, so a caller gets either a complete table or none.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ParameterIdTable.h"

#include "basictools/exception/CException.h"
#include "basictools/path/FileTools.h"
#include "wrapperlib/src/Params/ParamIds.h"

#include <charconv>

namespace Corvane::WrapperLib
{

namespace
{
// Far above the product's few thousand lines; an instrument's ids stay below the slot stride.
constexpr std::uint64_t kMaxTableBytes = 8u << 20;
} // namespace

ParameterIdTable ParameterIdTable::Parse(std::string_view text)
{
    ParameterIdTable table;
    std::size_t lineNumber = 0;
    while (!text.empty())
    {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        const auto fail = [lineNumber](const std::string& what) {
            CORVANE_THROW("Parameter id table, line " + std::to_string(lineNumber) + ": " + what);
        };
        std::uint32_t id = 0;
        // Parsing into an unsigned 32-bit value rejects a sign, leading blanks and overflow; the
        // number must be followed directly by a tab.
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
        if (error != std::errc() || end == line.data() + line.size() || *end != '\t')
            fail("expected <id><tab><name>");
        // Checked before the vector is resized below, so one huge id cannot make it allocate
        // without bound.
        if (id >= kSlotParamIdStride)
            fail("id " + std::to_string(id) + " out of range");
        // The name is the whole rest of the line, so further tabs and trailing blanks belong to
        // it.
        const std::string name(end + 1, static_cast<std::size_t>(line.data() + line.size() - (end + 1)));
        if (name.empty())
            fail("empty name");
        const auto [entry, added] = table.mIds.emplace(name, id);
        if (!added)
            fail("duplicate name " + name);
        if (table.mNames.size() <= id)
            table.mNames.resize(id + 1, nullptr);
        if (table.mNames[id] != nullptr)
            fail("id " + std::to_string(id) + " given to " + *table.mNames[id] + " and " + name);
        table.mNames[id] = &entry->first; // node-based map: the key stays put
    }
    // Ids 0 and 7 alone give 8, with six null gaps between; an empty text gives 0.
    table.mEnd = static_cast<std::uint32_t>(table.mNames.size());
    return table;
}

ParameterIdTable ParameterIdTable::ReadFile(const std::string& path)
{
    std::string content;
    if (ReadWholeFile(path, kMaxTableBytes, content) != FileReadResult::kRead)
        CORVANE_THROW("Parameter id table " + path + " cannot be read.");
    return Parse(content);
}

std::optional<std::uint32_t> ParameterIdTable::Find(const std::string& name) const
{
    const auto found = mIds.find(name);
    if (found == mIds.end())
        return std::nullopt;
    return found->second;
}

const std::string* ParameterIdTable::NameOf(std::uint32_t id) const
{
    // Both a gap and an id past the end give nullptr.
    return id < mNames.size() ? mNames[id] : nullptr;
}

std::string ParameterIdTable::Format(const std::vector<std::pair<std::uint32_t, std::string>>& entries)
{
    std::string text;
    for (const auto& [id, name] : entries)
        text += std::to_string(id) + '\t' + name + '\n';
    return text;
}

} // namespace Corvane::WrapperLib
