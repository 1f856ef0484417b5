/*
 * Walks the children of a GUI node, resolves its control elements and hands the remaining elements
 * to a consumer. ExpandChildNodes picks a walker for each control element; the walkers for loops,
 * templates and bindings set constants in the shared context, call ExpandChildNodes on the body
 * and take the constants out again. One XML node can therefore reach the consumer several times
 * with different constants, and the consumer has to resolve its values during the call. The name
 * filter and the flags travel down the recursion unchanged. Malformed constructs end the walk with
 * an exception.
 */
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/Utils/AliasMap.h"
#include "jucecorvanelib/src/Utils/ForVariable.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/timing/CTiming.h"

#include <algorithm>
#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::string_view kTemplatePrefix = "template:";
constexpr const char* kLegacyArraysRefused =
    "<array> and <replace> nodes are not supported in this context. Use <for> instead.";

// The view points into the XML document or at the fallback, so it must not outlive either. A
// missing attribute gives the fallback, an empty one gives an empty text; use Has to tell whether
// the attribute is there.
std::string_view ValueOr(const XmlNode& node, std::string_view name, std::string_view fallback = {})
{
    const XmlAttribute* attribute = XMLUtils::FindAttribute(name, &node, nullptr);
    return attribute != nullptr ? XMLUtils::ValueOf(*attribute) : fallback;
}

bool Has(const XmlNode& node, std::string_view name)
{
    return XMLUtils::FindAttribute(name, &node, nullptr) != nullptr;
}

/** Expands the known string constants of a text, then evaluates it over the
    number constants. */
double EvaluateText(std::string_view text, const SShared& context)
{
    // The string constants have to be replaced first, because the evaluator is given only the
    // number constants.
    return ArithmeticExpression::Evaluate(context.ExpandKnownConstants(text), context.GetDoubleConstants());
}

/** The timer of a titled <for> or <array> in a walk that times loops. */
void StartLoopTimer(std::optional<CTiming>& timer, const XmlNode& element, const XmlNode& parent, int flags)
{
    // Needs both the flag and a title; otherwise the optional stays empty and nothing is timed.
    // The caller owns the timer, so it covers everything up to the end of the caller's walk.
    if ((flags & ExpandFlags::TimeLoops) != 0 && Has(element, "title"))
        timer.emplace("Build Array " + std::string(ValueOr(element, "title")) + " - parent : " +
                          std::string(ValueOr(parent, "title")),
                      "timing", CLog::kInfo);
}

// Runs the body once for each step of the loop variables. The body goes through ExpandChildNodes
// again, so loops can be nested and may contain any other control element.
void WalkFor(XmlNode& element, XmlNode& parent, SShared& context, std::string_view filter,
             const NodeConsumer& consumer, int flags)
{
    std::optional<CTiming> timer;
    StartLoopTimer(timer, element, parent, flags);
    const bool numeric = (flags & ExpandFlags::NumericLoopConstants) != 0;
    std::vector<ForVariable> variables = ReadForNode(element, context);
    // All variables of the loop advance together. If the first step already fails, the body is not
    // expanded at all.
    while (StepTogether(variables, context, numeric))
        ExpandChildNodes(element, context, filter, consumer, flags);
    // Ends each variable in the context once the loop is over, so that siblings after the loop are
    // not expanded under its last values.
    for (ForVariable& variable : variables)
        variable.End(context);
}

/** Restores the template state of the context when an instance is left. */
class TemplateScope
{
public:
    // Remembers the previous flag instead of assuming false: an instance inside another template
    // must leave the flag set for the rest of the outer body.
    TemplateScope(SShared& context, const std::string& id) : mContext(context), mWasExpanding(context.isExpandingTemplate)
    {
        mContext.GetTemplateStack().push_back(id);
        mContext.isExpandingTemplate = true;
    }
    // Also runs when the body throws, so the stack and the flag are right again for whoever
    // catches the exception.
    ~TemplateScope()
    {
        mContext.isExpandingTemplate = mWasExpanding;
        mContext.GetTemplateStack().pop_back();
    }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

private:
    SShared& mContext;
    bool mWasExpanding;
};

// Expands a template's body in place of the instance element, with the instance's attributes as
// arguments. The consumer sees the elements of the body, not the instance element.
void WalkTemplate(XmlNode& element, SShared& context, std::string_view filter, const NodeConsumer& consumer,
                  int flags)
{
    // "template:knob" gives the id "knob". The id is never empty, because ExpandChildNodes sends
    // only names longer than the prefix here.
    const std::string id(XMLUtils::NameOf(element).substr(kTemplatePrefix.size()));
    const auto found = context.templates.find(id);
    if (found == context.templates.end())
        CORVANE_THROW("template: invalid id: '" + id + "' not found in the component template map");
    const std::vector<std::string>& expanding = context.GetTemplateStack();
    // The stack holds every template being expanded, so indirect recursion is found too: with a
    // and b open, an instance of a inside b throws instead of recursing without end.
    if (std::find(expanding.begin(), expanding.end(), id) != expanding.end())
        CORVANE_THROW("template: recursive instantiation of '" + id + "'");
    // A copy: files built inside the body may add templates to the map.
    const ComponentTemplateDefinition definition = found->second;

    // The arguments are gathered and applied before the scope opens, while the context still has
    // the template state of the place where the instance stands.
    TemplateArguments arguments;
    if (const XmlNode* style = context.GetStyledNode(&element))
        CollectInstanceAttributes(arguments, *style);
    CollectInstanceAttributes(arguments, element);
    // What this returns has to go back to RemoveTemplateParameters after the body, so the two
    // calls form a pair around it.
    const std::vector<HiddenConstant> hidden = ApplyTemplateParameters(arguments, context, definition.parameters);
    {
        // The inner block closes the scope before the parameters are removed.
        TemplateScope scope(context, id);
        ExpandChildNodes(*definition.node, context, filter, consumer, flags);
    }
    RemoveTemplateParameters(context, definition.parameters, hidden);
}

void WalkIf(XmlNode& element, SShared& context, std::string_view filter, const NodeConsumer& consumer, int flags)
{
    const XmlAttribute* constant = XMLUtils::FindAttribute("constant", &element, nullptr);
    if (constant == nullptr)
        CORVANE_THROW(XMLUtils::RequiredAttributeMessage("constant", "if"));
    // Truncation comes before the test: 1.7 becomes 1 and holds, 0.9 becomes 0 and does not.
    const int value = XMLUtils::TruncateToInt(EvaluateText(XMLUtils::ValueOf(*constant), context));
    // With positive_or_negative present, whatever its value, 3 holds; without it only 1 does. A
    // value that does not hold skips the body without an error.
    const bool holds = Has(element, "positive_or_negative") ? value > 0 : value == 1;
    if (holds)
        ExpandChildNodes(element, context, filter, consumer, flags);
}

void WalkWith(XmlNode& element, SShared& context, std::string_view filter, const NodeConsumer& consumer, int flags)
{
    // All bindings are read before the first one is added, so a later binding of the same element
    // can't refer to an earlier one.
    const WithBindings bindings = ReadWithNode(element, context);
    for (const auto& [name, value] : bindings.strings)
        context.AddStringConstant(name, value, false);
    for (const auto& [name, value] : bindings.doubles)
    {
        // A number is also added as a string constant so that it can be used inside texts. The
        // string is truncated: 2.7 stays 2.7 as a number but reads "2" in a text.
        context.AddDoubleConstant(name, value, false);
        context.AddStringConstant(name, std::to_string(XMLUtils::TruncateToInt(value)), false);
    }
    for (const auto& [name, value] : bindings.colours)
        context.AddColourConstant(name, value, false);

    ExpandChildNodes(element, context, filter, consumer, flags);

    for (const auto& binding : bindings.strings)
        context.GetStringConstants().erase(binding.first);
    // Numbers were added to two maps and must leave both.
    for (const auto& binding : bindings.doubles)
    {
        context.GetDoubleConstants().erase(binding.first);
        context.GetStringConstants().erase(binding.first);
    }
    for (const auto& binding : bindings.colours)
        context.GetColourConstants().erase(binding.first);
}

void WalkArray(XmlNode& element, XmlNode& parent, SShared& context, std::string_view filter,
               const NodeConsumer& consumer, int flags)
{
    if ((flags & ExpandFlags::RefuseLegacyArrays) != 0)
        CORVANE_THROW(kLegacyArraysRefused);
    std::optional<CTiming> timer;
    StartLoopTimer(timer, element, parent, flags);
    // Of the flags only the choice of numeric loop constants is passed on, as a bool.
    ExpandArrayNode(element, context, filter, consumer, (flags & ExpandFlags::NumericLoopConstants) != 0);
}

// Writes a message element to the log; it is never handed to the consumer.
void LogMessage(const XmlNode& element, const SShared& context)
{
    // Leaves before any expansion, so with the log level off the text is neither expanded nor
    // evaluated.
    if (!CLog::GetInstance().IsEnabled("gui", CLog::kNotice))
        return;
    const std::string text = context.ExpandStringConstants(ValueOr(element, "text"));
    std::string line = "[XML][DEBUG] Message node " + std::string(ValueOr(element, "title")) + ": " + text;
    // The presence of eval is enough. A text of "3*2" is logged as it is, followed by "Evaluated
    // to: 6".
    if (Has(element, "eval"))
        line += ". Evaluated to: " + std::to_string(XMLUtils::TruncateToInt(
                                         ArithmeticExpression::Evaluate(text, context.GetDoubleConstants())));
    CLOG("gui", CLog::kNotice, line);
}
} // namespace

// Reads the numbered bindings of a <with> element without changing the context; WalkWith adds and
// removes them. Each source needs exactly one of string, double or color with the same suffix.
WithBindings ReadWithNode(const XmlNode& withElement, const SShared& context)
{
    WithBindings bindings;
    for (int i = 1;; ++i)
    {
        // The first binding has no number: the names run src, src2, src3. The first missing one
        // ends the loop, so after a gap, as in src and src3, the later binding is not read.
        const std::string suffix = i == 1 ? std::string() : std::to_string(i);
        const std::string source = "src" + suffix;
        const XmlAttribute* name = XMLUtils::FindAttribute(source, &withElement, nullptr);
        if (name == nullptr)
            break;
        const std::string stringName = "string" + suffix;
        const std::string doubleName = "double" + suffix;
        const std::string colorName = "color" + suffix;
        const XmlAttribute* text = XMLUtils::FindAttribute(stringName, &withElement, nullptr);
        const XmlAttribute* number = XMLUtils::FindAttribute(doubleName, &withElement, nullptr);
        const XmlAttribute* colour = XMLUtils::FindAttribute(colorName, &withElement, nullptr);
        const auto bothMessage = [&source](const std::string& first, const std::string& second) {
            return "<with>: " + source + " can't have both " + first + " and " + second + ".";
        };
        if (text != nullptr && number != nullptr)
            CORVANE_THROW(bothMessage(stringName, doubleName));
        if (text != nullptr && colour != nullptr)
            CORVANE_THROW(bothMessage(stringName, colorName));
        if (number != nullptr && colour != nullptr)
            CORVANE_THROW(bothMessage(doubleName, colorName));

        // The constant's name is taken literally; only the values are expanded or evaluated.
        std::string constantName(XMLUtils::ValueOf(*name));
        if (text != nullptr)
            bindings.strings.emplace_back(std::move(constantName), context.ExpandConstants(XMLUtils::ValueOf(*text)));
        else if (number != nullptr)
            bindings.doubles.emplace_back(std::move(constantName), EvaluateText(XMLUtils::ValueOf(*number), context));
        else if (colour != nullptr)
            bindings.colours.emplace_back(std::move(constantName),
                                          ZColour::GetColourFromAttribute(colour, context));
        else
            CORVANE_THROW("<with>: " + source + " needs " + stringName + " or " + doubleName + " or " + colorName +
                          ".");
    }
    return bindings;
}

// Visits the child elements in document order and chooses by name what happens to each. A consumer
// may start another walk from inside its call, as happens when it builds nested elements.
void ExpandChildNodes(XmlNode& parent, SShared& context, std::string_view nameFilter, const NodeConsumer& consumer,
                      int flags)
{
    // A single replace or group child switches the whole parent to the older array form. All its
    // children then go to ExpandArrayNode, and the loop below is not reached.
    if (parent.first_node("replace") != nullptr || parent.first_node("group") != nullptr)
    {
        if ((flags & ExpandFlags::RefuseLegacyArrays) != 0)
            CORVANE_THROW(kLegacyArraysRefused);
        // The older form would not run a for through WalkFor, so the mixture is refused.
        if (parent.first_node("for") != nullptr)
            CORVANE_THROW("Can't mix <for> and <replace> inside the same node");
        ExpandArrayNode(parent, context, nameFilter, consumer, (flags & ExpandFlags::NumericLoopConstants) != 0);
        return;
    }

    for (XmlNode* child = XMLUtils::FirstChildElement(parent); child != nullptr;
         child = XMLUtils::NextSiblingElement(*child))
    {
        // The filter is tested last and only for ordinary elements. Control elements are always
        // followed: with the filter "item", an item inside a for or an if is still found. A bare
        // "template:" without an id counts as an ordinary name, and attribute children are skipped
        // whatever the filter says.
        const std::string_view name = XMLUtils::NameOf(*child);
        if (name == "for")
            WalkFor(*child, parent, context, nameFilter, consumer, flags);
        else if (name.size() > kTemplatePrefix.size() && name.substr(0, kTemplatePrefix.size()) == kTemplatePrefix)
            WalkTemplate(*child, context, nameFilter, consumer, flags);
        else if (name == "attribute")
            continue;
        else if (name == "if")
            WalkIf(*child, context, nameFilter, consumer, flags);
        else if (name == "with")
            WalkWith(*child, context, nameFilter, consumer, flags);
        else if (name == "array")
            WalkArray(*child, parent, context, nameFilter, consumer, flags);
        else if (name == "message")
            LogMessage(*child, context);
        else if (nameFilter.empty() || nameFilter == name)
            consumer(child);
    }
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
