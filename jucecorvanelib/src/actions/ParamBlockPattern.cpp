/*
 * Turns a name pattern holding the block macro into a first parameter id and a stride, by
 * expanding it for two consecutive indices and subtracting the ids they resolve to. ReadOptions
 * and AttributePatterns prepare the input from the XML, and the constructor does the work through
 * ScopedIndex, ResolveName and NameOfId. The macro lives as an entry in the string constants of
 * the shared context, so one pattern must be finished and the entry gone before the next one is
 * read.
 */
#include "jucecorvanelib/src/actions/ParamBlockPattern.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

ParamBlockPattern::ScopedIndex::ScopedIndex(DeclarativeUI::SShared& context, const std::string& value)
    : mContext(context)
{
    Set(value);
}

ParamBlockPattern::ScopedIndex::~ScopedIndex()
{
    Remove();
}

void ParamBlockPattern::ScopedIndex::Set(const std::string& value)
{
    // Stored directly: the syntax-1 clash check of AddStringConstant would
    // refuse the names that merely contain the macro.
    mContext.GetStringConstants()[kMacro] = value;
    mDefined = true;
}

// The flag makes a second call do nothing. The pattern constructor relies on this: it removes the
// macro early, and the destructor then calls Remove again.
void ParamBlockPattern::ScopedIndex::Remove()
{
    if (mDefined)
        mContext.GetStringConstants().erase(kMacro);
    mDefined = false;
}

ParamBlockPattern::ParamBlockPattern(const std::string& pattern, const Options& options,
                                     DeclarativeUI::SShared& context)
    : mPattern(pattern)
{
    const std::string& title = options.title;
    const auto macro = pattern.find(kMacro);
    if (macro == std::string::npos)
        CORVANE_THROW(title + ": block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to "
                              "compute the block size.");
    if (pattern.find(kMacro, macro + 1) != std::string::npos)
        CORVANE_THROW(title + ": block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE.");
    // ScopedIndex overwrites the entry and later erases it, so a BLOCK_IDX defined elsewhere would
    // be lost without this refusal.
    if (context.GetStringConstants().count(kMacro) != 0)
        CORVANE_THROW(title + ": macro BLOCK_IDX is already defined. Can't use " + options.tag + " :(");

    // Start value 1 gives the indices 1 and 2. Alphabetical mode uses A and B and ignores the
    // start value.
    const std::string firstIndex = options.alphabetical ? "A" : std::to_string(options.startValue);
    const std::string secondIndex = options.alphabetical ? "B" : std::to_string(options.startValue + 1);
    std::string firstName;
    std::string secondName;
    std::string unexpanded;
    {
        ScopedIndex index(context, firstIndex);
        firstName = context.ExpandConstants(pattern);
        index.Set(secondIndex);
        secondName = context.ExpandConstants(pattern);
        // The macro must be undefined before the next expansion: the other constants are replaced,
        // but the macro reference stays in the text, where its position is searched below.
        index.Remove();
        unexpanded = context.ExpandKnownConstants(pattern);
    }

    const int first = ResolveName(firstName, title, context);
    const int second = ResolveName(secondName, title, context);
    // Equal ids are refused too, so the stride is at least 1.
    if (first >= second)
        CORVANE_THROW(title + ": bad parameter. '" + firstName + "' is greater than '" + secondName + "'");

    // The parameter just before the second block must still carry the first index at the macro's
    // position. For "OSC${BLOCK_IDX}_Wave" the position is 3: if id second - 1 is "OSC1_Sync", the
    // "1" matches and the pattern passes. Had the pattern named Sync, that id would be
    // "OSC2_Wave", and the "2" is refused. An empty name fails as well.
    if (options.checkFirst)
    {
        const std::string reference = context.IsBracedSyntax() ? "${BLOCK_IDX}" : kMacro;
        const auto position = unexpanded.find(reference);
        const std::string before = NameOfId(second - 1, context);
        if (position == std::string::npos || position >= before.size() ||
            before.compare(position, firstIndex.size(), firstIndex) != 0)
            CORVANE_THROW(title + ": block-start-param '" + pattern +
                          "' is not the first param of the block. There's at least one parameter before: '" +
                          NameOfId(first - 1, context) + "'");
    }
    // Ids 100 and 120 give first 100 and stride 20.
    mFirst = first;
    mStride = second - first;
}

ParamBlockPattern::Options ParamBlockPattern::ReadOptions(const XmlNode& node, const XmlNode* style,
                                                          const std::string& title, const std::string& tag,
                                                          bool alphabeticalAllowed, DeclarativeUI::SShared& context)
{
    const auto& constants = context.GetDoubleConstants();
    Options options;
    options.title = title;
    options.tag = tag;
    options.startValue = XMLUtils::GetAttribute<int>("start-value", &node, style, 1, constants, INT_MAX);
    options.alphabetical =
        alphabeticalAllowed && XMLUtils::GetBoolAttributeOr("use-alphabetical-index", &node, style, false, constants);
    if (options.startValue < 0)
        CORVANE_THROW(title + ": invalid start value.");
    // The second index is the start value plus one, so 8 is the last value that keeps both indices
    // at one digit (8 and 9).
    if (!options.alphabetical && options.startValue > 8)
        CORVANE_THROW(title + ": can't have a start value greater than 8 (the code needs to be changed).");
    return options;
}

// "a,b," yields "a" and "b", while "a,,b" yields an empty pattern in the middle. An empty value
// yields one empty pattern, which the constructor then refuses for lacking the macro.
std::vector<std::string> ParamBlockPattern::AttributePatterns(const XmlNode& node)
{
    std::vector<std::string> patterns;
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(node, "block-start-param"))
    {
        const std::string_view value = XMLUtils::ValueOf(*attribute);
        std::size_t start = 0;
        while (true)
        {
            const auto comma = value.find(',', start);
            if (comma == std::string_view::npos)
            {
                if (start < value.size() || start == 0)
                    patterns.emplace_back(value.substr(start));
                break;
            }
            patterns.emplace_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    }
    return patterns;
}

int ParamBlockPattern::ResolveName(const std::string& name, const std::string& title,
                                   DeclarativeUI::SShared& context)
{
    bool internal = false;
    const int id = DeclarativeUI::ParametersAttributes::ResolveParamIndex(title, context, name, internal);
    if (id == -1)
        CORVANE_THROW(title + ": parameter '" + name + "' not found");
    return id;
}

// Id -1 is accepted because the constructor asks for first - 1, which is -1 when the block starts
// at id 0.
std::string ParamBlockPattern::NameOfId(int paramId, DeclarativeUI::SShared& context)
{
    if (context.controllerGenerator == nullptr || paramId == -1)
        return {};
    const auto controller = context.controllerGenerator->CreateParameterController(paramId, nullptr, nullptr);
    return controller != nullptr ? controller->GetName() : std::string();
}

} // namespace Corvane::JuceCorvaneLib
