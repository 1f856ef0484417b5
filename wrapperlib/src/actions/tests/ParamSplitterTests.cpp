// Splitters: bit patterns and their variables, the first matching case in
// the forward direction, formulas, "INV", merges back into the source, the
// splitter's own echoes, a formula failing inside a notification, and the
// creation errors.

#include "wrapperlib/src/actions/tests/BehaviourTestSupport.h"

#include "wrapperlib/src/actions/ParamSplitter.h"

namespace Corvane::WrapperLib::Test
{
namespace
{
using Splitter = ParamSplitter;

class ParamSplitterTest : public BehaviourTest
{
protected:
    std::string LoadSplitter(const std::string& cases, const std::string& source = "Sel8")
    {
        return LoadPart("<param_splitter param=\"" + source + "\">" + cases + "</param_splitter>");
    }
    /** Sets Sel8 to a value index. */
    void Index(std::size_t index) { Put("Sel8", Item(index, 8)); }
    // Undoes Item(index, 8): eight items lie 7 steps apart. Rounding matters because a float such
    // as 5/7 times 7 may land just under 5, and truncation would then give 4.
    std::size_t SourceIndex() { return static_cast<std::size_t>(std::lround(Get("Sel8") * 7.0f)); }
};

TEST_F(ParamSplitterTest, PatternsGiveFixedBitsAndVariables)
{
    // The leftmost character is the highest bit: "1" is bit 3, "?" bit 2, "a" bit 1 and "b" bit 0.
    // Only "0" and "1" enter the fixed mask, hence 8 for both mask and value.
    const Splitter::BitPattern pattern = Splitter::ParseBitPattern("1?ab");
    EXPECT_EQ(pattern.mFixedMask, 8u);
    EXPECT_EQ(pattern.mFixedValue, 8u);
    using Range = std::pair<std::uint64_t, std::uint64_t>;
    // Ranges are half-open bit positions counted from the lowest bit, so {1, 2} is bit 1 alone.
    EXPECT_EQ(pattern.mVariables, (std::map<char, Range>{{'a', {1, 2}}, {'b', {0, 1}}}));
    // 13 is 1101 in binary. Its bit 2 is set, but "?" keeps that bit out of the mask, so the value
    // still matches; bit 1 gives a = 0 and bit 0 gives b = 1.
    EXPECT_EQ((13u & pattern.mFixedMask), pattern.mFixedValue);
    EXPECT_EQ(Splitter::FillPatternVariables(13, pattern), (Splitter::Variables{{"_a_", 0.0}, {"_b_", 1.0}}));

    EXPECT_EQ(Splitter::ParseBitPattern("aab").mVariables, (std::map<char, Range>{{'a', {1, 3}}, {'b', {0, 1}}}));
    // 6 is 110 in binary: the two upper bits form one number, 3, and b gets the 0 left over.
    EXPECT_EQ(Splitter::FillPatternVariables(6, Splitter::ParseBitPattern("aab")),
              (Splitter::Variables{{"_a_", 3.0}, {"_b_", 0.0}}));
    EXPECT_EQ(Splitter::ParseBitPattern("").mFixedMask, 0u);
    // 32 characters is the longest pattern accepted; one more is an error below. With all 32 bits
    // in one variable the result must stay unsigned and exact, which a double can hold and a float
    // cannot.
    const std::string longest(32, 'x');
    EXPECT_EQ(Splitter::ParseBitPattern(longest).mVariables.at('x'), (Range{0, 32}));
    EXPECT_EQ(Splitter::FillPatternVariables(0xffffffffu, Splitter::ParseBitPattern(longest)).at("_x_"),
              4294967295.0);

    // The bits of one letter must form a single run, whether another letter or a fixed bit
    // interrupts it.
    const std::pair<std::string, std::string> errors[] = {
        {"aba", "[param_splitter] pattern for variable a is not continguous: aba"},
        {"a1a", "[param_splitter] pattern for variable a is not continguous: a1a"},
        {longest + "x", "[param_splitter] bit_pattern is too long: " + longest + "x"},
    };
    for (const auto& [text, message] : errors)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Corvane::Test::MessageOf([&] { Splitter::ParseBitPattern(text); }), message);
    }
}

TEST_F(ParamSplitterTest, TheFirstMatchingCaseWritesItsTarget)
{
    ASSERT_EQ(LoadSplitter(R"(<case bit_pattern="1??" param="A" value="1"/><case bit_pattern="???" param="B" value="1"/>)"),
              "");
    // 5 is 101 and matches both patterns, so B staying at 0 shows that the search ends at the
    // first match.
    Index(5);
    EXPECT_EQ(std::make_pair(Get("A"), Get("B")), std::make_pair(1.0f, 0.0f));
    Index(2);
    EXPECT_EQ(std::make_pair(Get("A"), Get("B")), std::make_pair(1.0f, 1.0f));
}

TEST_F(ParamSplitterTest, FormulasSeeTheVariablesAndDiscreteTargetsTakeItems)
{
    // For the discrete Sel5 a formula's result is an item index, so 3 of the items 0 to 4 becomes
    // 0.75. For the continuous A the result is the normalised value itself.
    ASSERT_EQ(LoadSplitter(R"(<case bit_pattern="0aa" param="Sel5" value="_a_ * 0 + 3"/>
                              <case bit_pattern="10a" param="Sel5" value="7 - _a_"/>
                              <case bit_pattern="11a" param="A" value="_a_ - 0.5 * 5"/>)"),
              "");
    Index(1);
    EXPECT_FLOAT_EQ(Get("Sel5"), 0.75f);
    Index(4);
    EXPECT_FLOAT_EQ(Get("Sel5"), 1.0f) << "7 is clamped";
    // 5 is 101, so _a_ is 1 and the formula gives 6, which is also above the last item, 4.
    Index(5);
    EXPECT_FLOAT_EQ(Get("Sel5"), 1.0f);
    // Moves A away from 0 first, so that the 0 expected next can only come from the formula. With
    // _a_ = 1 it is 1 - 2.5; working from left to right would give 2.5 and clamp to 1 instead.
    Put("A", 0.5f);
    Index(7);
    EXPECT_FLOAT_EQ(Get("A"), 0.0f) << "-1.5 is clamped";
}

TEST_F(ParamSplitterTest, InvFlipsTheTargetEachTime)
{
    // An empty pattern has no fixed bits and so matches every source index. Each change of the
    // source then replaces A by 1 - A.
    ASSERT_EQ(LoadSplitter(R"(<case bit_pattern="" param="A" value="INV"/>)"), "");
    Put("A", 0.25f);
    Index(1);
    EXPECT_FLOAT_EQ(Get("A"), 0.75f);
    Index(3);
    EXPECT_FLOAT_EQ(Get("A"), 0.25f);
}

TEST_F(ParamSplitterTest, AMergeWritesTheTargetIntoItsBitsAndIgnoresItsEchoes)
{
    // The two low bits of Sel8 are tied to Sel4 in both directions: 5 is 101, so _a_ is 1 and Sel4
    // goes to item 1 of 4.
    ASSERT_EQ(LoadSplitter(R"(<case bit_pattern="?aa" param="Sel4" value="_a_" merge="1"/>)"), "");
    Index(5);
    EXPECT_FLOAT_EQ(Get("Sel4"), Item(1, 4));
    // Registered only now, so that the source change made by Index(5) is not among the recorded
    // calls.
    RecordingListener watcher;
    mController.RegisterController(Id("Sel8"), &watcher);
    Put("Sel4", Item(2, 4));
    EXPECT_EQ(SourceIndex(), 2u) << "the variable's bits are 2, the \"?\" bit is 0";
    ASSERT_EQ(watcher.mCalls.size(), 1u);
    // The merge writes the source under the splitter's own origin, by which it can tell its echo
    // from an edit.
    EXPECT_EQ(watcher.mCalls[0].mOrigin, Action<ParamSplitter>().GetOrigin());
    EXPECT_FLOAT_EQ(Get("Sel4"), Item(2, 4)) << "the source's echo is not split again";

    // A forward write into the merge target is not written back.
    Index(7);
    // 7 is 111, so _a_ is 3, the last item of Sel4. A write-back would clear the "?" bit and turn
    // the source into 3, which the next line would catch.
    EXPECT_FLOAT_EQ(Get("Sel4"), 1.0f);
    EXPECT_EQ(SourceIndex(), 7u);
    // Re-announcements and MIDI controller changes of the target are not merged.
    Put("Sel4", 0.0f, 1, ParamOrigin::kMidiController);
    mController.RefreshSlotListeners(1);
    EXPECT_EQ(SourceIndex(), 7u);
    EXPECT_FLOAT_EQ(Get("Sel4"), 1.0f) << "the source's re-announcement recomputes the target";
}

TEST_F(ParamSplitterTest, AFailingFormulaIsLoggedAndWritesNothing)
{
    // Neither formula can be evaluated: one lacks an operand, the other uses a variable its
    // pattern does not define. Loading still succeeds, because the failure only shows when a case
    // matches.
    ASSERT_EQ(LoadSplitter(R"(<case bit_pattern="1??" param="A" value="1 +"/><case bit_pattern="" param="B" value="_z_"/>)"),
              "");
    Put("A", 0.5f);
    EXPECT_NO_THROW(Index(4));
    EXPECT_FLOAT_EQ(Get("A"), 0.5f);
    EXPECT_NO_THROW(Index(1));
    EXPECT_FLOAT_EQ(Get("B"), 0.0f);
    const auto lines = mLog.Lines();
    // One line per failed notification. A count of exactly 2 also shows that index 4, whose first
    // case fails, does not go on to the second case, which would log a third.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("| description | error | [param_splitter] ") != std::string::npos;
                            }),
              2);
}

TEST_F(ParamSplitterTest, CreationErrors)
{
    struct Case
    {
        const char* source;
        const char* cases;
        const char* message;
    };
    // In the last row Sel4 needs two bits for its four items while "a" offers one, so a merge
    // could not store items 2 and 3. The two rows before it break the other merge rules: a single
    // variable and a discrete target.
    const Case cases[] = {
        {"Nope", "", "[param_splitter] source param not found"},
        {"A", "", "[param_splitter] source param must be discrete: A"},
        {"Sel8", "<other/>", "[param_splitter] unknown node 'other'"},
        {"Sel8", R"(<case param="A" value="1"/>)", "Attribute (bit_pattern) required not defined"},
        {"Sel8", R"(<case bit_pattern="1" value="1"/>)", "Attribute (param) required not defined"},
        {"Sel8", R"(<case bit_pattern="1" param="A"/>)", "Attribute (value) required not defined"},
        {"Sel8", R"(<case bit_pattern="aba" param="A" value="1"/>)",
         "[param_splitter] pattern for variable a is not continguous: aba"},
        {"Sel8", R"(<case bit_pattern="ab" param="Sel4" value="1" merge="1"/>)",
         "Only 1 variable is allowed when using the `merge` attribute "},
        {"Sel8", R"(<case bit_pattern="1a" param="A" value="1" merge="1"/>)",
         "Parameter declared with attribute `merge` are required to be discrete: `A`"},
        {"Sel8", R"(<case bit_pattern="1a" param="Sel4" value="1" merge="1"/>)",
         "The value does not fit in the bit pattern"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cases);
        EXPECT_EQ(LoadSplitter(c.cases, c.source), c.message);
    }
    // A refused element leaves no action behind in the slot.
    EXPECT_TRUE(mController.Live(1).mActions.empty());
    // A target the slot does not know is accepted; its writes go nowhere.
    EXPECT_EQ(LoadSplitter(R"(<case bit_pattern="" param="Nope" value="1"/>)"), "");
    EXPECT_NO_THROW(Index(3));
}

} // namespace
} // namespace Corvane::WrapperLib::Test
