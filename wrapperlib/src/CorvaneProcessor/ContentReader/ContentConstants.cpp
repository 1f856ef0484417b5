/*
 * Fills the context's numeric and string constant tables from a constants element and decides if
 * conditions against them. ParseConstants walks the children in document order and calls itself
 * for included files, which add to the same tables, so a value can use only what was defined
 * before it. Conditions see whatever the tables hold at the time of the call, so the constants
 * they name must be read first.
 */
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/ConstantExpansion.h"
#include "basictools/xml/XmlAttributes.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentAttributeReaders.h"

namespace Corvane::WrapperLib
{

namespace
{
// Just the exact text "1" counts; "true" or an absent attribute does not.
bool IgnoreIfExists(const XmlNode& node)
{
    const XmlAttribute* attribute = FindAttribute(node, "ignore-if-exists");
    return attribute != nullptr && ValueOf(*attribute) == "1";
}

void ReadDoubleConstant(const XmlNode& node, const std::string& name, ContentParseContext& context)
{
    auto& constants = context.mNumericConstants;
    // Tested before the value is read, so a skipped duplicate's expression is never evaluated. The
    // first definition stays.
    if (constants.count(name) != 0 && IgnoreIfExists(node))
        return;
    const double value = EvaluateExpression(GetRequiredXmlAttribute(&node, "value"), context);
    // A name that does not scan whole as one identifier could never be used
    // in an expression.
    const auto scanned = ArithmeticExpression::ScanName(name);
    if (!scanned.closed || scanned.length != name.size())
        CORVANE_THROW("Invalid arithmetic constant name \"" + name +
                      "\": contains reserved characters ( ()*/\\%+-<>=!&|)");
    // emplace does not overwrite, so a duplicate without ignore-if-exists throws and the earlier
    // value is kept.
    if (!constants.emplace(name, value).second)
        CORVANE_THROW("Arithmetic constant \"" + name + "\" already exists !");
}

void ReadStringConstant(const XmlNode& node, const std::string& name, ContentParseContext& context)
{
    auto& constants = context.mStringConstants;
    if (constants.count(name) != 0 && IgnoreIfExists(node))
        return;
    // Expanded once, at definition, with the constants known so far; the table holds the finished
    // text.
    std::string value = stlutils::ReplaceConstants(GetRequiredXmlAttribute(&node, "value"), constants);
    // String constants are substituted as plain text, so no name may contain
    // another one.
    for (const auto& entry : constants)
    {
        // With both "gain" and "gain2" defined, the text "gain2" could be replaced in two ways.
        // Equal names contain each other, so a plain duplicate throws here as well.
        const std::string& existing = entry.first;
        if (existing.find(name) != std::string::npos || name.find(existing) != std::string::npos)
            CORVANE_THROW("Conflict in constant names (one is a substring of the other): " + name + " vs " + existing +
                          " ");
    }
    // This insertion cannot meet an existing key, since the loop above has thrown for an equal
    // name.
    constants.emplace(name, std::move(value));
}
} // namespace

// Returns false when an unsupported child ends the reading; constants read before it stay in the
// context. No constants element counts as success.
bool ParseConstants(const XmlNode& root, ContentParseContext& context)
{
    const XmlNode* constants = FindXmlChild(&root, "constants");
    if (constants == nullptr)
        return true;
    for (XmlNode* child = constants->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string_view kind = NameOf(*child);
        if (kind == "xmlfile")
        {
            const IncludedFile included = ReadIncludedFile(*child, context);
            // Has to be a named object that lives through the recursive call; a temporary would be
            // destroyed before it.
            CurrentFileScope scope(context, included.mPath);
            // An unsupported child stops only the included file's constants.
            ParseConstants(*included.mRoot, context);
            continue;
        }
        // Read after the include branch, so an xmlfile child needs no name.
        const std::string name = GetRequiredXmlAttribute(child, "name");
        if (name.empty() || name.front() == '-' || (name.front() >= '0' && name.front() <= '9'))
            CORVANE_THROW("Constants can't begin with a '-' or a number: " + name);
        if (kind == "double")
            ReadDoubleConstant(*child, name, context);
        else if (kind == "string")
            ReadStringConstant(*child, name, context);
        else
        {
            CLOG_LOCATED("gui", CLog::kError, "[XML] Constants Node not supported in param xml: ", kind,
                         " title = ", name);
            return false;
        }
    }
    return true;
}

// Throws unless the condition comes to 0 or 1.
bool IfConditionHolds(const XmlNode& ifNode, ContentParseContext& context)
{
    const XmlAttribute* attribute = FindAttribute(ifNode, "constant");
    if (attribute == nullptr)
        CORVANE_THROW("if: Attribute (constant) required not defined");
    // String constants are substituted first, then the result is evaluated with the numeric ones:
    // if MODE is the string "2", "MODE-1" becomes "2-1" and holds.
    const std::string expanded = stlutils::ReplaceConstants(ValueOf(*attribute), context.mStringConstants);
    // Truncation lets 1.9 count as 1 and -0.5 as 0. A value with no integer form, such as NaN,
    // equals neither and reaches the throw.
    const auto value = TruncateToInteger(EvaluateExpression(expanded, context));
    if (value == 1)
        return true;
    if (value == 0)
        return false;
    CORVANE_THROW("<if>: constant must evaluate to 0 or 1.");
}

// The callback gets the if node itself, not its children, and runs before this returns.
void ProcessIf(const XmlNode& ifNode, ContentParseContext& context, const std::function<void(const XmlNode&)>& onTrue)
{
    if (IfConditionHolds(ifNode, context))
        onTrue(ifNode);
}

} // namespace Corvane::WrapperLib
