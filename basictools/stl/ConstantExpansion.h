#pragma once

#include "basictools/stl/StlUtils.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Corvane::stlutils
{

namespace detail
{
/** Gives the value of a constant, or nullptr when the table lacks it. */
using ConstantLookup = std::function<const std::string*(const std::string& name)>;

template <typename Map>
ConstantLookup MakeLookup(const Map& constants)
{
    return [&constants](const std::string& name) -> const std::string* {
        const auto it = constants.find(name);
        return it == constants.end() ? nullptr : &it->second;
    };
}

std::string ExpandReferences(std::string_view text, const ConstantLookup& lookup, bool strict);
} // namespace detail

/** Replaces every "${NAME}" by the value of the string constant NAME.
    A reference inside a name is expanded first and becomes part of the name
    (with B = 1, "${A_${B}}" looks A_1 up). An inserted value is not scanned
    again, so a text that is exactly one reference gives that constant's value
    even when the value holds "${". A "$" not followed by "{", and a "}" outside
    a reference, are plain text.
    Throws CException "In string \"<text>\", constant not found: <NAME>" for an
    unknown name and "Brackets mismatch in string: <text>" for a "${" without
    its "}". */
template <typename Map>
std::string ExpandConstants(std::string_view text, const Map& constants)
{
    return detail::ExpandReferences(text, detail::MakeLookup(constants), true);
}

/** Results of ExpandConstants kept by text; the caller owns it and keeps it
    with the constant table it was filled from. */
using ExpansionCache = std::unordered_map<std::string, std::string>;

/** ExpandConstants that returns the earlier result for a text it has seen. */
template <typename Map>
const std::string& ExpandConstants(const std::string& text, const Map& constants, ExpansionCache& cache)
{
    const auto found = cache.find(text);
    if (found != cache.end())
        return found->second;
    return cache.emplace(text, ExpandConstants(text, constants)).first->second;
}

/** ExpandConstants that leaves a reference to an unknown name as written.
    Throws "Brackets mismatch in string: <text>" for a "${" without its "}". */
template <typename Map>
std::string ReplaceVariablesInString(std::string_view text, const Map& constants)
{
    return detail::ExpandReferences(text, detail::MakeLookup(constants), false);
}

/** Plain-name substitution: a text that is a constant's name gives its value.
    Otherwise every occurrence of every name, names in the map's (ascending)
    order, is replaced by its value, later names also seeing what earlier
    replacements produced; when anything was replaced and the result is a
    constant's name, that constant's value. Never throws. Also serves
    placeholders such as "__SIZE__". */
template <typename OrderedMap>
std::string ReplaceConstantNames(std::string_view text, const OrderedMap& constants)
{
    std::string result(text);
    const auto whole = constants.find(result);
    if (whole != constants.end())
        return whole->second;
    bool replaced = false;
    for (const auto& [name, value] : constants)
        replaced = ReplaceAllInPlace(result, name, value) || replaced;
    if (replaced)
    {
        const auto again = constants.find(result);
        if (again != constants.end())
            return again->second;
    }
    return result;
}

template <typename OrderedMap>
std::string ReplaceConstants(std::string_view text, const OrderedMap& constants)
{
    return ReplaceConstantNames(text, constants);
}

template <typename OrderedMap>
std::string ReplaceAliases(std::string_view text, const OrderedMap& constants)
{
    return ReplaceConstantNames(text, constants);
}

/** Every occurrence of the name of each double constant not listed in skip
    (names in the map's order) replaced by its value written as an output
    stream writes a double by default (six significant digits). */
template <typename DoubleMap, typename Names>
std::string ReplaceDoubleConstants(std::string_view text, const DoubleMap& constants, const Names& skip)
{
    std::string result(text);
    for (const auto& [name, value] : constants)
    {
        if (std::find(std::begin(skip), std::end(skip), name) != std::end(skip))
            continue;
        std::ostringstream written;
        written << value;
        ReplaceAllInPlace(result, name, written.str());
    }
    return result;
}

} // namespace Corvane::stlutils

namespace Corvane
{
using stlutils::ReplaceDoubleConstants;
using stlutils::ReplaceVariablesInString;
} // namespace Corvane
