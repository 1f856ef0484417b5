/*
 * Reads the variables of a loop element and steps them. ReadForNode builds each one through
 * ReadRange or ReadList without touching the constants; StepTogether then calls Next on each once
 * per iteration, which publishes the new value in the shared context. Range values are computed
 * from the position when needed, while list values are stored. The constants live from a
 * variable's first step until End, so a loop that is left early must call End on its variables
 * itself.
 */
#include "jucecorvanelib/src/Utils/ForVariable.h"

#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"
#include "basictools/stl/CLocaleNumbers.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/xml/XmlAttributes.h"

#include <cctype>
#include <cfloat>
#include <cstdlib>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Looks at single characters, not at the form: "-1.5" passes, but so do "1-2" and an empty text.
// The conversion itself waits until CurrentNumber.
bool IsNumericText(const std::string& text)
{
    for (const char c : text)
    {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Works in long long because the distance between two ints may not fit an int. From 1 to 10 by 3
// gives 9 / 3 + 1 = 4 values (1, 4, 7, 10), or 3 when not inclusive. The step must not be 0, which
// ReadRange ensures.
int RangeCount(long long first, long long last, int step, bool inclusive)
{
    const long long count = std::llabs(last - first) / step + (inclusive ? 1 : 0);
    return static_cast<int>(count);
}
} // namespace

ForVariable ForVariable::NumberRange(std::string name, int from, int to, int step, bool inclusive)
{
    ForVariable variable(Kind::kNumbers, std::move(name));
    variable.mNumeric = true;
    variable.mDescending = to < from;
    variable.mFirst = from;
    variable.mStep = step;
    variable.mCount = RangeCount(from, to, step, inclusive);
    return variable;
}

ForVariable ForVariable::LetterRange(std::string name, char from, char to, int step, bool inclusive)
{
    ForVariable variable(Kind::kLetters, std::move(name));
    // Codes are compared as unsigned, so direction and distance do not depend on whether char is
    // signed on the platform.
    const auto first = static_cast<unsigned char>(from);
    const auto last = static_cast<unsigned char>(to);
    variable.mDescending = last < first;
    variable.mFirst = first;
    variable.mStep = step;
    variable.mCount = RangeCount(first, last, step, inclusive);
    return variable;
}

ForVariable ForVariable::List(std::string name, std::vector<std::string> values)
{
    ForVariable variable(Kind::kList, std::move(name));
    // One item with another character makes the whole list non-numeric, so the number constant is
    // kept for all the items or for none.
    variable.mNumeric = true;
    for (const std::string& value : values)
        variable.mNumeric = variable.mNumeric && IsNumericText(value);
    // Counted before the move below empties the vector.
    variable.mCount = static_cast<int>(values.size());
    variable.mValues = std::move(values);
    return variable;
}

// The position must lie between 0 and mCount - 1, which Next checks before calling. From 10 down
// to 4 by 3, position 2 gives 10 - 6 = 4. The product is formed in long long so that it cannot
// overflow an int.
std::string ForVariable::ValueAt(int position) const
{
    if (mKind == Kind::kList)
        return mValues[static_cast<std::size_t>(position)];
    const long long offset = static_cast<long long>(position) * mStep;
    const long long value = mDescending ? mFirst - offset : mFirst + offset;
    if (mKind == Kind::kLetters)
        return std::string(1, static_cast<char>(value));
    return std::to_string(value);
}

bool ForVariable::Next(BasicShared& context, bool numericConstants)
{
    if (mEnded)
        return false;
    // A variable without values ends here on its first call, having registered nothing.
    if (mTaken >= mCount)
    {
        End(context);
        return false;
    }
    mCurrent = ValueAt(mTaken);
    const bool withNumber = numericConstants && mNumeric;
    if (mTaken == 0)
    {
        // When the name is taken this throws with mTaken still 0, so a later End leaves the
        // constant of the other owner alone.
        context.AddStringConstant(mName, mCurrent, false);
        ++mTaken; // from here on End removes what was registered
        if (withNumber)
        {
            context.AddDoubleConstant(mName, CurrentNumber(), false);
            // Set only once the number is registered. If the conversion or the registration
            // throws, End removes the string constant but not a number constant somebody else
            // made.
            mNumberAdded = true;
        }
    }
    else
    {
        // Written straight into the table, since AddStringConstant would reject the name
        // registered by the first step.
        context.GetStringConstants()[mName] = mCurrent;
        ++mTaken;
        if (withNumber)
        {
            context.SetDoubleConstant(mName) = CurrentNumber();
            mNumberAdded = true;
        }
    }
    return true;
}

double ForVariable::CurrentNumber() const
{
    return RequireNumberText(mCurrent, "<for>: " + mName, -DBL_MAX, DBL_MAX);
}

void ForVariable::End(BasicShared& context)
{
    if (mEnded)
        return;
    mEnded = true;
    if (mTaken == 0)
        return;
    context.GetStringConstants().erase(mName);
    if (mNumberAdded)
        context.GetDoubleConstants().erase(mName);
}

bool StepTogether(std::vector<ForVariable>& variables, BasicShared& context, bool numericConstants)
{
    bool all = true;
    // Next stands to the left of && so that it runs even after an earlier variable returned false.
    // Swapped, the remaining variables would not be advanced, and their constants would outlive
    // the loop.
    for (ForVariable& variable : variables)
        all = variable.Next(context, numericConstants) && all;
    return all;
}

namespace
{
bool IsSingleLetterName(std::string_view text)
{
    return text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]));
}

// A bound may be an arithmetic expression that names number constants of the context, not just a
// literal.
int EvaluateBound(std::string_view text, const BasicShared& context)
{
    return XMLUtils::TruncateToInt(ArithmeticExpression::Evaluate(text, context.GetDoubleConstants()));
}

ForVariable ReadRange(const XmlNode& element, const BasicShared& context, const std::string& name,
                      const std::string& source, const std::string& suffix)
{
    const std::string fromName = "from" + suffix;
    const std::string toName = "to" + suffix;
    const XmlAttribute* from = XMLUtils::FindAttribute(fromName, &element, nullptr);
    const XmlAttribute* to = XMLUtils::FindAttribute(toName, &element, nullptr);
    if (from == nullptr || to == nullptr)
        CORVANE_THROW("<for>: " + source + " needs '" + fromName + "' and '" + toName + "', or 'in" + suffix + "'.");

    // There is one "inclusive" for the whole element, without a suffix, and leaving it out means
    // inclusive.
    const XmlAttribute* inclusiveAttribute = XMLUtils::FindAttribute("inclusive", &element, nullptr);
    const bool inclusive = inclusiveAttribute == nullptr ||
                           xml_tools::ReadIntAttribute(inclusiveAttribute, "for", context.GetDoubleConstants());
    const int step = XMLUtils::GetAttribute<int>("inc" + suffix, &element, nullptr, 1, context.GetDoubleConstants(),
                                                 std::numeric_limits<int>::max());
    // RangeCount divides by the step, and direction comes from the bounds, so counting down takes
    // a positive step as well.
    if (step <= 0)
        CORVANE_THROW("<for>: " + source + " needs an 'inc' above 0.");

    const std::string_view fromText = XMLUtils::ValueOf(*from);
    const std::string_view toText = XMLUtils::ValueOf(*to);
    // Two single letters make a letter range even if one of them names a number constant: "a" to
    // "n" walks letters, while "1" to "n" evaluates n.
    if (IsSingleLetterName(fromText) && IsSingleLetterName(toText))
    {
        const char first = fromText[0];
        // The second letter takes the case of the first, so "A" to "f" walks A to F instead of
        // running through the codes between the two alphabets.
        const auto last = static_cast<char>(std::isupper(static_cast<unsigned char>(first))
                                                ? std::toupper(static_cast<unsigned char>(toText[0]))
                                                : std::tolower(static_cast<unsigned char>(toText[0])));
        return ForVariable::LetterRange(name, first, last, step, inclusive);
    }
    return ForVariable::NumberRange(name, EvaluateBound(fromText, context), EvaluateBound(toText, context), step,
                                    inclusive);
}

ForVariable ReadList(const XmlNode& element, BasicShared& context, const std::string& name,
                     const std::string& source, const std::string& suffix)
{
    const std::string inName = "in" + suffix;
    if (XMLUtils::FindAttribute("from" + suffix, &element, nullptr) != nullptr ||
        XMLUtils::FindAttribute("to" + suffix, &element, nullptr) != nullptr)
        CORVANE_THROW("<for>: " + source + " can't have both '" + inName + "' and 'from" + suffix + "'/'to" + suffix +
                      "' for the same src.");
    // The second expansion turns "item_list(PARAM)" into the parameter's items.
    const std::string text = context.ExpandConstants(context.GetRequiredAttribute(inName, &element, nullptr, ""));
    // Dropped empty items do not count: "a,,b" gives two values.
    return ForVariable::List(name, stlutils::Split(text, ",", false));
}
} // namespace

std::vector<ForVariable> ReadForNode(const XmlNode& element, BasicShared& context)
{
    std::vector<ForVariable> variables;
    // The attributes are src, src2, src3 and so on, and reading stops at the first one absent.
    for (int i = 1;; ++i)
    {
        const std::string suffix = i == 1 ? std::string() : std::to_string(i);
        const std::string source = "src" + suffix;
        const XmlAttribute* sourceAttribute = XMLUtils::FindAttribute(source, &element, nullptr);
        if (sourceAttribute == nullptr)
            break;
        std::string name(XMLUtils::ValueOf(*sourceAttribute));
        // No variable is stepped while the element is being read, so the bounds or list of src2 do
        // not see a value of src.
        ForVariable variable = XMLUtils::FindAttribute("in" + suffix, &element, nullptr) == nullptr
                                   ? ReadRange(element, context, name, source, suffix)
                                   : ReadList(element, context, name, source, suffix);
        if (!variables.empty())
        {
            const int previous = variables.back().GetCount();
            if (previous > 0 && previous != variable.GetCount())
                CORVANE_THROW("<for>: All src must have the same number of values (" +
                              std::to_string(variable.GetCount()) + " values for " + name + " conflicts with " +
                              std::to_string(previous) + " for previous srcs.");
        }
        variables.push_back(std::move(variable));
    }
    if (variables.empty())
        CORVANE_THROW("<for>: requires at least one src.");

    if (const XmlAttribute* index = XMLUtils::FindAttribute("index", &element, nullptr))
    {
        const int count = variables.back().GetCount();
        ForVariable counter = ForVariable::NumberRange(context.ExpandStringConstants(XMLUtils::ValueOf(*index)), 1,
                                                       count, 1, true);
        // A range from 1 to 0 would count down and give two values, |0 - 1| / 1 + 1 = 2. An empty
        // list gives none, so the counter ends together with the other variables.
        if (count == 0)
            counter = ForVariable::List(counter.GetName(), {});
        variables.push_back(std::move(counter));
    }
    return variables;
}

} // namespace Corvane::JuceCorvaneLib
