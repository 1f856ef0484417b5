// The joystick path built from GUI XML over recording parameters that
// report refreshing writes back: growing and shrinking the path, snapping,
// the edited point's mirror, random paths from a seeded generator and the
// feedback marker.

#include "jucecorvanelib/src/widgets/curves/JoystickPath.h"
#include "jucecorvanelib/src/widgets/curves/tests/CurveTestSupport.h"

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Ids: X 100…, Y 110…, synced rates 120…, unsynced rates 130…, then the
// single parameters.
constexpr int kLastActive = 140;
// Like the last active point, this has four items, and an index is written as index / 3: point 2
// is 2/3 and point 3 is 1.
constexpr int kEditedPoint = 141;
constexpr int kEditedX = 142;
constexpr int kFeedbackNext = 146;
constexpr int kFeedbackPosition = 147;

// The parameters are filled in before the path is built, because building takes them from the
// generator. Tests then act either as the user, through mouse handlers, or as the model, through
// Report().
class JoystickPathTest : public CurveBuildTest
{
protected:
    void SetUp() override
    {
        CurveBuildTest::SetUp();
        generator.notifyBack = true;
        for (int id : {kLastActive, kEditedPoint})
            generator.params[id].items.assign(4, "p");
        // Twelve items for a path of four points, so that a test can name a next point that the
        // path does not have.
        generator.params[kFeedbackNext].items.assign(12, "p");
        for (int i = 0; i < 4; ++i)
        {
            generator.params[100 + i].value = 0.5f;
            generator.params[110 + i].value = 0.5f;
        }
    }
    // The titles carry the path's own title "J" as a prefix, so "Edited X" is declared as "J
    // Edited X".
    static std::string Params(const std::vector<std::pair<std::string, int>>& params)
    {
        std::string xml;
        for (const auto& [title, id] : params)
            xml += R"(<multiple_params title="J )" + title + R"(" param=")" + std::to_string(id) + R"("/>)";
        return xml;
    }
    // The per-point parameters are declared by their first id alone; point i uses that id plus i,
    // so point 3 has X 103 and Y 113.
    static std::vector<std::pair<std::string, int>> AllParams()
    {
        return {{"First Point X", 100},        {"First Point Y", 110},          {"First Point Rate Synced", 120},
                {"First Point Rate UnSynced", 130}, {"Last Active Point Index", kLastActive},
                {"Edited Point", kEditedPoint}, {"Edited X", kEditedX},          {"Edited Y", 143},
                {"Feedback Next Point", kFeedbackNext}, {"Feedback Position In Segment", kFeedbackPosition}};
    }
    // With min-points at 1, the path can shrink until only point 0 is left.
    std::string Xml(const std::string& params, int nbPoints = 4)
    {
        return R"(<joystick-path title="J" x="0" y="0" w="400" h="400" nb-points=")" + std::to_string(nbPoints) +
               R"(" min-points="1">)" + params + "</joystick-path>";
    }
    JoystickPath* Build()
    {
        JoystickPath* path = BuildOne<JoystickPath>(Xml(Params(AllParams())), "J");
        // A fixed seed makes every run draw the same random numbers.
        if (path != nullptr)
            path->SeedRandom(7);
        return path;
    }
    void Report(JoystickPath& path, int id, float value)
    {
        // The value is stored before the path is told, since the call passes only the id and the
        // path has to fetch the value itself.
        generator.params[id].value = value;
        path.UpdateViewFromModel(id);
    }
    /** The last value written to the parameter, −1 when none. */
    float Written(int id) const
    {
        // Searched from the end, as one action may write the same parameter more than once.
        // Written values lie in 0 … 1, so −1 cannot be mistaken for one.
        for (auto it = generator.values.rbegin(); it != generator.values.rend(); ++it)
            if (it->paramId == id)
                return it->value;
        return -1.0f;
    }
    /** The pad pixel of a normalised position (80-pixel points). */
    static juce::Point<int> Pixel(float x, float y)
    {
        // An 80-pixel point in a 400-pixel pad leaves 320 pixels of travel, starting 40 from the
        // edge. Y is turned over because pixels count downwards: (0, 1) is pixel (40, 40) and
        // (0.5, 0.5) is (200, 200).
        return {static_cast<int>(x * 320.0f + 40.0f), static_cast<int>((1.0f - y) * 320.0f + 40.0f)};
    }
};

TEST_F(JoystickPathTest, ClicksGrowAndShrinkThePathAtItsEnd)
{
    JoystickPath* path = Build();
    ASSERT_NE(path, nullptr);
    Report(*path, kLastActive, 1.0f);
    ASSERT_EQ(path->GetLastActivePoint(), 3);
    EXPECT_TRUE(path->GetPoint(3).isVisible());
    // Drops what the growth itself wrote, so that the next check sees the click alone.
    generator.values.clear();

    path->mouseDown(Mouse(*path, 100.0f, 100.0f, kLeft));
    EXPECT_TRUE(generator.values.empty()) << "a full path takes no point";
    // Removing point 3 moves both the last active and the edited point to index 2, written as 2/3.
    path->mouseDown(Mouse(*path, 100.0f, 100.0f, kRight));
    EXPECT_FLOAT_EQ(Written(kLastActive), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Written(kEditedPoint), 2.0f / 3.0f);
    EXPECT_EQ(path->GetLastActivePoint(), 2);
    EXPECT_FALSE(path->GetPoint(3).isVisible());

    // Pixel 0 lies 40 pixels outside the travel, which would give x = −0.125 and y = 1.125; they
    // are written as 0 and 1.
    path->mouseDown(Mouse(*path, 0.0f, 0.0f, kLeft));
    EXPECT_EQ(path->GetLastActivePoint(), 3);
    EXPECT_FLOAT_EQ(Written(103), 0.0f) << "the pointer, clamped into the pad";
    EXPECT_FLOAT_EQ(Written(113), 1.0f);

    // Three presses are enough to get from index 3 to 0; the other two show that the path stops
    // there.
    for (int i = 0; i < 5; ++i)
        path->mouseDown(Mouse(*path, 0.0f, 0.0f, kRight));
    EXPECT_EQ(path->GetLastActivePoint(), 0) << "down to min-points − 1";
    EXPECT_EQ(path->GetEditedPoint(), 0) << "a lone point 0 is the edited one";
}

TEST_F(JoystickPathTest, DraggedPointsSnapOntoTheStartUnlessShiftIsHeld)
{
    JoystickPath* path = Build();
    ASSERT_NE(path, nullptr);
    Report(*path, kLastActive, 1.0f);
    struct Case
    {
        int index;
        int mods;
        float x;
    };
    // The pixel is a whole number, so 0.52 does not come back exactly: 206.4 is cut to 206, and
    // (206 − 40) / 320 is 0.51875.
    const float moved = (static_cast<float>(Pixel(0.52f, 0.48f).x) - 40.0f) / 320.0f;
    // Point 1 is close enough to the start to snap to 0.5, Shift keeps point 2 where it was
    // dropped, and point 0 is the start itself and has nothing to snap to.
    for (const Case& c : std::vector<Case>{{1, 0, 0.5f}, {2, juce::ModifierKeys::shiftModifier, moved}, {0, 0, moved}})
    {
        generator.values.clear();
        // The event sits at (0, 0) and matters only for its modifiers; the dragged place comes
        // from the position argument.
        path->OnPointDragged(path->GetPoint(c.index), c.index, Pixel(0.52f, 0.48f), Mouse(*path, 0, 0, kLeft | c.mods));
        EXPECT_FLOAT_EQ(Written(100 + c.index), c.x) << "point " << c.index;
        // Brings the points back to the centre for the next case. After point 0's own case this is
        // skipped, so it stays off centre and the double click below has something to move.
        if (c.index != 0)
            for (int i = 0; i < 4; ++i)
                generator.params[100 + i].value = generator.params[110 + i].value = 0.5f;
    }

    generator.values.clear();
    path->OnPointDoubleClicked(path->GetPoint(1), 1, Mouse(*path, 0, 0, kLeft));
    EXPECT_TRUE(generator.values.empty()) << "only point 0 recentres";
    path->OnPointDoubleClicked(path->GetPoint(0), 0, Mouse(*path, 0, 0, kLeft));
    EXPECT_FLOAT_EQ(Written(100), 0.5f);
    EXPECT_FLOAT_EQ(Written(110), 0.5f);
}

TEST_F(JoystickPathTest, TheEditedPointStaysOnThePathAndIsMirrored)
{
    JoystickPath* path = Build();
    ASSERT_NE(path, nullptr);
    Report(*path, kLastActive, 2.0f / 3.0f);
    EXPECT_EQ(path->GetEditedPoint(), 1) << "a growing path moves off point 0";
    EXPECT_TRUE(path->GetPoint(1).look.circled);

    // Set without a report: the path has to fetch point 2's value when that point becomes the
    // edited one.
    generator.params[102].value = 0.25f;
    // A value of 1 asks for index 3, but the path ends at 2, so the request is corrected and 2/3
    // is written back.
    Report(*path, kEditedPoint, 1.0f);
    EXPECT_EQ(path->GetEditedPoint(), 2) << "written back to the last active point";
    EXPECT_FLOAT_EQ(Written(kEditedPoint), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(Written(kEditedX), 0.25f) << "the mirror takes the point's values";
    EXPECT_FALSE(path->GetPoint(1).look.circled);

    // The edited point is 2 by now, so the mirror's change goes to X parameter 102.
    Report(*path, kEditedX, 0.75f);
    EXPECT_FLOAT_EQ(Written(102), 0.75f) << "and writes them back";

    Report(*path, kLastActive, 0.0f);
    EXPECT_EQ(path->GetEditedPoint(), 0);
}

TEST_F(JoystickPathTest, RandomPathsKeepPointZeroAndStayInTheUnitSquare)
{
    JoystickPath* path = Build();
    ASSERT_NE(path, nullptr);
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        path->SeedRandom(seed);
        generator.values.clear();
        // Called by its slot name.
        DeclarativeUI::Test::SlotFunctionCall<void()>(*path, "GenerateRandomPath");
        EXPECT_GE(path->GetLastActivePoint(), 1) << seed;
        // Every write is checked, the indexes as well as the coordinates, so anything outside 0 …
        // 1 would show up.
        for (const auto& write : generator.values)
        {
            EXPECT_NE(write.paramId, 100) << "point 0 stays";
            EXPECT_NE(write.paramId, 110);
            EXPECT_GE(write.value, 0.0f);
            EXPECT_LE(write.value, 1.0f);
        }
    }
}

TEST_F(JoystickPathTest, TheFeedbackMarkerFollowsTheSegmentInPlay)
{
    JoystickPath* path = Build();
    ASSERT_NE(path, nullptr);
    // Point 0 moves to pixel x = 40 and point 1 to 360, both at y = 200, so half way between them
    // is (200, 200).
    Report(*path, 100, 0.0f);
    Report(*path, 101, 1.0f);
    struct Case
    {
        int next;
        float position;
        bool shown;
    };
    // The marker is hidden at the very start of a segment, for a next point beyond the path, and
    // for next point 0, which has no segment leading to it.
    for (const Case& c : std::vector<Case>{{1, 0.0f, false}, {9, 0.5f, false}, {0, 0.5f, false}, {1, 0.5f, true}})
    {
        // Aims at the middle of the item's twelfth of the range, so rounding cannot pick a
        // neighbour: item 1 is 1.5 / 12 = 0.125.
        Report(*path, kFeedbackNext, (static_cast<float>(c.next) + 0.5f) / 12.0f);
        Report(*path, kFeedbackPosition, c.position);
        juce::Point<float> centre;
        EXPECT_EQ(path->GetFeedbackMarker(centre), c.shown) << c.next << "," << c.position;
        if (c.shown)
        {
            EXPECT_EQ(centre, juce::Point<float>(200.0f, 200.0f)) << "half way from point 0 to point 1";
        }
    }
}

TEST_F(JoystickPathTest, MissingParametersAndTooFewPointsAreRefused)
{
    // Takes the title without its "J " prefix, as AllParams() lists it.
    auto without = [](const std::string& title) {
        std::vector<std::pair<std::string, int>> params = AllParams();
        params.erase(std::remove_if(params.begin(), params.end(), [&](const auto& p) { return p.first == title; }),
                     params.end());
        return Params(params);
    };
    struct Case
    {
        std::string xml;
        std::string message;
    };
    const std::vector<Case> cases{
        {Xml(without("First Point X")), "JoystickPath mandatory X or Y param missing"},
        {Xml(without("Feedback Next Point")), "JoystickPath mandatory feedback param missing"},
        {Xml(Params(AllParams()), 1), "JoystickPath nb-points must be at least 2"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildComponents(c.xml)) << c.message;
        // Only part of the text is compared, so a message may have more around it.
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }

    // Four parameters a point, of the instrument the GUI is built for.
    presetManager.paramIds.assign(40, 0);
    // Forty parameters at four a point allow ten points; eleven is the first count refused.
    EXPECT_FALSE(BuildComponents(Xml(Params(AllParams()), 11)));
    EXPECT_NE(BuildError().find("attribute nb-points too big: 11 (max 10)"), std::string::npos) << BuildError();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
