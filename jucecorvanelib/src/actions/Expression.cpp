/*
 * Turns an XML element into a live formula whose variables are fed by parameters, fixed values,
 * signals and other expressions. Create sorts attributes and child nodes into those groups; the
 * constructor registers the signal and slots, stores start values and connects sources that
 * already exist. onAllGUILoaded then reads the parameter values, links referenced expressions and
 * connects the remaining sources. From there a changed input lands in mVariables, Evaluate
 * computes the formula from that store, and Publish emits the value and pushes it into
 * mDependents, which may evaluate in turn. Linked expressions hold raw pointers to each other, so
 * the destructor unlinks both sides.
 */
#include "jucecorvanelib/src/actions/Expression.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/ConstantExpansion.h"
#include "basictools/xml/XmlAttributes.h"

#include <algorithm>
#include <functional>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SignalConnector;
using DeclarativeUI::SShared;

namespace
{
// The constructor registers one of the three typed signals under this name, and Create connects
// "dest" by the same name, so the two must agree.
constexpr const char* kResult = "Result";

// Ties a marker in an attribute value to the ParameterVariable kind it selects. The text includes
// the opening parenthesis, so its length is also the distance to the parameter name.
struct Marker
{
    const char* text;
    int kind;
};

// Feeds the IViewControlled base, which is initialised before mParameterVariables; the map has not
// been moved from yet when this runs. The order of an unordered_map is unspecified, so positions
// are looked up later with GetParamIdxFromId instead of being assumed.
std::vector<int> ParameterIds(const Expression::ParameterVariables& variables)
{
    std::vector<int> ids;
    ids.reserve(variables.size());
    for (const auto& [name, variable] : variables)
        ids.push_back(variable.paramId);
    return ids;
}
} // namespace

// The match is exact and case-sensitive; an empty text throws like any other unknown one.
ExpressionType Expression::ParseType(const std::string& text)
{
    if (text == "bool")
        return ExpressionType::kBool;
    if (text == "int")
        return ExpressionType::kInt;
    if (text == "double")
        return ExpressionType::kDouble;
    if (text == "string")
        return ExpressionType::kString;
    CORVANE_THROW("[Expression] Invalid type " + text);
}

std::unique_ptr<Expression> Expression::Create(XmlNode& node, const std::string& name, SShared& context)
{
    // Constants are expanded here once, at build time. A textual formula goes through a second
    // expansion at each evaluation, against the current variables.
    const std::string formula =
        context.ExpandKnownConstants(XMLUtils::GetRequiredAttribute("evaluate", &node, nullptr, {}));
    const ExpressionType type = ParseType(context.GetRequiredAttribute("type", &node, nullptr, {}));
    const bool text = type == ExpressionType::kString;

    ParameterVariables parameterVariables;
    Arguments arguments;
    References references;
    // Every attribute outside the reserved names becomes a variable called after the attribute.
    // The tests run in order: parameter marker, then "exprVal(", and what matches neither is a
    // fixed value.
    for (const XmlAttribute* attribute : XMLUtils::AttributeRange(node, {}))
    {
        const std::string attributeName(XMLUtils::NameOf(*attribute));
        if (attributeName == "evaluate" || attributeName == "type" || attributeName == "evaluate-on-change" ||
            attributeName == "title" || attributeName == "dest" || attributeName == "slot")
            continue;
        const std::string raw(XMLUtils::ValueOf(*attribute));
        const std::string value = context.ExpandKnownConstants(raw);
        const std::size_t close = value.find(')');
        // Cuts out the name between a marker and the first ")". For "normVal(cutoff)" the marker
        // ends at 8 and the parenthesis is at 14, which gives the 6 characters "cutoff". Callers
        // check that close was found first, since npos would pass the comparison.
        auto between = [&](std::size_t markerEnd) {
            return close > markerEnd ? value.substr(markerEnd, close - markerEnd) : std::string();
        };
        // A continue inside the marker loop moves on to the next marker only, so this flag carries
        // the "already handled" result out to the attribute loop.
        bool done = false;
        const Marker markers[] = {{"normVal(", 0}, {"mappedVal(", 1}, {"dataVal(", 2}};
        for (const Marker& marker : markers)
        {
            // Data text has no numeric form here, so a numeric expression does not recognise
            // "dataVal(" as a marker.
            if (marker.kind == 2 && !text)
                continue;
            const std::size_t at = value.find(marker.text);
            if (at == std::string::npos || close == std::string::npos)
                continue;
            const std::string parameter = between(at + std::char_traits<char>::length(marker.text));
            bool internal = false;
            // Without a resolver the id stays -1, so any parameter marker then fails the build.
            const int id = context.paramIdResolver ? context.paramIdResolver(name, parameter, internal) : -1;
            if (id == -1)
                CORVANE_THROW("[Expression] Unknown parameter in attribute" + value);
            parameterVariables[attributeName] = ParameterVariable{id, marker.kind};
            done = true;
            break;
        }
        if (done)
            continue;
        const std::size_t reference = value.find("exprVal(");
        if (reference != std::string::npos && close != std::string::npos)
        {
            // Just the names are recorded, because the referenced expression may not have been
            // built yet; onAllGUILoaded resolves them. The 8 is the length of "exprVal(".
            references.emplace_back(between(reference + 8), attributeName);
            continue;
        }
        if (arguments.count(attributeName) != 0)
            CORVANE_THROW("attribute " + attributeName + " is defined several times");
        Argument argument;
        if (text)
        {
            argument.text = value;
            argument.type = ExpressionType::kString;
        }
        else
        {
            // The kInt tag does not round the value: the constructor stores every non-string
            // argument through SetDouble, so 0.5 stays 0.5. For an argument with a source the type
            // also picks the slot, but attribute arguments have none.
            argument.value = ArithmeticExpression::Evaluate(raw, context.GetDoubleConstants());
            argument.type = ExpressionType::kInt;
        }
        arguments.emplace(attributeName, std::move(argument));
    }

    // Child nodes declare arguments that a signal can feed. The node name is the variable name,
    // and a clash with a fixed-value attribute or an earlier child throws.
    DeclarativeUI::ForEachChildNode(
        node, context,
        [&](XmlNode* child) {
            const std::string argumentName(XMLUtils::NameOf(*child));
            if (arguments.count(argumentName) != 0)
                CORVANE_THROW("Argument " + argumentName +
                              " is already defined. Remove it from the standard value attributes");
            Argument argument;
            const XmlAttribute* typeAttribute = XMLUtils::FindAttribute("type", child, nullptr);
            // Without a "type" the argument follows the expression: text in a textual one, int
            // otherwise. The type must suit the signal, because it decides which typed slot is
            // connected.
            argument.type = typeAttribute != nullptr
                                ? ParseType(context.ExpandConstants(XMLUtils::ValueOf(*typeAttribute)))
                                : (text ? ExpressionType::kString : ExpressionType::kInt);
            // Without "default" the argument starts at 0 or an empty text until its source first
            // sends something.
            if (const XmlAttribute* start = XMLUtils::FindAttribute("default", child, nullptr))
            {
                if (argument.type == ExpressionType::kString)
                    argument.text = context.ExpandConstants(XMLUtils::ValueOf(*start));
                else
                    argument.value = ArithmeticExpression::Evaluate(XMLUtils::ValueOf(*start),
                                                                    context.GetDoubleConstants());
            }
            argument.source = context.ExpandConstants(XMLUtils::GetAttributeOr("src", child, nullptr, {}));
            argument.signal = context.ExpandConstants(XMLUtils::GetAttributeOr("signal", child, nullptr, {}));
            arguments.emplace(argumentName, std::move(argument));
        },
        0);

    // The constructor already connects the sources found in the context, so an element placed
    // after its sources is wired at this point.
    auto expression =
        std::make_unique<Expression>(name, context.controllerGenerator, formula, type, std::move(parameterVariables),
                                     std::move(arguments), std::move(references), &context);
    if (const XmlAttribute* onChange = XMLUtils::FindAttribute("evaluate-on-change", &node, nullptr))
        expression->SetEvaluateOnChange(ParseXmlBool(XMLUtils::ValueOf(*onChange), "evaluate-on-change", "expression"));
    std::string slot;
    std::string dest;
    // A null destination means there is nothing to connect, and the expression is then reached
    // through its signal or by references alone.
    if (DeclarativeUI::Slots* destination = context.ReadConnectorDestination(&node, slot, dest))
    {
        SignalConnector connector(expression.get(), destination);
        if (!connector.Connect(kResult, slot))
            CORVANE_THROW("Cannot connect expression (" + name + ") to slot " + slot + " for component (" + dest +
                          ")");
    }
    return expression;
}

Expression::Expression(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::string formula, ExpressionType type, ParameterVariables parameterVariables,
                       Arguments arguments, References expressionReferences, SShared* context)
    : DeclarativeUI::ISmartComponentListener(name),
      DeclarativeUI::IViewControlled(generator, ParameterIds(parameterVariables), nullptr),
      mFormula(std::move(formula)), mType(type), mParameterVariables(std::move(parameterVariables)),
      mArguments(std::move(arguments)), mVariables(type == ExpressionType::kString),
      mExpressionReferences(std::move(expressionReferences)), mContext(context)
{
    // "bool" and "int" share the int signal, so a receiver cannot tell them apart by signature.
    switch (mType)
    {
    case ExpressionType::kDouble:
        RegisterSignal(kResult, &mResultDoubleSignal);
        break;
    case ExpressionType::kString:
        RegisterSignal(kResult, &mResultTextSignal);
        break;
    default:
        RegisterSignal(kResult, &mResultIntSignal);
        break;
    }
    // Checks that each marker suits its parameter, then replaces the id by the index in the
    // binding list. The controller lookup needs the id, so it must come before the replacement;
    // after this loop paramId is an index everywhere.
    for (auto& [variableName, variable] : mParameterVariables)
    {
        const IParameterController& controller = GetParameterController(variable.paramId);
        if (variable.kind == 2 && !controller.IsData())
            CORVANE_THROW("[Expression] Parameter " + controller.GetName() +
                          " has been defined as a data but is not actually a data.");
        if (variable.kind != 2 && controller.IsData())
            CORVANE_THROW("[Expression] Parameter " + controller.GetName() +
                          " has been not defined as a data but is actually a data.");
        variable.paramId = GetParamIdxFromId(variable.paramId);
    }
    // Constants go in first, so that an argument or parameter variable of the same name overrides
    // the constant for this expression. The store is a copy, and the context's own constants stay
    // unchanged.
    if (mContext != nullptr)
    {
        if (mVariables.textMode)
            for (const auto& [constant, value] : mContext->GetStringConstants())
                mVariables.texts[constant] = value;
        else
            mVariables.numbers = mContext->GetDoubleConstants();
    }
    for (const auto& [argumentName, argument] : mArguments)
    {
        // In a textual expression a numeric start value is formatted by SetDouble, so 3 reads as
        // "3.000000" until an int slot replaces it with a text such as "3".
        if (argument.type == ExpressionType::kString)
            mVariables.SetString(argumentName, argument.text);
        else
            mVariables.SetDouble(argumentName, argument.value);
        RegisterArgumentSlots(argumentName);
    }
    RegisterSlot<void()>("Evaluate", [this] { Evaluate(); });
    // Gives parameter variables an entry before their first real value arrives, so the formula
    // finds the name. The values follow in onAllGUILoaded or with a parameter change.
    for (const auto& [variableName, variable] : mParameterVariables)
        mVariables.SetDouble(variableName, 0.0);
    // Runs last because connecting looks slots up by name, and they must be registered by then.
    CreateSignalConnection(false);
}

// Removes this expression from both ends of its links, so that no source pushes into it and no
// dependent's destructor touches it afterwards. When two variables read the same source, the first
// pass drops both entries and the second finds nothing.
Expression::~Expression()
{
    for (Expression* source : mSources)
        source->mDependents.erase(std::remove_if(source->mDependents.begin(), source->mDependents.end(),
                                                 [this](const auto& d) { return d.first == this; }),
                                  source->mDependents.end());
    for (const auto& [dependent, variable] : mDependents)
        dependent->mSources.erase(std::remove(dependent->mSources.begin(), dependent->mSources.end(), this),
                                  dependent->mSources.end());
}

// Gives an argument one slot per value type, named by prefix: "gain" gets "SetInt_gain" and
// "SetDouble_gain", plus "SetString_gain" in a textual expression. The lambdas copy the name
// because they outlive the call.
void Expression::RegisterArgumentSlots(const std::string& name)
{
    RegisterSlot<void(int)>("SetInt_" + name,
                            [this, name](int v) { OnVariableChanged(mVariables.SetInt(name, v)); });
    RegisterSlot<void(double)>("SetDouble_" + name,
                               [this, name](double v) { OnVariableChanged(mVariables.SetDouble(name, v)); });
    if (mType == ExpressionType::kString)
        RegisterSlot<void(const std::string&)>(
            "SetString_" + name, [this, name](const std::string& v) { OnVariableChanged(mVariables.SetString(name, v)); });
}

// Storing the same value again stops here, which keeps repeated signals from causing evaluations
// and emissions.
void Expression::OnVariableChanged(bool changed)
{
    if (changed)
        EvaluateIfOnChange();
}

// The early pass walks mArguments and parks what it cannot find in mPendingConnections. The late
// pass walks that parked map and throws instead of inserting, so the map is never changed while it
// is being iterated.
void Expression::CreateSignalConnection(bool lateBinding)
{
    Arguments& walked = lateBinding ? mPendingConnections : mArguments;
    for (const auto& [name, argument] : walked)
    {
        // Both "src" and "signal" are needed for a connection; with one missing the argument keeps
        // its value until something else sets its slot.
        if (argument.source.empty() || argument.signal.empty())
            continue;
        DeclarativeUI::Signals* source = nullptr;
        if (mContext != nullptr)
        {
            // Components are searched before actions, so a component hides an action of the same
            // name. A null entry counts as not found.
            if (const auto component = mContext->components.find(argument.source);
                component != mContext->components.end() && component->second != nullptr)
                source = component->second;
            else if (const auto action = mContext->actions.find(argument.source);
                     action != mContext->actions.end() && action->second != nullptr)
            {
                source = dynamic_cast<DeclarativeUI::Signals*>(action->second);
                if (source == nullptr)
                    CORVANE_THROW("[Expression] Action  " + argument.source + " does not send signals");
            }
        }
        if (source == nullptr)
        {
            if (lateBinding)
                CORVANE_THROW("[Expression] no component nor action found under the name " + argument.source);
            // The source may still be built later, so a miss is not an error until the late pass.
            mPendingConnections.emplace(name, argument);
            continue;
        }
        std::string slot;
        switch (argument.type)
        {
        case ExpressionType::kDouble:
            slot = "SetDouble_" + name;
            break;
        case ExpressionType::kInt:
            slot = "SetInt_" + name;
            break;
        case ExpressionType::kString:
            slot = "SetString_" + name;
            break;
        default:
            // A "bool" argument keeps its default.
            continue;
        }
        SignalConnector connector(source, this);
        if (!connector.Connect(argument.signal, slot))
            CORVANE_THROW("[Expression] Cannot connect signal " + argument.signal + " from source " + argument.source);
    }
    if (lateBinding)
        mPendingConnections.clear();
}

void Expression::EvaluateIfOnChange()
{
    if (mEvaluateOnChange)
        Evaluate();
}

void Expression::LogFailure(const std::string& reason) const
{
    CLOG("gui", CLog::kError, "[Expression]", GetListenerName(), "Failed to evaluate expression ", mFormula,
         ". Error returned: ", reason);
}

void Expression::Evaluate()
{
    if (mEvaluating)
    {
        // A cycle of expressions: the pushed value is kept, the nested run skipped.
        CLOG("gui", CLog::kWarning, "[Expression] cycle through ", GetListenerName());
        return;
    }
    // Clears the flag on every way out, exceptions included. If it stayed set, all later
    // evaluations would be skipped as cycles.
    struct Running
    {
        explicit Running(bool& flag) : mFlag(flag) { mFlag = true; }
        ~Running() { mFlag = false; }
        bool& mFlag;
    } running(mEvaluating);

    // Publish is inside the try block, so an exception thrown by a receiver of "Result" is also
    // logged under this formula, and the pushes to dependents that had not happened yet are
    // dropped.
    try
    {
        if (mType == ExpressionType::kString)
        {
            const std::string text = stlutils::ExpandConstants(mFormula, mVariables.texts);
            Publish(text);
        }
        else
        {
            const double value = ArithmeticExpression::Evaluate(mFormula, mVariables.numbers);
            Publish(value);
        }
    }
    catch (const CException& e)
    {
        LogFailure(e.Message());
    }
    catch (const std::exception& e)
    {
        LogFailure(e.what());
    }
}

// Receivers of the signal run before the dependents. The loop walks a copy, so a change to
// mDependents during an evaluation does not disturb the iteration; the expressions in it must stay
// alive until the loop ends.
void Expression::Publish(const std::string& text)
{
    mResultTextSignal(text);
    for (const auto& [dependent, variable] : std::vector<std::pair<Expression*, std::string>>(mDependents))
        if (dependent->mVariables.SetString(variable, text))
            dependent->EvaluateIfOnChange();
}

void Expression::Publish(double value)
{
    const int truncated = XMLUtils::TruncateToInt(value);
    // Anything above zero is true: 0.4 emits 1, while 0 and -2 emit 0.
    if (mType == ExpressionType::kBool)
        mResultIntSignal(value > 0.0 ? 1 : 0);
    else if (mType == ExpressionType::kInt)
        mResultIntSignal(truncated);
    else
        mResultDoubleSignal(value);
    for (const auto& [dependent, variable] : std::vector<std::pair<Expression*, std::string>>(mDependents))
    {
        // A "double" result keeps its fraction on the way to a dependent. In a textual dependent
        // 2.5 arrives as "2.500000", whereas an "int" result of 2 arrives as "2".
        const bool changed = mType == ExpressionType::kDouble ? dependent->mVariables.SetDouble(variable, value)
                                                              : dependent->mVariables.SetInt(variable, truncated);
        if (changed)
            dependent->EvaluateIfOnChange();
    }
}

// Refreshes the store without evaluating; callers decide when to do that. The argument is a
// parameter id while variable.paramId is an index, hence the lookup through GetParam. The loop
// does not stop at a match, as several variables may read one parameter in different forms.
void Expression::UpdateParameterVariables(int paramId)
{
    for (const auto& [name, variable] : mParameterVariables)
    {
        if (variable.paramId < 0 || static_cast<std::size_t>(variable.paramId) >= GetParamCount() ||
            GetParam(static_cast<std::size_t>(variable.paramId)).paramId != paramId)
            continue;
        const IParameterController& controller =
            GetParameterControllerAt(static_cast<std::size_t>(variable.paramId));
        const bool text = mType == ExpressionType::kString;
        switch (variable.kind)
        {
        case 2:
            mVariables.SetString(name, controller.GetDataText());
            break;
        case 0:
            mVariables.SetDouble(name, controller.GetValue());
            break;
        // The mapped form depends on the expression: a numeric one reads the index of a discrete
        // parameter and the plain value of a continuous one, a textual one reads the display text.
        default:
            if (controller.IsDiscrete() && !text)
                mVariables.SetInt(name, controller.GetDiscreteIndex());
            else if (!text)
                mVariables.SetDouble(name, controller.GetPlainValue());
            else
                mVariables.SetString(name, controller.GetValueText());
            break;
        }
    }
}

// Unlike the slots, this evaluates even when the stored value did not change.
void Expression::UpdateViewFromModel(int paramId)
{
    UpdateParameterVariables(paramId);
    EvaluateIfOnChange();
}

// Parameters are read first, so evaluations triggered while linking already see real values. Each
// call appends links, so a second call would register this expression twice with its sources.
void Expression::onAllGUILoaded()
{
    for (std::size_t i = 0; i < GetParamCount(); ++i)
        UpdateParameterVariables(GetParam(i).paramId);
    for (const auto& [expressionName, variable] : mExpressionReferences)
    {
        DeclarativeUI::ISmartComponentListener* action = nullptr;
        if (mContext != nullptr)
            if (const auto found = mContext->actions.find(expressionName); found != mContext->actions.end())
                action = found->second;
        if (action == nullptr)
            CORVANE_THROW("[Expression] Expression " + expressionName + " not found");
        auto* source = dynamic_cast<Expression*>(action);
        if (source == nullptr)
            CORVANE_THROW("[Expression] ISmartComponentListener " + expressionName + " is not an expression");
        source->mDependents.emplace_back(this, variable);
        mSources.push_back(source);
        // Pulls in the source's current value, which may already evaluate this expression while
        // later references are unset. A source that has not loaded its own parameters yet
        // evaluates again at the end of its own onAllGUILoaded.
        if (source->mEvaluateOnChange)
            source->Evaluate();
    }
    CreateSignalConnection(true);
    // The first evaluation with all references linked and all signals connected.
    EvaluateIfOnChange();
}

} // namespace Corvane::JuceCorvaneLib
