#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Corvane
{

/** Evaluates a one-line formula of the product files to a double.

    Grammar, lowest precedence first, every two-operand level left-associative:
    "||" "or"; "&&" "and"; "==" "!=" "eq" "ne"; "<" "<=" ">" ">=" "lt" "le" "gt"
    "ge"; "+" "-"; "*" "/" "%" "\" (floor division) "^" "m" (min) "M" (max);
    unary "!" "-" "+"; then "(" expression ")", a number (".5", "5."), the form
    "count(a, b)" (items not evaluated) or a constant, bare or "${NAME}".
    Comparisons and logical operators give 1 or 0; an operand is true when it
    is below or above 0 (so NaN is false). Both sides of "or" and "and" are
    always evaluated. Only the space character is blank, and blanks may stand
    between any two characters ("1 2" reads 12).

    Errors throw CException (location "ArithmeticExpression") whose message is
    the reason, " in expression:", the expression on its own line and a caret
    line under the failing byte (FormatError). Arithmetic itself never fails:
    infinities and NaN flow on.

    The constant table is any map from name to double: an ordered map or a
    hash map, with the same results. One object is the parser state of one
    evaluation; there is no shared state. A successful evaluation allocates
    nothing when the table can be searched with a std::string_view (a map with
    std::less<>); other tables get the name as a std::string, which allocates
    only for names longer than the small-string buffer. */
class ArithmeticExpression
{
public:
    explicit ArithmeticExpression(std::string_view text) : mText(text) {}

    /** Evaluates the whole text over the constant table. */
    template <typename Table>
    static double Evaluate(std::string_view text, const Table& table)
    {
        ArithmeticExpression expression(text);
        const double value = expression.ParseOr(table);
        expression.ExpectEnd();
        return value;
    }
    /** Evaluates a text that names no constant. */
    static double Evaluate(std::string_view text);

    /** A name at the start of a text. length is what it consumes; closed is
        false for a "${" without its "}", whose name is then the rest of the
        text. A text is a valid constant name when it scans whole and closed. */
    struct ScannedName
    {
        std::string_view name;
        std::size_t length = 0;
        bool closed = true;
    };
    static ScannedName ScanName(std::string_view text);

    /** message + " in expression:\n" + the text + "\n" + as many blanks as the
        current position + "^\n". */
    std::string FormatError(std::string_view message) const;

    /** Throws "Unknown character or missing operator" unless only blanks are
        left; for callers of ParseOr that require the whole text. */
    void ExpectEnd();

    std::size_t Position() const { return mPos; }

    template <typename Table>
    double ParseOr(const Table& table)
    {
        double value = ParseAnd(table);
        for (;;)
        {
            const char c = Peek();
            if (c == '|')
                Expect("||");
            else if (c == 'o')
                Expect("or");
            else
                return value;
            const double right = ParseAnd(table);
            value = IsTrue(value) || IsTrue(right) ? 1.0 : 0.0;
        }
    }

    template <typename Table>
    double ParseAnd(const Table& table)
    {
        double value = ParseEquality(table);
        for (;;)
        {
            const char c = Peek();
            if (c == '&')
                Expect("&&");
            else if (c == 'a')
                Expect("and");
            else
                return value;
            const double right = ParseEquality(table);
            value = IsTrue(value) && IsTrue(right) ? 1.0 : 0.0;
        }
    }

    template <typename Table>
    double ParseEquality(const Table& table)
    {
        double value = ParseRelational(table);
        for (;;)
        {
            bool equal = true;
            switch (Peek())
            {
            case '=':
                Expect("==");
                break;
            case '!':
                Expect("!=");
                equal = false;
                break;
            case 'e':
                Expect("eq");
                break;
            case 'n':
                Expect("ne");
                equal = false;
                break;
            default:
                return value;
            }
            const double right = ParseRelational(table);
            // Written with < and > so that a NaN operand is equal to anything.
            const bool unequal = value < right || value > right;
            value = unequal != equal ? 1.0 : 0.0;
        }
    }

    template <typename Table>
    double ParseRelational(const Table& table)
    {
        double value = ParseAdditive(table);
        for (;;)
        {
            const Comparison comparison = TakeComparison();
            if (comparison == Comparison::kNone)
                return value;
            const double right = ParseAdditive(table);
            value = Compare(comparison, value, right) ? 1.0 : 0.0;
        }
    }

    template <typename Table>
    double ParseAdditive(const Table& table)
    {
        double value = ParseMultiplicative(table);
        for (;;)
        {
            const char c = Peek();
            if (c != '+' && c != '-')
                return value;
            Take();
            const double right = ParseMultiplicative(table);
            value = c == '+' ? value + right : value - right;
        }
    }

    template <typename Table>
    double ParseMultiplicative(const Table& table)
    {
        double value = ParseUnary(table);
        for (;;)
        {
            const char c = Peek();
            if (!IsMultiplicative(c))
                return value;
            Take();
            value = Multiply(c, value, ParseUnary(table));
        }
    }

    template <typename Table>
    double ParseUnary(const Table& table)
    {
        const char c = Peek();
        if (c == '!')
        {
            Take();
            return IsTrue(ParseUnary(table)) ? 0.0 : 1.0;
        }
        if (c == '-')
        {
            Take();
            return -ParseUnary(table);
        }
        if (c == '+')
        {
            Take();
            return ParseUnary(table);
        }
        return ParsePrimary(table);
    }

    template <typename Table>
    double ParsePrimary(const Table& table)
    {
        const char c = Peek();
        if (c == '(')
        {
            Take();
            const double value = ParseOr(table);
            if (Peek() != ')')
                Fail("Mismatched parentheses", mPos);
            Take();
            return value;
        }
        if (IsDigit(c) || c == '.')
            return ParseNumber();
        if (mText.substr(mPos).substr(0, 6) == "count(")
            return ParseCount();
        if (mPos >= mText.size())
            Fail("Unexpected end", mPos);
        return ParseConstant(table);
    }

    double ParseNumber();

    template <typename Table>
    double ParseConstant(const Table& table)
    {
        SkipBlanks();
        const ScannedName scanned = ScanName(mText.substr(mPos));
        const std::size_t nameStart = mPos + (scanned.name.data() - (mText.data() + mPos));
        if (scanned.name.empty() && scanned.closed && scanned.length == 0)
            Fail("Missing operand", mPos);
        const double* value = scanned.closed ? Find(table, scanned.name) : nullptr;
        if (value == nullptr)
            FailUnknownConstant(scanned.name, nameStart);
        mPos += scanned.length;
        return *value;
    }

    /** Consumes the exact spelling of a two-character operator or an operator
        word, blanks allowed before each character. */
    void Expect(std::string_view spelling);

private:
    enum class Comparison
    {
        kNone,
        kLess,
        kLessEqual,
        kGreater,
        kGreaterEqual
    };

    static bool IsTrue(double value) { return value < 0.0 || value > 0.0; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsMultiplicative(char c)
    {
        return c == '*' || c == '/' || c == '%' || c == '\\' || c == '^' || c == 'm' || c == 'M';
    }
    static double Multiply(char op, double left, double right);
    static bool Compare(Comparison comparison, double left, double right);

    void SkipBlanks()
    {
        while (mPos < mText.size() && mText[mPos] == ' ')
            ++mPos;
    }
    char Peek()
    {
        SkipBlanks();
        return mPos < mText.size() ? mText[mPos] : '\0';
    }
    void Take()
    {
        SkipBlanks();
        ++mPos;
    }

    Comparison TakeComparison();
    double ParseCount();

    [[noreturn]] void Fail(std::string_view message, std::size_t caret);
    [[noreturn]] void FailUnknownConstant(std::string_view name, std::size_t caret);

    template <typename Table, typename = void>
    struct FindsByView : std::false_type
    {
    };
    template <typename Table>
    struct FindsByView<Table, std::void_t<decltype(std::declval<const Table&>().find(std::string_view()))>>
        : std::true_type
    {
    };

    template <typename Table>
    static const double* Find(const Table& table, std::string_view name)
    {
        if constexpr (FindsByView<Table>::value)
        {
            const auto it = table.find(name);
            return it == table.end() ? nullptr : &it->second;
        }
        else
        {
            const auto it = table.find(typename Table::key_type(name));
            return it == table.end() ? nullptr : &it->second;
        }
    }

    std::string_view mText;
    std::size_t mPos = 0;
};

} // namespace Corvane
