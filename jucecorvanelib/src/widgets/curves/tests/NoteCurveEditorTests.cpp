// The note curve editor built from GUI XML over recording data parameters:
// its stored block, the checks on blocks read back, the engine's table and
// the played-note markers.

#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// The XML helper declares ids from 0 upwards, so 0 to 127 stand for the notes, 128 holds the
// stored curve block and 129 receives the table.
constexpr int kCurve = 128;
constexpr int kTable = 129;

class NoteCurveEditorTest : public CurveBuildTest
{
protected:
    // Only x[1] and y[0] are set and the rest stays at the block's defaults, which gives the
    // points (0, 1) and (1, 0) with y counted downwards.
    static NoteCurveBlock Rising()
    {
        NoteCurveBlock block;
        block.count = 2;
        block.x[1] = 1.0f;
        block.y[0] = 1.0f;  // bottom left to top right
        return block;
    }
    // nbIds is a count, not the last id: 130 includes the table parameter, while 129 stops at the
    // curve block.
    std::string Xml(int nbIds, const std::string& attributes = {})
    {
        std::string params;
        for (int id = 0; id < nbIds; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<notecurveeditor title="N" x="0" y="0" w="508" h="200" max-points="32" segment-color="FFFFFFFF" )" + attributes + ">" +
               params + "</notecurveeditor>";
    }
    NoteCurveEditor* Build(const std::vector<std::uint8_t>& bytes, const std::string& attributes = {})
    {
        // The block has to be in place before the build, because the editor reads it while it is
        // being created.
        generator.params[kCurve].bytes = bytes;
        return BuildOne<NoteCurveEditor>(Xml(130, attributes), "N");
    }
    // Searches backwards so that the latest table written is the one returned. Without a table
    // write the result is empty, which the caller's size check turns into a failure.
    std::vector<float> Table() const
    {
        for (auto it = generator.data.rbegin(); it != generator.data.rend(); ++it)
            if (it->paramId == kTable)
            {
                std::vector<float> table(it->bytes.size() / 4);
                std::memcpy(table.data(), it->bytes.data(), table.size() * 4);
                return table;
            }
        return {};
    }
};

TEST_F(NoteCurveEditorTest, ABlockRoundTripsThroughItsLittleEndianLayout)
{
    NoteCurveBlock block;
    block.count = 3;
    block.x = {0.0f, 0.25f, 1.0f};
    block.y = {0.5f, 0.75f, 0.125f};
    block.tension = {-2.0f, 3.5f};
    const std::vector<std::uint8_t> bytes = block.ToBytes();
    ASSERT_EQ(bytes.size(), NoteCurveBlock::kSize);
    // Copies the four bytes out instead of casting the pointer, since a byte offset into the
    // vector need not be a valid float address.
    auto at = [&bytes](std::size_t offset) {
        float f;
        std::memcpy(&f, bytes.data() + offset, 4);
        return f;
    };
    // The low byte of the count comes first. After the 4-byte count come 32 x values, so y starts
    // at 4 + 32 × 4 = 132 and tension at 132 + 128 = 260; the extra 4 picks the second entry of
    // each array.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_FLOAT_EQ(at(4 + 4), 0.25f);
    EXPECT_FLOAT_EQ(at(132 + 4), 0.75f);
    EXPECT_FLOAT_EQ(at(260 + 4), 3.5f);
    const NoteCurveBlock back = NoteCurveBlock::FromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.x, block.x);
    EXPECT_EQ(back.y, block.y);
    EXPECT_EQ(back.tension, block.tension);

    NoteCurveEditor* editor = Build(bytes);
    ASSERT_NE(editor, nullptr) << recording->GetLastError();
    EXPECT_EQ(editor->GetNbPoints(), 3);
    EXPECT_FLOAT_EQ(editor->GetModel().tension[0], -2.0f);
}

TEST_F(NoteCurveEditorTest, CorruptedBlocksAreLoggedAndRepaired)
{
    struct Case
    {
        std::int32_t count;
        std::size_t size;
        int points;
    };
    // A count of 1 is raised to 2 and a count of 40 is cut to 32. The third case has a count in
    // range but is cut to 100 bytes, and its three points are still kept.
    for (const Case& c : std::vector<Case>{{1, NoteCurveBlock::kSize, 2}, {40, NoteCurveBlock::kSize, 32}, {3, 100, 3}})
    {
        NoteCurveBlock block = Rising();
        block.count = c.count;
        std::vector<std::uint8_t> bytes = block.ToBytes();
        bytes.resize(c.size);
        // The sink must exist before the build, since the message is logged while the editor is
        // created.
        Corvane::Test::CapturingLogSink sink;
        NoteCurveEditor* editor = Build(bytes);
        ASSERT_NE(editor, nullptr) << c.count;
        EXPECT_TRUE(sink.Contains("Note curve editor : corrupted preset data")) << c.count << "/" << c.size;
        EXPECT_EQ(editor->GetNbPoints(), c.points) << c.count;

        // Emptied so that the second check cannot pass on the message left by the build. Unlike
        // the build, which repairs the block and carries on, ConsumeGuiData also reports the bad
        // block by returning false.
        sink.Clear();
        EXPECT_FALSE(editor->ConsumeGuiData(bytes.data(), bytes.size())) << "read back from the parameter";
        EXPECT_TRUE(sink.Contains("corrupted preset data"));
    }
}

TEST_F(NoteCurveEditorTest, AWidgetsScaleIsAWholeNumberInItsRangeOrRefusesTheFile)
{
    // "Whole" in the test's name means that the entire text must be the number, not that it must
    // be an integer: "12abc" and "0,5" fail on their trailing characters, "0" lies below 0.01, and
    // 1.5 is accepted further down.
    for (const std::string text : {"12abc", "nan", "-3", "", "0", "1e40", "0,5"})
    {
        generator.params[kCurve].bytes = Rising().ToBytes();
        EXPECT_FALSE(BuildComponents(Xml(130, R"(widgets-scale=")" + text + R"(")"))) << text;
        EXPECT_EQ(BuildError(), "attribute widgets-scale of notecurveeditor is not a number from 0.01 to 100: \"" +
                                    text + "\"");
    }
    EXPECT_NE(Build(Rising().ToBytes(), R"(widgets-scale="1.5")"), nullptr) << recording->GetLastError();
}

TEST_F(NoteCurveEditorTest, TheTableParameterIsRequiredOnlyWhenSending)
{
    // 129 ids end at the curve block, so the table parameter is absent. Sending is the default,
    // hence the refusal; the same list is accepted below once sending is turned off.
    EXPECT_FALSE(BuildComponents(Xml(129)));
    EXPECT_NE(BuildError().find("Note curve editor - Wrong number of parameters"), std::string::npos) << BuildError();

    generator.params[kCurve].bytes = Rising().ToBytes();
    NoteCurveEditor* editor = BuildOne<NoteCurveEditor>(Xml(129, R"(send-to-processor="0")"), "N");
    ASSERT_NE(editor, nullptr) << recording->GetLastError();
    EXPECT_FALSE(editor->IsSendingToProcessor());
    editor->SendCurveToParameters();
    // Without this check the loop below would pass when nothing at all had been written.
    ASSERT_FALSE(generator.data.empty());
    for (const auto& write : generator.data)
    {
        EXPECT_EQ(write.paramId, kCurve) << "no table";
        EXPECT_EQ(write.bytes.size(), NoteCurveBlock::kSize);
        EXPECT_FALSE(write.notify);
    }
}

TEST_F(NoteCurveEditorTest, TheEnginesTableRisesWithTheCurveToTheLastNote)
{
    for (const std::string scale : {"1", "2"})
    {
        NoteCurveEditor* editor = Build(Rising().ToBytes(), R"(widgets-scale=")" + scale + R"(")");
        ASSERT_NE(editor, nullptr) << recording->GetLastError();
        // Drops earlier writes, so that Table() can only find what this send produced.
        generator.data.clear();
        editor->SendCurveToParameters();
        const std::vector<float> table = Table();
        ASSERT_EQ(table.size(), 128u);
        EXPECT_NEAR(table.front(), 0.0f, 0.02f) << scale;
        EXPECT_NEAR(table.back(), 1.0f, 0.02f) << scale;
        // One float per note means that note 64 sits at 64 / 127 = 0.504 on the straight line,
        // well inside the tolerance.
        EXPECT_NEAR(table[64], 0.5f, 0.02f) << "a straight line at tension 0";
        // The small slack lets neighbouring entries differ by float rounding without counting as a
        // fall.
        for (std::size_t i = 1; i < table.size(); ++i)
            EXPECT_GE(table[i], table[i - 1] - 1e-6f) << "note " << i << ", scale " << scale;
        EXPECT_NE(table.back(), 0.0f) << "no unfinished tail";
    }
}

TEST_F(NoteCurveEditorTest, ThirtyTwoPointsFillTheBlock)
{
    NoteCurveBlock block;
    block.count = 32;
    for (int i = 0; i < 32; ++i)
    {
        // Dividing by 31 rather than 32 puts the last of the 32 points exactly on x = 1.
        block.x[static_cast<std::size_t>(i)] = static_cast<float>(i) / 31.0f;
        block.y[static_cast<std::size_t>(i)] = 0.5f;
    }
    for (int i = 0; i < 31; ++i)
        block.tension[static_cast<std::size_t>(i)] = 1.0f;
    NoteCurveEditor* editor = Build(block.ToBytes());
    ASSERT_NE(editor, nullptr);
    generator.data.clear();
    editor->SendCurveToParameters();
    ASSERT_FALSE(generator.data.empty());
    // The first write after the clear is taken to be the curve block, so this depends on the block
    // being sent before the table.
    const NoteCurveBlock sent = NoteCurveBlock::FromBytes(generator.data.front().bytes.data(),
                                                          generator.data.front().bytes.size());
    EXPECT_EQ(sent.count, 32);
    EXPECT_NEAR(sent.tension[30], 1.0f, 1e-4f) << "all 31 segments";
    EXPECT_NEAR(sent.x[31], 1.0f, 1e-6f);
}

TEST_F(NoteCurveEditorTest, PlayedNotesFlashMarkersThatFade)
{
    NoteCurveEditor* editor = Build(Rising().ToBytes());
    ASSERT_NE(editor, nullptr);
    generator.params[60].value = 1.0f;
    // The call passes only an id, so the value has to be in the parameter before the editor is
    // told about it.
    editor->UpdateViewFromModel(60);
    EXPECT_EQ(editor->GetMarkerHeight(60), 200) << "a full-height bar";
    EXPECT_EQ(editor->GetNoteCounter(60), NoteCurveEditor::kFadeTicks);
    generator.params[61].value = 0.5f;
    editor->UpdateViewFromModel(61);
    EXPECT_EQ(editor->GetMarkerHeight(61), 0) << "below 1: no solid bar";
    EXPECT_TRUE(editor->IsFading());
    // Paints once while markers are fading. No pixel is checked; the step only has to run through.
    juce::Image image(juce::Image::ARGB, 508, 200, true);
    {
        juce::Graphics g(image);
        editor->Draw(g);
    }
    // The ticks are called by hand, so the test does not wait for a running timer. IsFading()
    // turns false only if note 61 has run out as well as note 60.
    for (int tick = 0; tick < NoteCurveEditor::kFadeTicks; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetNoteCounter(60), 0);
    EXPECT_FALSE(editor->IsFading());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
