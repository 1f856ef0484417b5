// The zoom ruler built from GUI files: the window its drags move and zoom,
// what it announces, the slots and what it paints.

#include "jucecorvanelib/src/widgets/rulers/ZoomRuler.h"
#include "jucecorvanelib/src/widgets/rulers/tests/RulerTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Pairs the ruler under test with a recorder of its signal, so a test can check the window and its
// announcements together.
class ZoomRulerTest : public RulerTest
{
protected:
    // Builds a 400 px wide, 40 px high ruler with the extra attributes and returns null when the
    // build or the lookup fails.
    ZoomRuler* Ruler(const std::string& attributes = {})
    {
        if (!BuildGui(R"(<zoomruler title="Z" x="0" y="0" w="400" h="40" )" + attributes + "/>"))
            return nullptr;
        auto* ruler = Get<ZoomRuler>("Z");
        if (ruler != nullptr)
        {
            // A new recorder for each ruler starts with an empty log, which the count of one
            // announcement per drag case relies on.
            recorder = std::make_unique<SignalRecorder>();
            recorder->Record(*ruler, "ZoomChanged");
        }
        return ruler;
    }
    std::pair<double, double> Window(const ZoomRuler& ruler) const { return {ruler.GetStart(), ruler.GetEnd()}; }

    std::unique_ptr<SignalRecorder> recorder;
};

TEST_F(ZoomRulerTest, DragsMoveAndZoomTheWindowInsideTheRange)
{
    struct Case
    {
        const char* what;
        std::string attributes;
        std::pair<double, double> window;
        juce::Point<int> press;
        juce::Point<int> to;
        std::pair<double, double> after;
    };
    // A horizontal drag shifts the window by its width times dx / 400: 0.25 * 100 / 400 = 0.0625,
    // so 0.5 becomes 0.4375. A vertical one divides the width by 1 + dy / 100: 20 px up gives 0.25
    // / 0.8 = 0.3125 around the pressed middle 0.375, hence 0.21875 to 0.53125. 80 px up would
    // give 1.25, which the range caps at 1.
    const std::vector<Case> cases{
        {"moves against the hand", "", {0.5, 0.75}, {200, 20}, {300, 20}, {0.4375, 0.6875}},
        {"stops at the end", "", {0.75, 1.0}, {200, 20}, {100, 20}, {0.75, 1.0}},
        {"zooms in at the left edge", "", {0.0, 1.0}, {0, 20}, {0, 30}, {0.0, 1.0 / 1.1}},
        {"zooms out around the press", "", {0.25, 0.5}, {200, 20}, {200, 0}, {0.21875, 0.53125}},
        {"zooms out at most to the range", "", {0.25, 0.5}, {200, 20}, {200, -60}, {0.0, 1.0}},
        {"cannot zoom without a factor", R"(max-zoom-factor="0")", {0.0, 1.0}, {200, 20}, {200, 30}, {0.0, 1.0}},
    };
    for (const Case& c : cases)
    {
        ZoomRuler* ruler = Ruler(c.attributes);
        ASSERT_NE(ruler, nullptr) << Message();
        // The slot takes the width first and the start second, while a case holds start and end.
        CallSlot<void(double, double)>(*ruler, "NewZoom", c.window.second - c.window.first, c.window.first);
        Gesture(*ruler, c.press, {c.to});
        EXPECT_NEAR(ruler->GetStart(), c.after.first, 1e-6) << c.what;
        EXPECT_NEAR(ruler->GetEnd(), c.after.second, 1e-6) << c.what;
        // A drag is announced once even when the window ends where it began, as in the cases that
        // stop at the end or cannot zoom.
        ASSERT_EQ(recorder->log.size(), 1u) << c.what;
        EXPECT_EQ(recorder->log[0], "ZoomChanged(" + Number(static_cast<float>(c.after.second - c.after.first)) +
                                        ", " + Number(static_cast<float>(c.after.first)) + ")")
            << c.what;
    }
}

TEST_F(ZoomRulerTest, TheWindowNeverShrinksBelowTheMinimum)
{
    ZoomRuler* ruler = Ruler(R"(max-zoom-factor="4")");
    ASSERT_NE(ruler, nullptr) << Message();
    // The smallest width is the inverse of the factor: 1 / 4.
    EXPECT_DOUBLE_EQ(ruler->GetMinVisible(), 0.25);
    std::vector<juce::Point<int>> steps;
    // Twenty steps of 10 px divide the width by 1.1 each, and they compound: 1.1 to the 15th is
    // about 4.18, so the limit is met after fifteen steps and the last five must leave the window
    // alone.
    for (int y = 30; y <= 220; y += 10)
        steps.push_back({200, y});
    Gesture(*ruler, {200, 20}, steps);
    EXPECT_NEAR(ruler->GetEnd() - ruler->GetStart(), 0.25, 1e-9);
    EXPECT_NEAR(ruler->GetStart(), 0.375, 1e-9) << "around the pressed middle";

    EXPECT_DOUBLE_EQ(Ruler()->GetMinVisible(), 1.0 / 512.0);
}

TEST_F(ZoomRulerTest, NewZoomIsStoredAsGivenAndTheNextStepClampsIt)
{
    ZoomRuler* ruler = Ruler();
    ASSERT_NE(ruler, nullptr) << Message();
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.5, 0.75);
    // Start 0.75 plus width 0.5 ends at 1.25, past the range, and the slot neither clamps nor
    // announces it.
    EXPECT_EQ(Window(*ruler), std::make_pair(0.75, 1.25));
    EXPECT_TRUE(recorder->log.empty());
    CallSlot<void(double, double)>(*ruler, "NewZoom", std::nan(""), 0.0);
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.0, 0.2);
    EXPECT_EQ(Window(*ruler), std::make_pair(0.75, 1.25)) << "a pair that shows nothing is refused";

    // One pixel to the right moves the window by just 0.00125, so the jump to 0.5 comes from
    // clamping the end to 1 with the width kept.
    Gesture(*ruler, {200, 20}, {{201, 20}});
    EXPECT_EQ(Window(*ruler), std::make_pair(0.5, 1.0));

    // A step more than 100 px up has no zoom factor: ignored, not announced.
    recorder->log.clear();
    // From 120 to 20 is a step of exactly 100 px, where 1 - 100 / 100 leaves a factor of zero to
    // divide by.
    Gesture(*ruler, {200, 120}, {{200, 20}});
    EXPECT_EQ(Window(*ruler), std::make_pair(0.5, 1.0));
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(ZoomRulerTest, ResetsAnnounceTheWholeRange)
{
    ZoomRuler* ruler = Ruler(R"(max-value="20")");
    ASSERT_NE(ruler, nullptr) << Message();
    EXPECT_FLOAT_EQ(ruler->GetMaxValue(), 20.0f);
    // Narrowing the window first gives the reset something to undo; as the slot is silent, the log
    // below holds just the two resets.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.5, 0.25);
    ruler->mouseDoubleClick(At(*ruler, {10, 10}, {10, 10}));
    EXPECT_EQ(Window(*ruler), std::make_pair(0.0, 1.0));
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.5, 0.25);
    CallSlot<void()>(*ruler, "ResetZoom");
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"ZoomChanged(1, 0)", "ZoomChanged(1, 0)"}));
    CallSlot<void(int)>(*ruler, "SetMaxValueInt", 3);
    EXPECT_FLOAT_EQ(ruler->GetMaxValue(), 3.0f);
}

TEST_F(ZoomRulerTest, ThePointerIsUnboundedUnlessDisplayed)
{
    ZoomRuler* ruler = Ruler();
    ASSERT_NE(ruler, nullptr) << Message();
    Gesture(*ruler, {50, 10}, {{50, 20}});
    // The pointer returns to the pressed point 50,10 and not to the point of release.
    ruler->mouseUp(At(*ruler, {50, 20}, {50, 10}));
    EXPECT_EQ(pointer.calls, (std::vector<std::string>{"unbounded", "restore 50,10"}));

    // The calls pile up in the fixture across rulers, so the first ruler's pair has to go before
    // the second is checked.
    pointer.calls.clear();
    ruler = Ruler(R"(display-mouse="1")");
    ASSERT_NE(ruler, nullptr) << Message();
    Gesture(*ruler, {50, 10}, {{50, 20}});
    ruler->mouseUp(At(*ruler, {50, 20}, {50, 10}));
    EXPECT_TRUE(pointer.calls.empty());
}

TEST_F(ZoomRulerTest, PaintsTheWindowsTicksOrOnlyItsBackground)
{
    ZoomRuler* ruler = Ruler(R"(bg-color="FF0000FF" fg-color="FFFFFFFF")");
    ASSERT_NE(ruler, nullptr) << Message();
    const auto paint = [&] {
        // The image starts out transparent, so a blue pixel can only come from Draw.
        juce::Image image(juce::Image::ARGB, 400, 40, true);
        juce::Graphics g(image);
        ruler->Draw(g);
        return image;
    };
    // [0.5, 0.75] of 10: values 5 .. 7.5 across 400 px, 160 px per unit.
    CallSlot<void(double, double)>(*ruler, "NewZoom", 0.25, 0.5);
    juce::Image image = paint();
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colours::white) << "the tick of 5";
    EXPECT_EQ(image.getPixelAt(160, 0), juce::Colours::white) << "the tick of 6";
    EXPECT_EQ(image.getPixelAt(100, 0), juce::Colours::blue);

    // A maximum of zero leaves no values to place ticks for; the samples below include column 0,
    // where the tick of 5 was.
    CallSlot<void(double)>(*ruler, "SetMaxValue", 0.0);
    image = paint();
    for (int x = 0; x < 400; x += 7)
        for (int y = 0; y < 40; y += 3)
            ASSERT_EQ(image.getPixelAt(x, y), juce::Colours::blue) << x << "," << y;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
