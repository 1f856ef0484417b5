/*
 * Turns the text rows of key queries into in-memory maps and answers name lookups from them. The
 * row readers receive their target map through the untyped data pointer, so each has to be paired
 * with the map type it casts to. ParseKeyColumn checks the numbers and throws on bad text, while
 * the lookups report a missing name as 0.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetKeyCaches.h"

#include <limits>
#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** A decimal number within the signed 32-bit range; throws otherwise. */
std::int32_t ParseKeyColumn(const char* text)
{
    if (text == nullptr || *text == '\0')
        throw std::invalid_argument("key column without a number");
    const char* c = text;
    const bool negative = *c == '-';
    if (negative || *c == '+')
        ++c;
    if (*c == '\0')
        throw std::invalid_argument(std::string("key column is not a number: ") + text);
    // Gathered in 64 bits and checked after each digit, so a long text throws before the sum can
    // overflow. The bound is one above the 32-bit maximum because the sign is applied later:
    // "-2147483648" passes, "2147483648" gets through the loop and is refused after it.
    std::int64_t value = 0;
    for (; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            throw std::invalid_argument(std::string("key column is not a number: ") + text);
        value = value * 10 + (*c - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw std::out_of_range(std::string("key column out of range: ") + text);
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        throw std::out_of_range(std::string("key column out of range: ") + text);
    return static_cast<std::int32_t>(value);
}

std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

std::int32_t PresetKeyCaches::Find(const NameKeyCache& cache, const std::string& name)
{
    const auto found = cache.find(name);
    return found == cache.end() ? 0 : found->second;
}

std::int32_t PresetKeyCaches::Pack(const std::string& name, bool factory) const
{
    // The factory flag is part of the key: a factory and a user pack of one name are two entries.
    const auto found = packs.find({name, factory});
    return found == packs.end() ? 0 : found->second;
}

std::int32_t PresetKeyCaches::Subtype(const std::string& name, std::int32_t typeKey) const
{
    const auto found = subtypes.find({name, typeKey});
    return found == subtypes.end() ? 0 : found->second;
}

int ReadPackKeyRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 3)
        return 0;
    // A null flag column counts as not factory. The assignment below parses the key before it
    // creates the map slot, so a throw leaves no entry of 0 behind.
    const bool factory = columnTexts[1] != nullptr && std::string(columnTexts[1]) == "1";
    (*static_cast<PackKeyCache*>(data))[{TextOf(columnTexts[0]), factory}] = ParseKeyColumn(columnTexts[2]);
    return 0;
}

int ReadSubtypeKeyRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 3)
        return 0;
    (*static_cast<SubtypeKeyCache*>(data))[{TextOf(columnTexts[0]), ParseKeyColumn(columnTexts[1])}] =
        ParseKeyColumn(columnTexts[2]);
    return 0;
}

int ReadNameKeyRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 2)
        return 0;
    (*static_cast<NameKeyCache*>(data))[TextOf(columnTexts[0])] = ParseKeyColumn(columnTexts[1]);
    return 0;
}

int ReadCharacteristicKeyRow(void* data, int columnCount, char** columnTexts, char**)
{
    if (columnCount != 3)
        return 0;
    (*static_cast<CharacteristicKeyCache*>(data))[{TextOf(columnTexts[0]), TextOf(columnTexts[1])}] =
        ParseKeyColumn(columnTexts[2]);
    return 0;
}

} // namespace Corvane::JuceCorvaneLib
