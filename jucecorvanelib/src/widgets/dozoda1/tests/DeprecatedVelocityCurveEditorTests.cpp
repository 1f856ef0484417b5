// The legacy instrument's "velocitycurveeditor" built by the UI builder for
// a slot of that instrument: the parameter list checks, the curve read from
// and written to its parameters, and the fading velocity lines.

#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"
#include "jucecorvanelib/src/widgets/dozoda1/DeprecatedVelocityCurveEditor.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Ids 0 to 127 report played velocities and 128 holds the number of points. From 129 on, each
// point has two ids, x before y.
constexpr int kCount = 128;
constexpr int kFirstPair = 129;

/** 200 × 100 with points of 40 px: x spans 160 px, y 60 px. */
class LegacyVelocityEditorTest : public CurveBuildTest
{
protected:
    bool BuildLegacy(const std::string& components, bool legacy = true)
    {
        // Empties the tree before the next build, so an editor returned by an earlier Make must
        // not be used afterwards.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root,
                                                                             legacy ? 1 : 0, generator);
        const std::string path =
            Write("gui_xml/main.xml", R"(<gui syntax_version="2"><components x="0" y="0" w="1000" h="400">)" +
                                          components + "</components></gui>");
        return recording->BuildUI(path, legacy ? DeclarativeUI::UIBuilder::kLegacyInstrument : "");
    }
    static std::string Xml(int nbIds, const std::string& attributes = "")
    {
        std::string params;
        for (int id = 0; id < nbIds; ++id)
            params += R"(<multiple_params param=")" + std::to_string(id) + R"("/>)";
        return R"(<velocitycurveeditor title="V" x="0" y="0" w="200" h="100" )" + attributes + ">" + params +
               "</velocitycurveeditor>";
    }
    DeprecatedVelocityCurveEditor* Make(int pairs = 4, const std::string& attributes = "")
    {
        // Four pairs make 129 + 8 = 137 parameters, with the ids 0 to 136.
        EXPECT_TRUE(BuildLegacy(Xml(kFirstPair + 2 * pairs, attributes))) << recording->GetLastError();
        auto* editor = dynamic_cast<DeprecatedVelocityCurveEditor*>(recording->FindComponent("V"));
        generator.values.clear();
        return editor;
    }
    // The count is a choice among 0 to pairs points, hence one item more than there are pairs. The
    // value is put in the middle of its step, 4 points giving 4.5 / 5 = 0.9, so float rounding
    // can't tip it into the next one.
    void SetCount(int points, int pairs = 4)
    {
        generator.params[kCount].items.assign(static_cast<std::size_t>(pairs + 1), "n");
        generator.params[kCount].value = (static_cast<float>(points) + 0.5f) / static_cast<float>(pairs + 1);
    }
    // Takes x and y in turn for each point. It changes only the fake's values, so an editor that
    // already exists has to be told separately.
    void SetPairs(const std::vector<float>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            generator.params[kFirstPair + static_cast<int>(i)].value = values[i];
    }
    void Report(DeprecatedVelocityCurveEditor& editor, int id, float value)
    {
        generator.params[id].value = value;
        editor.UpdateViewFromModel(id);
    }
    float Written(int id) const
    {
        // The newest write comes first in this search, and −1 stands for no write at all.
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        return -1.0f;
    }
    // Counts the writes, where Written gives only the last value, so that a test can notice
    // repeated ones.
    int WritesTo(int id) const
    {
        return static_cast<int>(std::count_if(generator.values.begin(), generator.values.end(),
                                              [id](const auto& write) { return write.paramId == id; }));
    }
};

TEST_F(LegacyVelocityEditorTest, OnlyTheLegacySlotGetsTheLegacyEditor)
{
    EXPECT_NE(Make(4, R"(firstxaxisfixed="1" gap-size="3")"), nullptr);
    // The gap size is evaluated as an expression, so trailing text fails the whole build instead
    // of being dropped.
    EXPECT_FALSE(BuildLegacy(Xml(kFirstPair + 8, R"(gap-size="3x")")));
    EXPECT_NE(recording->GetLastError().find("Unknown character or missing operator in expression:\n3x\n"),
              std::string::npos)
        << recording->GetLastError();
    ASSERT_TRUE(BuildLegacy(Xml(kFirstPair + 8), false)) << recording->GetLastError();
    EXPECT_EQ(dynamic_cast<DeprecatedVelocityCurveEditor*>(recording->FindComponent("V")), nullptr);
    EXPECT_NE(dynamic_cast<VelocityCurveEditor*>(recording->FindComponent("V")), nullptr);
}

TEST_F(LegacyVelocityEditorTest, IncompleteParameterListsAreRefused)
{
    // 136 ids leave the last point without its y, and 100 end before the count parameter is
    // reached.
    for (const int ids : {kFirstPair + 7, 100})
    {
        EXPECT_FALSE(BuildLegacy(Xml(ids))) << ids;
        EXPECT_EQ(BuildError(), "Velocity curve editor - Wrong number of curve parameters") << ids;
    }
}

TEST_F(LegacyVelocityEditorTest, TheCountParameterResetsTheCurveAndPairsPlaceThePoints)
{
    // The values are set before Make, because the editor takes its first curve from them while it
    // is built.
    SetCount(4);
    SetPairs({0.0f, 0.0f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f});
    DeprecatedVelocityCurveEditor* editor = Make();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetPointCount(), 4);
    // The pair (0.5, 0.5) gives x = 0.5 × 160 = 80 and y = (1 − 0.5) × 60 = 30, as y pixels grow
    // downwards.
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(80, 30)) << "from its pair";
    EXPECT_TRUE(generator.values.empty()) << "reading never writes";

    // Pairs past the count are ignored; a new count resets to the corner.
    Report(*editor, kFirstPair + 8, 0.3f);
    SetCount(3);
    // The new count reaches the editor only with this call. It rebuilds the points but doesn't
    // read their pairs, which still hold the old curve.
    editor->UpdateViewFromModel(kCount);
    ASSERT_EQ(editor->GetPointCount(), 3);
    // In parameter terms this place is (1, 1), and the one of the last point below is (1, 0).
    EXPECT_EQ(editor->GetPoint(1).getPosition(), juce::Point<int>(160, 0));
    EXPECT_EQ(editor->GetPoint(2).getPosition(), juce::Point<int>(160, 60)) << "at the bottom right until read";
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(LegacyVelocityEditorTest, EditsWriteTheCountAndEveryPair)
{
    SetPairs({0.0f, 0.0f, 1.0f, 1.0f});
    DeprecatedVelocityCurveEditor* editor = Make();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->GetPointCount(), 2);
    // The new point is centred on the click at the position (80, 30), which is 80 / 160 = 0.5
    // across and 1 − 30 / 60 = 0.5 up.
    editor->mouseDown(Mouse(*editor, 100.0f, 50.0f, kLeft));
    ASSERT_EQ(editor->GetPointCount(), 3);
    // The count is written as a share of the four possible points: 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(Written(kCount), 0.75f);
    EXPECT_FLOAT_EQ(Written(kFirstPair + 2), 0.5f);
    EXPECT_FLOAT_EQ(Written(kFirstPair + 3), 0.5f);
    // The former last point is now the third, so its x of 1 has to move on to the third pair.
    EXPECT_FLOAT_EQ(Written(kFirstPair + 4), 1.0f);

    // A drag of one point writes them all.
    generator.values.clear();
    auto& point = editor->GetPoint(1);
    point.mouseDown(Mouse(point, 2.0f, 2.0f, kLeft));
    point.mouseDrag(Mouse(point, 18.0f, 2.0f, kLeft, {2.0f, 2.0f}));
    // 16 px to the right take the point from 80 to 96, and 96 / 160 = 0.6.
    EXPECT_FLOAT_EQ(Written(kFirstPair + 2), 0.6f);
    // The press and the single drag event together write each of these ids just once, the unmoved
    // points included.
    for (const int id : {kCount, kFirstPair, kFirstPair + 1, kFirstPair + 4, kFirstPair + 5})
        EXPECT_EQ(WritesTo(id), 1) << id;

    // At the maximum a click adds nothing and still writes.
    editor->mouseDown(Mouse(*editor, 30.0f, 50.0f, kLeft));
    generator.values.clear();
    editor->mouseDown(Mouse(*editor, 60.0f, 50.0f, kLeft));
    EXPECT_EQ(editor->GetPointCount(), 4);
    // Four points of four give 1. The value was cleared before this click, so it must have been
    // written again although the curve is the same.
    EXPECT_FLOAT_EQ(Written(kCount), 1.0f);
}

TEST_F(LegacyVelocityEditorTest, PlayedVelocitiesFadeOverTwentyTicks)
{
    DeprecatedVelocityCurveEditor* editor = Make();
    ASSERT_NE(editor, nullptr);
    // A velocity of 0 and one above 1 start no line.
    for (const float ignored : {0.0f, 1.5f})
        Report(*editor, 3, ignored);
    EXPECT_FALSE(editor->IsFading());

    Report(*editor, 3, 0.5f);
    EXPECT_TRUE(editor->IsFading());
    // The level is the number of ticks left, so 20 means full opacity and 0 means that the line is
    // gone.
    EXPECT_EQ(editor->GetDisplayLevel(3), 20);
    const auto lineAlpha = [&] {
        juce::Image image(juce::Image::ARGB, 200, 100, true);
        {
            // The graphics context ends with its own block, because a renderer may finish its
            // drawing only then and the pixel is read right after it.
            juce::Graphics g(image);
            editor->Draw(g);
        }
        return image.getPixelAt(100, 95).getAlpha(); // (200 − 40) × 0.5 + 20
    };
    EXPECT_EQ(lineAlpha(), 255);
    // The ticks are called by hand, so the fade doesn't depend on real time. Ten of them take the
    // level from 20 to 10, about half the opacity.
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetDisplayLevel(3), 10);
    const int halfway = lineAlpha();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 255);

    Report(*editor, 3, 0.5f);
    EXPECT_EQ(editor->GetDisplayLevel(3), 20) << "a new report restarts at full opacity";
    for (int tick = 0; tick < 20; ++tick)
        editor->timerCallback();
    EXPECT_EQ(editor->GetDisplayLevel(3), 0);
    EXPECT_FALSE(editor->IsFading());
    // Nothing else is painted at this pixel, so the alpha there belongs to the velocity line
    // alone.
    EXPECT_EQ(lineAlpha(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
