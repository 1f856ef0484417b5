#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "jucecorvanelib/src/actions/ExpressionVariables.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
}

enum class ExpressionType : int
{
    kBool = 0,
    kInt = 1,
    kDouble = 2,
    kString = 3
};

/** The action "expression": one value computed from a formula over
    parameters, constants, other components' signals and other expressions'
    results, published on the signal "Result" (void(int) for "bool" and
    "int", void(double) for "double", void(const string&) for "string").
    Numeric formulas are arithmetic expressions; textual ones are texts with
    "${NAME}" references. A changed input re-evaluates when evaluate-on-change
    is on; each evaluation also pushes the value into the expressions that
    read this one ("exprVal(NAME)"). An evaluation reached again from inside
    itself (a cycle of expressions) is skipped with a warning.

    Evaluation errors are logged and emit nothing; build errors throw
    CException. Message thread only; owned by the UI builder. */
class Expression : public DeclarativeUI::Signals,
                   public DeclarativeUI::Slots,
                   public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled
{
public:
    /** A variable fed by a parameter: kind 0 normalised value ("normVal("),
        1 mapped value ("mappedVal("), 2 data text ("dataVal("). paramId
        becomes the parameter's index in the binding list. */
    struct ParameterVariable
    {
        int paramId = -1;
        int kind = 0;
    };

    /** A variable with a start value, optionally fed by a signal. */
    struct Argument
    {
        double value = 0.0;
        std::string text;
        std::string source;
        std::string signal;
        ExpressionType type = ExpressionType::kInt;
    };

    using ParameterVariables = std::unordered_map<std::string, ParameterVariable>;
    using Arguments = std::unordered_map<std::string, Argument>;
    /** (expression name, variable name). */
    using References = std::vector<std::pair<std::string, std::string>>;

    /** Reads an "expression" element; the result is owned by the builder. */
    static std::unique_ptr<Expression> Create(XmlNode& node, const std::string& name,
                                              DeclarativeUI::SShared& context);
    /** "bool", "int", "double" or "string"; else "[Expression] Invalid type <text>". */
    static ExpressionType ParseType(const std::string& text);

    Expression(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, std::string formula,
               ExpressionType type, ParameterVariables parameterVariables, Arguments arguments,
               References expressionReferences, DeclarativeUI::SShared* context);
    ~Expression() override;

    void Evaluate();
    void EvaluateIfOnChange();
    /** Connects the arguments' sources (late: those that were missing). */
    void CreateSignalConnection(bool lateBinding);
    void UpdateParameterVariables(int paramId);

    void onAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    void SetEvaluateOnChange(bool on) { mEvaluateOnChange = on; }
    bool IsEvaluateOnChange() const { return mEvaluateOnChange; }
    ExpressionType GetType() const { return mType; }
    const std::string& GetFormula() const { return mFormula; }
    const ExpressionVariables& GetVariables() const { return mVariables; }

private:
    using DeclarativeUI::Signals::TryRegisterSignal;
    using DeclarativeUI::Slots::TryRegisterSlot;
    using DeclarativeUI::IViewControlled::TryRegisterSignal;
    using DeclarativeUI::IViewControlled::TryRegisterSlot;

    /** Emits the value and pushes it into the dependents. */
    void Publish(double value);
    void Publish(const std::string& text);
    void LogFailure(const std::string& reason) const;
    void RegisterArgumentSlots(const std::string& name);
    void OnVariableChanged(bool changed);

    std::string mFormula;
    ExpressionType mType;
    bool mEvaluateOnChange = true;
    ParameterVariables mParameterVariables;
    Arguments mArguments;
    Arguments mPendingConnections;
    ExpressionVariables mVariables;
    boost::signals2::signal<void(int)> mResultIntSignal;
    boost::signals2::signal<void(double)> mResultDoubleSignal;
    boost::signals2::signal<void(const std::string&)> mResultTextSignal;
    References mExpressionReferences;
    DeclarativeUI::SShared* mContext = nullptr;
    std::vector<std::pair<Expression*, std::string>> mDependents;
    /** The expressions this one is a dependent of; they forget it when it dies. */
    std::vector<Expression*> mSources;
    bool mEvaluating = false;
};

} // namespace Corvane::JuceCorvaneLib
