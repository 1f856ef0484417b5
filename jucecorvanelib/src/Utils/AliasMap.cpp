/*
 * Turns a legacy array element into a list of copies, then plays each copy back to a consumer.
 * ReplaceNodeGetListOfAliasMap gathers the element and its groups, and AddReplaceCopies turns a
 * range of numbers or letters into one alias map per value, or one per value and item through
 * AddItemCopies. ExpandArrayNode walks that list and writes a copy's aliases into the shared
 * BasicShared before handing over the children, so what the consumer reads there depends on the
 * copy being played.
 */
#include "jucecorvanelib/src/Utils/AliasMap.h"

#include "basictools/stl/CLocaleNumbers.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/ConstantExpansion.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cstdlib>
#include <optional>

namespace Corvane::JuceCorvaneLib
{

// Values are expanded against the live constants, so an alias later in name order sees the new
// values of those before it.
void AliasMap::ApplyToStringConstants(BasicShared& context) const
{
    for (const auto& [name, value] : aliases)
        context.SetStringConstant(name, value);
}

namespace
{
enum class AliasMode
{
    kNumber,
    kLowercase,
    kUppercase
};

struct SecondaryAlias
{
    // Added to the range value v to give this alias's value; negative when the alias starts below
    // the range.
    int offset = 0;
    AliasMode mode = AliasMode::kNumber;
};

bool IsSingleLetter(std::string_view text)
{
    // The cast matters because isalpha is undefined for a negative char.
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

AliasMode LetterMode(char letter)
{
    return std::islower(static_cast<unsigned char>(letter)) ? AliasMode::kLowercase : AliasMode::kUppercase;
}

// Counts from zero whatever the case, so 'c' and 'C' both give 2; the argument must be a letter.
int AlphabetPosition(char letter)
{
    return std::tolower(static_cast<unsigned char>(letter)) - 'a';
}

// The letter modes need a value from 0 to 25: 2 becomes "c" or "C".
std::string Write(int value, AliasMode mode)
{
    switch (mode)
    {
    case AliasMode::kLowercase:
        return std::string(1, static_cast<char>('a' + value));
    case AliasMode::kUppercase:
        return std::string(1, static_cast<char>('A' + value));
    case AliasMode::kNumber:
        break;
    }
    return std::to_string(value);
}

// Only the number constants are passed to the expression; a missing attribute counts as 0.
int EvaluateOrZero(const XmlNode& node, std::string_view name, const BasicShared& context)
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    if (attribute == nullptr)
        return 0;
    return XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*attribute),
                                                                  context.GetDoubleConstants()));
}

// Only the aliases collected so far are replaced here, and the context merely picks the syntax.
// Shared constants come in later, when SetStringConstant expands the stored value.
std::string ExpandWithAliases(std::string_view text, const std::map<std::string, std::string>& aliases,
                              const BasicShared& context)
{
    if (context.IsBracedSyntax())
        return stlutils::ExpandConstants(text, aliases);
    return stlutils::ReplaceConstantNames(text, aliases);
}

/** Adds one copy per item of the replace element for the value v; the items
    share the map, so later items see the aliases of earlier ones. */
void AddItemCopies(const XmlNode& replace, XmlNode* group, std::map<std::string, std::string>& aliases,
                   const BasicShared& context, std::vector<AliasMap>& copies)
{
    for (XmlNode* item = replace.first_node("item"); item != nullptr; item = item->next_sibling("item"))
    {
        const std::string src = XMLUtils::GetRequiredAttribute("src", item, nullptr, "");
        const std::string dest = XMLUtils::GetRequiredAttribute("dest", item, nullptr, "");
        // The right side is evaluated before the entry is created or overwritten, so an item that
        // reuses a name can still build on its former value.
        aliases[src] = ExpandWithAliases(dest, aliases, context);
        // Further pairs are numbered from 2 and end at the first gap: with src2 and src4 but no
        // src3, src4 is not read.
        for (int j = 2;; ++j)
        {
            const XmlAttribute* more = XMLUtils::FindAttribute("src" + std::to_string(j), item, nullptr);
            if (more == nullptr)
                break;
            const std::string moreDest = XMLUtils::GetRequiredAttribute("dest" + std::to_string(j), item, nullptr, "");
            aliases[std::string(XMLUtils::ValueOf(*more))] = ExpandWithAliases(moreDest, aliases, context);
        }
        CLOG("gui", CLog::kNotice, "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ", src,
             " Dest = ", dest);
        // The map is copied, not moved, because the next item goes on extending it.
        copies.push_back(AliasMap{aliases, group});
    }
}

void AddReplaceCopies(const XmlNode& replace, XmlNode* group, const BasicShared& context,
                      std::vector<AliasMap>& copies)
{
    const XmlAttribute* primary = XMLUtils::FindAttribute("src", &replace, nullptr);
    const XmlAttribute* fromAttribute = XMLUtils::FindAttribute("from", &replace, nullptr);
    const XmlAttribute* toAttribute = XMLUtils::FindAttribute("to", &replace, nullptr);

    AliasMode mode = AliasMode::kNumber;
    int f = 0;
    int t = 0;
    // Letters count only when both bounds are single letters in the raw text; otherwise both are
    // evaluated as expressions. The case comes from the first bound alone, so "a" to "D" writes a,
    // b, c, d.
    if (fromAttribute != nullptr && toAttribute != nullptr && IsSingleLetter(XMLUtils::ValueOf(*fromAttribute)) &&
        IsSingleLetter(XMLUtils::ValueOf(*toAttribute)))
    {
        mode = LetterMode(fromAttribute->value()[0]);
        f = AlphabetPosition(fromAttribute->value()[0]);
        t = AlphabetPosition(toAttribute->value()[0]);
    }
    else
    {
        f = EvaluateOrZero(replace, "from", context);
        t = EvaluateOrZero(replace, "to", context);
    }

    std::map<std::string, SecondaryAlias> secondaries;
    for (int i = 2;; ++i)
    {
        const std::string suffix = std::to_string(i);
        const XmlAttribute* alias = XMLUtils::FindAttribute("src" + suffix, &replace, nullptr);
        if (alias == nullptr)
            break;
        SecondaryAlias secondary;
        int start = 0;
        const XmlAttribute* from = XMLUtils::FindAttribute("from" + suffix, &replace, nullptr);
        if (from != nullptr && IsSingleLetter(XMLUtils::ValueOf(*from)))
        {
            secondary.mode = LetterMode(from->value()[0]);
            start = AlphabetPosition(from->value()[0]);
            // Checks the last letter before any copy is made: over a range of 1 to 3, a start of
            // "X" (23) ends at 25 and passes, while "Y" (24) ends at 26 and throws.
            if ((t - f) + start > 25)
                CORVANE_THROW("Can't use letters in array node because it would go after Z.");
        }
        else if (from != nullptr)
            start = EvaluateOrZero(replace, "from" + suffix, context);
        // Ties the alias to the range value: for a range of 5 to 7 and a start of 2 the offset is
        // -3, so v = 5 writes 2 and v = 7 writes 4. Without its own start the alias counts from 0.
        secondary.offset = start - f;
        secondaries[std::string(XMLUtils::ValueOf(*alias))] = secondary;
    }

    const bool hasItems = replace.first_node("item") != nullptr;
    // Both bounds are included, so equal bounds, or none at all, still give one value.
    for (int v = std::min(f, t); v <= std::max(f, t); ++v)
    {
        // A fresh map per value keeps the aliases added by items from leaking into the next value.
        std::map<std::string, std::string> aliases;
        // v itself always rises; mirroring it makes the primary alias count down. From 5 to 3, v =
        // 3, 4, 5 writes 5, 4, 3.
        if (primary != nullptr)
            aliases[std::string(XMLUtils::ValueOf(*primary))] = Write(t < f ? f + t - v : v, mode);
        for (const auto& [name, secondary] : secondaries)
            aliases[name] = Write(secondary.offset + v, secondary.mode);
        // Items multiply the range: three values and two items give six copies.
        if (hasItems)
        {
            AddItemCopies(replace, group, aliases, context, copies);
            continue;
        }
        CLOG("gui", CLog::kNotice, "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ",
             primary != nullptr ? XMLUtils::ValueOf(*primary) : std::string_view(), " Dest = ", v);
        copies.push_back(AliasMap{std::move(aliases), group});
    }
}
} // namespace

std::vector<AliasMap> ReplaceNodeGetListOfAliasMap(XmlNode& element, BasicShared& context)
{
    // The element comes first, so its own copies precede those of its groups.
    std::vector<XmlNode*> groups{&element};
    for (XmlNode* child = XMLUtils::FirstChildElement(element); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        if (XMLUtils::NameOf(*child) == "group")
            groups.push_back(child);
        else if (groups.size() > 1)
            CORVANE_THROW("Group failed in " + std::string(XMLUtils::NameOf(element)) +
                          ": as soon as there is a group, we cant have different children - move it to a group "
                          "wihtout replace");
    }

    std::vector<AliasMap> copies;
    for (XmlNode* group : groups)
    {
        XmlNode* replace = group->first_node("replace");
        if (replace == nullptr)
        {
            // An empty alias map still makes a copy, so children without a replace are played
            // once.
            copies.push_back(AliasMap{{}, group});
            continue;
        }
        // Several replace children add up and do not combine: ranges of three and two values give
        // five copies, not six.
        for (; replace != nullptr; replace = replace->next_sibling("replace"))
            AddReplaceCopies(*replace, group, context, copies);
    }
    CLOG("gui", CLog::kNotice, "[XML] Array - Duplicate node ", copies.size(), " times.");
    return copies;
}

namespace
{
bool ReadsWholeAsNumber(const std::string& text, double& value)
{
    const std::optional<double> number = ReadNumberText(text, -DBL_MAX, DBL_MAX);
    if (number)
        value = *number;
    return number.has_value();
}
} // namespace

void ExpandArrayNode(XmlNode& element, BasicShared& context, std::string_view nameFilter,
                     const NodeConsumer& consumer, bool numericConstants)
{
    // The full list is built before the first copy is applied, so number constants set by the
    // copies can't alter the range bounds.
    for (const AliasMap& copy : ReplaceNodeGetListOfAliasMap(element, context))
    {
        copy.ApplyToStringConstants(context);
        if (numericConstants)
        {
            // The number is read from the alias value as stored, not from the expanded string
            // constant.
            for (const auto& [name, value] : copy.aliases)
            {
                double number = 0.0;
                if (ReadsWholeAsNumber(value, number))
                    context.SetDoubleConstant(name) = number;
            }
        }
        for (XmlNode* child = XMLUtils::FirstChildElement(*copy.node); child != nullptr;
             child = XMLUtils::NextSiblingElement(*child))
        {
            const std::string_view name = XMLUtils::NameOf(*child);
            // A replace child is skipped even when the filter asks for that name.
            if (name == "replace" || (!nameFilter.empty() && name != nameFilter))
                continue;
            consumer(child);
        }
    }
}

} // namespace Corvane::JuceCorvaneLib
