/*
 * Tests check-numbers.sh, which refuses calls that turn text into numbers, or print floating-point
 * numbers, outside the project's checked functions. One table feeds it snippets, each in a scratch
 * tree of its own, and says whether the snippet may stand; a further test covers the allow list,
 * whose entries excuse lines by file and text. The sources are only read as text and need not
 * compile. Expected exit codes are 0 for nothing to report, 1 for findings and 2 for a missing
 * tree.
 */
#include "scripts/tests/RunScript.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Outcome = Corvane::Test::ScriptOutcome;

Outcome RunCheck(const std::string& tree)
{
    return Corvane::Test::RunScript("check-numbers.sh", tree);
}

} // namespace

TEST(CheckNumbers, TheRepositoryReadsNoNumberOutsideTheCheckedReaders)
{
    const Outcome outcome = RunCheck(TRELLION_SOURCE_DIR);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
}

// The code may run over several lines; a refused snippet must still be reported at its first one.
struct NumberCase
{
    const char* file;
    const char* code;
    bool allowed;
};

class CheckNumbersOnAScratchTree : public ::testing::TestWithParam<NumberCase>
{
};

// Where the file lies counts as well as the code: the same std::stof line is refused in
// wrapperlib/src/GUI/View.h but allowed under benchmarks/ and in engine/, and std::atoi is allowed
// under tests/.
TEST_P(CheckNumbersOnAScratchTree, NamesTheFileAndLineOfAReaderOrAFloatFormat)
{
    const NumberCase& c = GetParam();
    Corvane::Test::TempFolder tree;
    // A reader with an unlisted name sits beside each snippet, so an allowed row also shows that
    // ReadChecked goes unreported.
    tree.WriteFile("jucecorvanelib/src/widgets/Clean.cpp", "int Read(const char* t) { return ReadChecked(t); }\n");
    tree.WriteFile(c.file, std::string("#include <cstdlib>\n\n") + c.code + "\n");

    const Outcome outcome = RunCheck(tree.Path());
    if (c.allowed)
    {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
        return;
    }
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_NE(outcome.output.find(std::string(c.file) + ":3:"), std::string::npos) << outcome.output;
}

// Refused readers are C and C++ library functions, JUCE's get...Value() methods and helpers such
// as StoI and StofC. Names are matched whole, so MyStoI and ParseAtoi pass, and so does a mention
// in a comment. A printf format counts only with a floating-point conversion: "%-8.2e" is refused,
// "%d %s" passes, and SnprintfC and FormatC may use "%f". std::from_chars is judged by what
// becomes of its end pointer: testing ec alone is refused, as is naming the pointer without using
// it, while stop == last or a use of result.ptr passes.
INSTANTIATE_TEST_SUITE_P(
    Sources, CheckNumbersOnAScratchTree,
    ::testing::Values(
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "int n = std::atoi(text);", false},
        NumberCase{"jucecorvanelib/src/actions/Mover.cpp", "int n = atoi (text);", false},
        NumberCase{"jucecorvanelib/src/actions/Mover.cpp", "*count = std::stoi(text);", false},
        NumberCase{"wrapperlib/src/GUI/View.h", "float f = std::stof(text);", false},
        NumberCase{"plugin/Entry.cpp", "double d = strtod(text, nullptr);", false},
        NumberCase{"tools/render/main.cpp", "double d = std::stod(value);", false},
        NumberCase{"jucecorvanelib/src/widgets/cables/Jack.h", "return std::strtol(copy.c_str(), nullptr, 10);", false},
        NumberCase{"jucecorvanelib/src/Midi/Files.cpp", "long long n = strtoll(t, &end, 10);", false},
        NumberCase{"wrapperlib/src/Remote/Key.cpp", "auto k = ::strtoul(t, nullptr, 16);", false},
        NumberCase{"plugin/Entry.cpp", "auto k = std::strtoull(t, nullptr, 10);", false},
        NumberCase{"jucecorvanelib/src/actions/A.cpp", "long n = std::stol(text);", false},
        NumberCase{"jucecorvanelib/src/actions/A.cpp", "auto n = std::stoll(text);", false},
        NumberCase{"jucecorvanelib/src/widgets/Fader.cpp", "juce::Colour c(std::stoul(text, nullptr, 16));", false},
        NumberCase{"jucecorvanelib/src/actions/A.cpp", "auto n = std::stoull(text);", false},
        NumberCase{"jucecorvanelib/src/DeclarativeUI/Meter.cpp", "std::sscanf(text, \"%d.%d\", &a, &b);", false},
        NumberCase{"jucecorvanelib/src/dialogs/Dialog.cpp", "int n = juce::String(t).getIntValue();", false},
        NumberCase{"jucecorvanelib/src/widgets/meters/Scope.cpp", "SetGain(text.getFloatValue ());", false},
        NumberCase{"wrapperlib/src/GUI/View.cpp", "double d = label->getText().getDoubleValue();", false},
        NumberCase{"tools/render/main.cpp", "auto n = value.getLargeIntValue();", false},
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "auto n = ReadIntegerText(text, 0, 9);", true},
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "auto n = stlutils::StoUL(text);", false},
        NumberCase{"jucecorvanelib/src/widgets/Histogram.cpp", "bars = stlutils::StoI(text);", false},
        NumberCase{"wrapperlib/src/Macros/Data.cpp", "field = stlutils::StoF (text);", false},
        NumberCase{"jucecorvanelib/src/Utils/For.cpp", "auto d = StoD(current);", false},
        NumberCase{"jucecorvanelib/src/Tutorials/Files.cpp", "value = static_cast<float>(AtofC(t + 1));", false},
        NumberCase{"jucecorvanelib/src/sounddesigner/Tabs.cpp", "request.value = StofC(valueText);", false},
        NumberCase{"jucecorvanelib/src/Utils/Alias.cpp", "value = StrtodC(text.c_str(), &end);", false},
        NumberCase{"wrapperlib/src/Remote/Params.cpp", "const float f = Corvane::StrtofC(t, &end);", false},
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "auto n = RequireIntegerText(text, \"id\", 0, 9);", true},
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "auto n = MyStoI(text) + ReadStofC(text);", true},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "std::snprintf(text, sizeof text, \"%.3f\", value);",
                   false},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "std::snprintf(text, sizeof text, \"%d, %g\",\n"
                                                           "              count, value);",
                   false},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "sprintf(text, \"%-8.2e\", value);", false},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp",
                   "std::snprintf(text, sizeof text,\n              \"%f\", value);", false},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "SnprintfC(text, sizeof text, \"%.3f\", value);", true},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "std::string s = FormatC(\"%f\", value);", true},
        NumberCase{"jucecorvanelib/src/widgets/Label.cpp", "std::snprintf(text, sizeof text, \"%d %s\", n, s);",
                   true},
        NumberCase{"jucecorvanelib/src/widgets/Knob.cpp", "int n = ParseAtoi(text); // not std::atoi(text)", true},
        NumberCase{"jucecorvanelib/src/widgets/Knob.h", "/** Unlike std::atoi(text), refuses what an int\n"
                                                        "    cannot hold: std::stoi(text) throws. */",
                   true},
        NumberCase{"jucecorvanelib/src/widgets/Envelope.cpp",
                   "if (std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc())\n    scale = v;", false},
        NumberCase{"wrapperlib/src/actions/Limiter.cpp", "std::from_chars(label.data() + digit, last, count);", false},
        NumberCase{"wrapperlib/src/Macros/Names.cpp",
                   "const auto result = std::from_chars(b, e, n);\nreturn result.ec == std::errc() ? n : 0;", false},
        NumberCase{"jucecorvanelib/src/widgets/Rows.cpp",
                   "const auto [end, error] = std::from_chars(b, e, n);\nif (error != std::errc())\n    return 0;",
                   false},
        NumberCase{"jucecorvanelib/src/widgets/Rows.cpp",
                   "const auto [stop, error] = std::from_chars(b, last, n);\n"
                   "return error == std::errc() && stop == last;",
                   true},
        NumberCase{"wrapperlib/src/Content/Tables.cpp",
                   "const auto result = std::from_chars(position, end, number);\nnumbers.push_back(number);\n"
                   "position = result.ptr;",
                   true},
        NumberCase{"jucecorvanelib/src/widgets/Rows.cpp", "const char* p = std::from_chars(b, e, n).ptr;", true},
        NumberCase{"jucecorvanelib/src/widgets/tests/KnobTests.cpp", "int n = std::atoi(text);", true},
        NumberCase{"wrapperlib/src/GUI/benchmarks/ViewBench.cpp", "float f = std::stof(text);", true},
        NumberCase{"engine/dsp/Filter.cpp", "float f = std::stof(text);", true}));

// Runs the script again after each rewrite of the allow list, over a tree that gains a file on the
// way, so the order of the steps matters.
TEST(CheckNumbers, AnAllowListEntryLetsItsLinesThroughAndMustStillMatch)
{
    Corvane::Test::TempFolder tree;
    tree.WriteFile("tools/render/main.cpp",
                   "#include <string>\n\nint b = std::stoi(value);\nint c = std::stoi(other);\n");
    tree.WriteFile("scripts/check-numbers.allow", "# comment\n\ntools/render/main.cpp:std::stoi(value) -- option\n");

    Outcome outcome = RunCheck(tree.Path());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_EQ(outcome.output.find("main.cpp:3:"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("main.cpp:4:"), std::string::npos) << outcome.output;

    // A shorter text matches more: std::stoi( occurs in both lines, so one entry excuses both.
    tree.WriteFile("scripts/check-numbers.allow", "tools/render/main.cpp:std::stoi( -- options of a tool\n");
    EXPECT_EQ(RunCheck(tree.Path()).exitCode, 0);

    // The newer readers are listed the same way.
    tree.WriteFile("jucecorvanelib/src/graphics/Hex.cpp",
                   "#include <cstdlib>\n\nauto a = std::strtoull(t, &end, 16); // checked\nint b = s.getIntValue();\n"
                   "float c = StrtofC(ours.c_str(), nullptr);\nint d = stlutils::StoI(theirs);\n");
    tree.WriteFile("scripts/check-numbers.allow", "tools/render/main.cpp:std::stoi( -- options of a tool\n"
                                                  "jucecorvanelib/src/graphics/Hex.cpp:std::strtoull( -- end check\n"
                                                  "jucecorvanelib/src/graphics/Hex.cpp:StrtofC(ours -- our own text\n");
    outcome = RunCheck(tree.Path());
    EXPECT_EQ(outcome.exitCode, 1) << outcome.output;
    EXPECT_EQ(outcome.output.find("Hex.cpp:3:"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("Hex.cpp:4:"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Hex.cpp:5:"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("Hex.cpp:6:"), std::string::npos) << outcome.output;

    struct Entry
    {
        const char* line;
        const char* message;
    };
    // The first entry has no reason, the second has the dashes with nothing after them, and the
    // third is well formed but matches no file in the tree. An entry that excuses nothing is
    // itself a finding, so the list cannot keep outdated lines.
    for (const Entry& e : {Entry{"tools/render/main.cpp:std::stoi(", "not \"<path>:<text> -- <why it is safe>\""},
                           Entry{"tools/render/main.cpp:std::stoi( -- ", "not \"<path>:<text> -- <why it is safe>\""},
                           Entry{"tools/render/other.cpp:std::stoi( -- gone", "allows nothing (remove it)"}})
    {
        // The first line stays valid and keeps main.cpp quiet. Hex.cpp has lost its entries and is
        // reported in these runs too, so the message below is what tells that the added line was
        // refused.
        tree.WriteFile("scripts/check-numbers.allow", std::string("tools/render/main.cpp:std::stoi( -- tool\n") +
                                                          e.line + "\n");
        outcome = RunCheck(tree.Path());
        EXPECT_EQ(outcome.exitCode, 1) << e.line << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(e.message), std::string::npos) << e.line << "\n" << outcome.output;
    }
}

TEST(CheckNumbers, AMissingTreeIsAnErrorOfItsOwn)
{
    Corvane::Test::TempFolder tree;
    // The path is never created. The script must answer 2 rather than 0, which would pass for a
    // tree without findings.
    EXPECT_EQ(RunCheck(tree / "nothing-here").exitCode, 2);
}
