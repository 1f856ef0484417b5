/*
 * Checks the evaluator of arithmetic text against one list of expressions, run with three kinds of
 * constant table so that lookup must behave alike in each. A row expects either a value or an
 * error, and CheckRows compares the number or the whole message with its caret line. Further tests
 * call the name scanner and the parser that stops early directly, and count the allocations of
 * successful evaluations.
 */
#include "basictools/exception/CException.h"
#include "basictools/math/ArithmeticExpression.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

using namespace Corvane;

namespace
{
using Constants = std::vector<std::pair<std::string, double>>;

struct Row
{
    std::string text;
    Constants constants;
    double value;         // expected when error is empty
    std::string error;    // first part of the message
    // Counted from 0: in "1.2.3" a caret of 3 is the second point. A value equal to the text's
    // length marks the end.
    std::size_t caret = 0; // caret position of the error
};

const double kInfinity = std::numeric_limits<double>::infinity();

const std::vector<Row>& Rows()
{
    static const std::vector<Row> rows = {
        {"1 + 2 * 3", {}, 7, ""},
        {"(1 + 2) * 3", {}, 9, ""},
        {"7 - 2 - 1", {}, 4, ""},
        {"2 ^ 3 ^ 2", {}, 64, ""},
        {"-2 ^ 2", {}, 4, ""},
        {"2 ^ -1", {}, 0.5, ""},
        {"--2", {}, 2, ""},
        {"+ + 2", {}, 2, ""},
        {"!0", {}, 1, ""},
        {"!5", {}, 0, ""},
        {"!(0/0)", {}, 1, ""},
        {"7 % 3", {}, 1, ""},
        {"-7 % 3", {}, -1, ""},
        {"7 \\ 2", {}, 3, ""},
        {"-7 \\ 2", {}, -4, ""},
        {"3 m 4", {}, 3, ""},
        {"3 M 4", {}, 4, ""},
        {"1 / 0", {}, kInfinity, ""},
        {"0/0 == 5", {}, 1, ""},
        {"0/0 != 5", {}, 0, ""},
        {"0/0 < 1", {}, 0, ""},
        {"1 2", {}, 12, ""},
        {"1 . 5", {}, 1.5, ""},
        {".5", {}, 0.5, ""},
        {"5.", {}, 5, ""},
        {"1.2.3", {}, 0, "Unknown character or missing operator", 3},
        {"1 < 2 < 3", {}, 1, ""},
        {"3 > 2 > 1", {}, 0, ""},
        {"2 le 2", {}, 1, ""},
        {"1or0", {}, 1, ""},
        {"2lt3", {}, 1, ""},
        {"1 and 0", {}, 0, ""},
        {"0 and x", {}, 0, "Unknown constant: x", 6},
        {"x * 2", {{"x", 4}}, 8, ""},
        {"${x}+1", {{"x", 4}}, 5, ""},
        {"x y", {{"x", 4}}, 0, "Unknown character or missing operator", 2},
        {"3 min 4", {}, 0, "Unknown constant: in", 3},
        {"${a b}", {{"a b", 7}}, 7, ""},
        {"count(a, b ,c)", {}, 3, ""},
        {"count()", {}, 0, ""},
        {"count( )", {}, 1, ""},
        {"count(a", {}, 0, "Mismatched parentheses for count().", 6},
        {"", {}, 0, "Unexpected end", 0},
        {"1 & 2", {}, 0, "Unknown operator '& ', did you mean '&&' ?", 4},
        {"1 = 2", {}, 0, "Unknown operator '= ', did you mean '==' ?", 4},
        {"1 ! 2", {}, 0, "Unknown operator '! ', did you mean '!=' ?", 4},
        {"2 lx 3", {}, 0, "Unknown operator 'lx', did you mean 'lt' or 'le' ?", 3},
        {"2 l", {}, 0, "Unknown operator 'l', did you mean 'lt' or 'le' ?", 3},
        {"1e3", {}, 0, "Unknown operator 'e', did you mean 'eq' ?", 2},
        {"(1", {}, 0, "Mismatched parentheses", 2},
        {"2 * ", {}, 0, "Unexpected end", 4},
        {"2 * )", {}, 0, "Missing operand", 4},
        {"1\t+ 2", {}, 0, "Unknown character or missing operator", 1},
        // Beyond the table of the format: the unterminated reference, words, min and max by name.
        {"${x", {}, 0, "Unknown constant: x", 2},
        {"1 + ${x", {{"x", 1}}, 0, "Unknown constant: x", 6},
        {"2 gt 1 or 0 eq 1", {}, 1, ""},
        {"2 ge 3 ne 1", {}, 1, ""},
        {"1 gx", {}, 0, "Unknown operator 'gx', did you mean 'gt' or 'ge' ?", 3},
        {"1 o 1", {}, 0, "Unknown operator 'o ', did you mean 'or' ?", 4},
        {"a$b}+1", {{"a$b}", 2}}, 3, ""},
        {"${7up}*2", {{"7up", 3}}, 6, ""},
    };
    return rows;
}

std::string Caret(const Row& row)
{
    return row.error + " in expression:\n" + row.text + "\n" + std::string(row.caret, ' ') + "^\n";
}

template <typename Table>
void CheckRows()
{
    for (const Row& row : Rows())
    {
        SCOPED_TRACE("expression: " + row.text);
        const Table table(row.constants.begin(), row.constants.end());
        if (row.error.empty())
        {
            // Exact comparison: infinity equals itself, but a NaN would equal nothing, so rows
            // with 0/0 turn it into a truth value first.
            EXPECT_EQ(ArithmeticExpression::Evaluate(row.text, table), row.value);
            continue;
        }
        try
        {
            ArithmeticExpression::Evaluate(row.text, table);
            // ADD_FAILURE, not FAIL, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        }
        catch (const CException& e)
        {
            EXPECT_EQ(e.Message(), Caret(row));
            EXPECT_NE(std::string(e.what()).find("(ArithmeticExpression:"), std::string::npos);
        }
    }
}
} // namespace

TEST(ArithmeticExpression, RowsWithAnOrderedTable)
{
    CheckRows<std::map<std::string, double>>();
}

TEST(ArithmeticExpression, RowsWithAHashTable)
{
    CheckRows<std::unordered_map<std::string, double>>();
}

TEST(ArithmeticExpression, RowsWithATransparentTable)
{
    // std::less<> lets the map be searched by a key that is not a std::string, such as a view.
    CheckRows<std::map<std::string, double, std::less<>>>();
}

TEST(ArithmeticExpression, MessageOfAMisspeltAnd)
{
    try
    {
        ArithmeticExpression::Evaluate("1 & 2");
        FAIL() << "no error";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "Unknown operator '& ', did you mean '&&' ? in expression:\n1 & 2\n    ^\n");
    }
}

TEST(ArithmeticExpression, ScanName)
{
    struct Case
    {
        std::string text;
        std::string name;
        // Characters consumed, braces included: "${a b}*2" gives 6 for a name of three characters.
        std::size_t length;
        // False for a "${" whose "}" is missing; the name is then what follows up to the end of
        // the text.
        bool closed;
    };
    const Case cases[] = {
        {"abc+1", "abc", 3, true},   {"${a b}*2", "a b", 6, true},  {"a${b c}+1", "a${b c}", 7, true},
        {"a$b", "a$b", 3, true},     {"${x", "x", 3, false},        {")", "", 0, true},
        {"x{y", "x{y", 3, true},     {"name", "name", 4, true},     {"${}", "", 3, true},
    };
    for (const Case& c : cases)
    {
        const auto scanned = ArithmeticExpression::ScanName(c.text);
        EXPECT_EQ(scanned.name, c.name) << c.text;
        EXPECT_EQ(scanned.length, c.length) << c.text;
        EXPECT_EQ(scanned.closed, c.closed) << c.text;
    }
}

TEST(ArithmeticExpression, ParseOrLeavesTheRestToTheCaller)
{
    const std::unordered_map<std::string, double> variables{{"nval", 0.25}, {"mval", 2}};
    ArithmeticExpression expression("nval * mval ) tail");
    EXPECT_EQ(expression.ParseOr(variables), 0.5);
    // The ')' stands at 12: the blank after mval is consumed, the bracket is not.
    EXPECT_EQ(expression.Position(), 12u);
    try
    {
        expression.ExpectEnd();
        FAIL() << "no error";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(), "Unknown character or missing operator in expression:\nnval * mval ) tail\n"
                               "            ^\n");
    }
}

TEST(ArithmeticExpression, SuccessfulEvaluationAllocatesNothing)
{
    std::string text;
    while (text.size() < 200)
        text += "(x + 1.5) * 2 - y / 3 m 10 M -4 + count(a, b) + ${z} >= 1 and ";
    // Each piece is 62 characters long and ends in an operator, so four pieces and this last
    // operand make 249.
    text += "1";
    ASSERT_GE(text.size(), 200u);
    const std::map<std::string, double> ordered{{"x", 1}, {"y", 2}, {"z", 3}};
    const std::unordered_map<std::string, double> hashed(ordered.begin(), ordered.end());
    const std::map<std::string, double, std::less<>> transparent(ordered.begin(), ordered.end());

    double results[3] = {};
    // Starts after the text and the tables are built, since building them allocates.
    Corvane::Test::ScopedCountingThread counting;
    results[0] = ArithmeticExpression::Evaluate(text, ordered);
    results[1] = ArithmeticExpression::Evaluate(text, hashed);
    results[2] = ArithmeticExpression::Evaluate(text, transparent);
    // Read before the results are compared, so that nothing an assertion may allocate is counted.
    EXPECT_EQ(counting.Allocations(), 0);
    EXPECT_EQ(results[0], 1.0);
    EXPECT_EQ(results[1], 1.0);
    EXPECT_EQ(results[2], 1.0);
}
