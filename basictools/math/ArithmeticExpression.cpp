/*
 * Holds the parts of the formula parser that do not depend on the type of the constant table:
 * scanning names and numbers, consuming operators, applying them and raising errors. The
 * precedence levels are templates in the header; they call each other downwards and use these
 * helpers at the leaves. All of them share mPos, the next unread byte, so calls must follow the
 * order of the text. A failure moves mPos to the caret and throws, which ends the evaluation.
 */
#include "basictools/math/ArithmeticExpression.h"

#include "basictools/exception/CException.h"

#include <map>

namespace Corvane
{

namespace
{
constexpr const char* kSource = "ArithmeticExpression";

// '^', 'm' and 'M' are not listed, so directly after a bare name they belong to it: "A^2" is one
// name, while "${A}^2" is a power.
bool IsNameDelimiter(char c)
{
    switch (c)
    {
    case ' ':
    case '(':
    case ')':
    case '*':
    case '/':
    case '\\':
    case '%':
    case '+':
    case '-':
    case '<':
    case '>':
    case '=':
    case '!':
    case '&':
    case '|':
        return true;
    default:
        return false;
    }
}
} // namespace

double ArithmeticExpression::Evaluate(std::string_view text)
{
    const std::map<std::string, double, std::less<>> noConstants;
    return Evaluate(text, noConstants);
}

// The name must stay a slice of text, because ParseConstant finds the caret by pointer difference.
// "${A}+1" gives the name "A" and the length 4.
ArithmeticExpression::ScannedName ArithmeticExpression::ScanName(std::string_view text)
{
    if (text.substr(0, 2) == "${")
    {
        const auto close = text.find('}', 2);
        if (close == std::string_view::npos)
            return {text.substr(2), text.size(), false};
        return {text.substr(2, close - 2), close + 1, true};
    }
    std::size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (c == '$' || c == '{')
        {
            // Belongs to the name with everything up to the next "}", or alone without one.
            const auto close = text.find('}', i + 1);
            i = close == std::string_view::npos ? i + 1 : close + 1;
        }
        else if (IsNameDelimiter(c))
            break;
        else
            ++i;
    }
    // An empty name of length 0 is what ParseConstant reports as a missing operand, as in "2*)".
    return {text.substr(0, i), i, true};
}

std::string ArithmeticExpression::FormatError(std::string_view message) const
{
    std::string text(message);
    text += " in expression:\n";
    text += mText;
    text += '\n';
    text.append(mPos, ' ');
    text += "^\n";
    return text;
}

void ArithmeticExpression::ExpectEnd()
{
    SkipBlanks();
    if (mPos < mText.size())
        Fail("Unknown character or missing operator", mPos);
}

double ArithmeticExpression::ParseNumber()
{
    // Summing in double means a long number loses precision instead of wrapping. There is no
    // exponent form: in "1e3" the number ends after 1 and the 'e' is taken as the start of "eq".
    double value = 0.0;
    while (IsDigit(Peek()))
    {
        value = value * 10.0 + (mText[mPos] - '0');
        Take();
    }
    if (Peek() == '.')
    {
        Take();
        double factor = 0.1;
        while (IsDigit(Peek()))
        {
            value += (mText[mPos] - '0') * factor;
            factor *= 0.1;
            Take();
        }
    }
    return value;
}

double ArithmeticExpression::ParseCount()
{
    // ParsePrimary has already matched these six bytes, so the jump stays inside the text.
    mPos += 6; // "count("
    const auto close = mText.find(')', mPos);
    if (close == std::string_view::npos)
        Fail("Mismatched parentheses for count().", mPos);
    const std::string_view items = mText.substr(mPos, close - mPos);
    mPos = close + 1;
    if (items.empty())
        return 0.0;
    // One more item than commas: "count(a, b, c)" gives 3, and a single blank between the
    // parentheses counts as one item.
    double count = 1.0;
    for (const char c : items)
        if (c == ',')
            count += 1.0;
    return count;
}

void ArithmeticExpression::Expect(std::string_view spelling)
{
    SkipBlanks();
    const std::size_t start = mPos;
    for (const char expected : spelling)
    {
        SkipBlanks();
        const char found = mPos < mText.size() ? mText[mPos] : '\0';
        if (found != expected)
        {
            // In "1=2" the mismatch is at the 2, so the message quotes "=" and the caret stands
            // under the 2.
            const std::size_t length = mPos > start ? mPos - start : 1;
            Fail("Unknown operator '" + std::string(mText.substr(start, length)) + "', did you mean '" +
                     std::string(spelling) + "' ?",
                 mPos);
        }
        ++mPos;
    }
}

ArithmeticExpression::Comparison ArithmeticExpression::TakeComparison()
{
    const char c = Peek();
    if (c == '<' || c == '>')
    {
        Take();
        const bool orEqual = Peek() == '=';
        if (orEqual)
            Take();
        if (c == '<')
            return orEqual ? Comparison::kLessEqual : Comparison::kLess;
        return orEqual ? Comparison::kGreaterEqual : Comparison::kGreater;
    }
    if (c != 'l' && c != 'g')
        return Comparison::kNone;
    // After an operand, 'l' or 'g' can only begin a word operator, so it is consumed at once and a
    // wrong second letter is an error, not kNone.
    Take();
    const char next = Peek();
    if (next == 'e' || next == 't')
    {
        Take();
        if (c == 'l')
            return next == 'e' ? Comparison::kLessEqual : Comparison::kLess;
        return next == 'e' ? Comparison::kGreaterEqual : Comparison::kGreater;
    }
    std::string quoted(1, c);
    // At the end of the text next is '\0', which must stay out of the message.
    if (mPos < mText.size())
        quoted += next;
    Fail("Unknown operator '" + quoted + "', did you mean " + (c == 'l' ? "'lt' or 'le'" : "'gt' or 'ge'") + " ?",
         mPos);
}

bool ArithmeticExpression::Compare(Comparison comparison, double left, double right)
{
    // A NaN on either side makes all four comparisons false.
    switch (comparison)
    {
    case Comparison::kLess:
        return left < right;
    case Comparison::kLessEqual:
        return left <= right;
    case Comparison::kGreater:
        return left > right;
    case Comparison::kGreaterEqual:
        return left >= right;
    case Comparison::kNone:
        break;
    }
    return false;
}

double ArithmeticExpression::Multiply(char op, double left, double right)
{
    switch (op)
    {
    case '*':
        return left * right;
    case '/':
        return left / right;
    case '%':
        return std::fmod(left, right);
    case '\\':
        return std::floor(left / right); // infinities and NaN stay as they are
    // Shares its level with '*', so 2*3^2 is (2*3)^2 = 36.
    case '^':
        return std::pow(left, right);
    case 'm':
        return right < left ? right : left;
    // An operator added to IsMultiplicative without a case here would act as max. With a NaN
    // operand, min and max both return left.
    default: // 'M'
        return right > left ? right : left;
    }
}

void ArithmeticExpression::Fail(std::string_view message, std::size_t caret)
{
    // Must come before FormatError, which places the caret from mPos.
    mPos = caret;
    throw CException(FormatError(message), kSource, __LINE__);
}

void ArithmeticExpression::FailUnknownConstant(std::string_view name, std::size_t caret)
{
    Fail("Unknown constant: " + std::string(name), caret);
}

} // namespace Corvane
