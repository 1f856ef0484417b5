// The "loopablemultisegment" editor built by the UI builder over a parameter
// block with a loop: pin drags, sustain choice by double click, the loop
// kept on its points through insertions, removals and outside changes, and
// the loop region's drawing.

#include "jucecorvanelib/src/widgets/LoopableMultipointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/MsegRegenDrawingFeature.h"
#include "jucecorvanelib/src/widgets/tests/MsegTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Loopable = LoopableMultipointEnvelopEditor;
constexpr int kMax = 16;
// A point index k is stored as the normalised value k / (kMax - 1), so with 16 possible points
// index 3 is 3/15 = 0.2.
constexpr float kStep = 1.0f / 15.0f;

/** Five points 200 px apart in an 800 × 400 editor, N = 16. */
class LoopableEditorTest : public ::testing::Test, public MsegFixture
{
protected:
    LoopableEditorTest() { tag = "loopablemultisegment"; }

    // Takes the loop start and end as point indices and stores them as multiples of kStep. The
    // parameters are set before the editor is made, so it starts from them. An exception replaces
    // an assertion here because the method must return a reference.
    Loopable& MakeLoopable(int start, int end, bool loopMode, const std::string& attributes = "",
                           const std::vector<float>& xs = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
    {
        Declare(kMax, {"EnvelopLastActivePointIndex", "Env Edited Point", "Env Loop Start", "Env Sustain Point",
                       "Env Display Sust Point"});
        for (const char* name : {"Env Loop Start", "Env Sustain Point"})
            generator.params[Id(name)].items.assign(kMax, "i");
        // The x values are fractions of the width, so 0.25 is 200 px of 800; the points all start
        // at level 0.5.
        SetPoints(xs, std::vector<float>(xs.size(), 0.5f));
        Set("Env Loop Start", static_cast<float>(start) * kStep);
        Set("Env Sustain Point", static_cast<float>(end) * kStep);
        Set("Env Display Sust Point", loopMode ? 1.0f : 0.0f);
        auto* editor = dynamic_cast<Loopable*>(&Make("segment-color=\"ffff0000\" " + attributes));
        if (editor == nullptr)
            throw std::runtime_error("not a loopable editor");
        return *editor;
    }
    int StartId() const { return Id("Env Loop Start"); }
    int SustainId() const { return Id("Env Sustain Point"); }
    /** Drags a pin with the mouse so that its anchor lands on point k's centre. */
    void DragPinTo(Loopable& editor, int pin, int k)
    {
        LooperPin& component = editor.GetPin(pin);
        // The start pin marks its point with its left edge and the end pin with its right edge, so
        // the distance to travel is measured from a different side for each.
        const int anchor = pin == 0 ? component.getX() : component.getRight();
        const float dx = static_cast<float>(editor.Cx(k) - anchor);
        component.mouseDown(Mouse(component, 3.0f, 3.0f, kLeft));
        // The press position (3, 3) is passed along as the origin of the drag, so the pin moves by
        // dx wherever inside it the mouse went down.
        component.mouseDrag(Mouse(component, 3.0f + dx, 3.0f, kLeft, 3.0f, 3.0f));
        component.mouseUp(Mouse(component, 3.0f + dx, 3.0f, kLeft, 3.0f, 3.0f));
    }
    // An index of -1 would reach the parameter as -1/15, so a negative value in the list means
    // that an invalid point was written.
    static bool NoNegativeWrite(const std::vector<ValueWrite>& writes)
    {
        for (const ValueWrite& write : writes)
            if (write.value < 0.0f)
                return false;
        return true;
    }
};

TEST_F(LoopableEditorTest, TheBuilderMakesTheEditorWithPinsOnTheLoop)
{
    Loopable& editor = MakeLoopable(1, 3, true, "pin-size=\"0.1\" pin-color=\"ff00ff00\" support-empty-loop=\"1\"");
    EXPECT_EQ(editor.GetLoopStart(), 1);
    EXPECT_EQ(editor.GetLoopEnd(), 3);
    EXPECT_TRUE(editor.IsLoopMode());
    EXPECT_TRUE(editor.supportEmptyLoop);
    EXPECT_FALSE(editor.loopOnLastPoint);
    EXPECT_EQ(editor.pinColour, juce::Colour(0xFF00FF00u));
    EXPECT_EQ(editor.loopColour, juce::Colour(0xFFFF0000u)) << "absent attributes keep their default";
    const LooperPin& start = editor.GetPin(0);
    const LooperPin& end = editor.GetPin(1);
    EXPECT_EQ(start.getName(), "EnvStartPin");
    EXPECT_EQ(end.getName(), "EnvEndPin");
    // The pin size is a fraction of the editor's height: 0.1 of 400 px gives 40 px, where the
    // width would give 80.
    EXPECT_EQ(start.getBounds(), juce::Rectangle<int>(editor.Cx(1), 0, 40, 40));
    EXPECT_EQ(end.getRight(), editor.Cx(3));
    EXPECT_TRUE(start.isVisible() && end.isVisible());

    // A second element name makes the builder wrap the same editor type in the regenerating
    // drawing feature.
    tag = "regen-drawing_loopablemultisegment";
    Reset();
    ASSERT_TRUE(Build(Element("segment-color=\"ffff0000\""))) << builder->GetLastError();
    EXPECT_NE(Find<MsegRegenDrawingFeature<Loopable>>(), nullptr);
}

TEST_F(LoopableEditorTest, PinDragsStopAtTheLoopRules)
{
    // Pin 0 is the loop start and pin 1 the loop end; the other numbers are point indices.
    struct Case
    {
        const char* what;
        std::string attributes;
        int start, end, pin, onto;
        int expectedStart, expectedEnd;
        float written; // the value written to the moved pin's parameter
    };
    // With five points the last index is 4. By default the end stops at 3, and start and end stay
    // at least one point apart: an end dropped on start 1 lands on 2, a start dropped on end 3
    // lands on 2. Each attribute lifts one of these two limits.
    const Case cases[] = {
        {"end onto the last point", "", 0, 1, 1, 4, 0, 3, 3 * kStep},
        {"end onto the last point, allowed", "loop-on-last-point=\"1\"", 0, 1, 1, 4, 0, 4, 4 * kStep},
        {"end onto the start", "", 1, 3, 1, 1, 1, 2, 2 * kStep},
        {"start onto the end", "", 0, 3, 0, 3, 2, 3, 2 * kStep},
        {"start onto the end, empty loop", "support-empty-loop=\"1\"", 0, 3, 0, 3, 3, 3, 3 * kStep},
    };
    for (const Case& c : cases)
    {
        Loopable& editor = MakeLoopable(c.start, c.end, true, c.attributes);
        DragPinTo(editor, c.pin, c.onto);
        EXPECT_EQ(editor.GetLoopStart(), c.expectedStart) << c.what;
        EXPECT_EQ(editor.GetLoopEnd(), c.expectedEnd) << c.what;
        EXPECT_FLOAT_EQ(LastWrite(c.pin == 0 ? StartId() : SustainId()), c.written) << c.what;
        // A drag that hits a limit moves the dragged pin back and must not push the other one.
        EXPECT_FALSE(Wrote(c.pin == 0 ? SustainId() : StartId())) << c.what;
        if (c.pin == 0)
            EXPECT_EQ(editor.GetPin(0).getX(), editor.Cx(c.expectedStart)) << c.what;
        else
            EXPECT_EQ(editor.GetPin(1).getRight(), editor.Cx(c.expectedEnd)) << c.what;
    }
}

TEST_F(LoopableEditorTest, OnlyThePressedPinDrags)
{
    Loopable& editor = MakeLoopable(0, 2, true);
    // The pin callbacks are called directly to produce an order of events that a mouse would not:
    // pin 1 is pressed while pin 0 reports a drag.
    editor.PinPressed(1);
    editor.PinDragged(0, {editor.Cx(1), 0});
    EXPECT_EQ(editor.GetLoopStart(), 0);
    editor.PinReleased(1);
    // The position is the pin's top left corner, so its width is subtracted to put the right edge
    // on point 3. If the drag were accepted, the loop end would become 3.
    editor.PinDragged(1, {editor.Cx(3) - editor.GetPin(1).getWidth(), 0});
    EXPECT_EQ(editor.GetLoopEnd(), 2) << "no pin is dragged after the release";
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(LoopableEditorTest, InsertionsAndRemovalsKeepTheLoopOnItsPoints)
{
    Loopable& editor = MakeLoopable(1, 3, true);
    // x = 100 lies between point 0 at 0 and point 1 at 200, so the new point takes index 1 and the
    // later ones move up by one. The loop 1 to 3 must become 2 to 4 to stay on the same points.
    ASSERT_EQ(editor.AddPoint(100, 200, 0.5f, 0.5f, true), 1);
    EXPECT_EQ(editor.GetLoopStart(), 2);
    EXPECT_EQ(editor.GetLoopEnd(), 4);
    EXPECT_FLOAT_EQ(LastWrite(StartId()), 2 * kStep);
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 4 * kStep);
    EXPECT_EQ(editor.GetPin(0).getX(), editor.Cx(2));

    // Empties the record of writes, so that the values checked next can come only from the
    // removal.
    TakeWrites();
    editor.RemovePoint(1, true);
    EXPECT_EQ(editor.GetLoopStart(), 1);
    EXPECT_EQ(editor.GetLoopEnd(), 3);
    EXPECT_FLOAT_EQ(LastWrite(StartId()), kStep);
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 3 * kStep);
    EXPECT_EQ(editor.GetPin(1).getRight(), editor.Cx(3));

    TakeWrites();
    // x = 700 lies between point 3 at 600 and point 4 at 800. The new index 4 is above the loop
    // end, so neither parameter needs a write.
    editor.AddPoint(700, 200, 0.5f, 0.5f, true);
    EXPECT_EQ(editor.GetLoopStart(), 1) << "a point after the loop moves nothing";
    EXPECT_EQ(editor.GetLoopEnd(), 3);
    EXPECT_FALSE(Wrote(StartId()) || Wrote(SustainId()));
}

TEST_F(LoopableEditorTest, MouseInsertionsAndRemovalsMoveTheLoopToo)
{
    Loopable& editor = MakeLoopable(1, 3, true);
    // Repeats the insertion at x = 100 through the mouse handlers, since a click has to reach the
    // same loop correction as a direct AddPoint call.
    editor.mouseDown(Mouse(editor, 100.0f, 200.0f, kLeft));
    editor.mouseUp(Mouse(editor, 100.0f, 200.0f, kLeft));
    ASSERT_EQ(editor.GetNbPoints(), 6);
    EXPECT_EQ(editor.GetLoopStart(), 2);
    EXPECT_EQ(editor.GetLoopEnd(), 4);

    DraggablePoint& added = editor.GetPoint(1);
    const juce::MouseEvent right = Mouse(added, 2.0f, 2.0f, kRight);
    // A right click on a point removes it, so the reference is not used again after the mouse up.
    added.mouseDown(right);
    added.mouseUp(right);
    ASSERT_EQ(editor.GetNbPoints(), 5);
    EXPECT_EQ(editor.GetLoopStart(), 1);
    EXPECT_EQ(editor.GetLoopEnd(), 3);
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 3 * kStep);
}

TEST_F(LoopableEditorTest, ARemovalNeverWritesANegativeLoopStart)
{
    // Removing the point at the loop end leaves two points and moves the end from 1 to 0. A start
    // held one below the end would then be -1, so it stops at 0 and the loop is empty, even
    // without support-empty-loop.
    Loopable& editor = MakeLoopable(0, 1, true, "", {0.0f, 0.5f, 1.0f});
    editor.RemovePoint(1, true);
    EXPECT_EQ(editor.GetLoopStart(), 0);
    EXPECT_EQ(editor.GetLoopEnd(), 0);
    EXPECT_TRUE(Wrote(StartId()));
    EXPECT_FLOAT_EQ(LastWrite(StartId()), 0.0f);
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 0.0f);
    // Looks at the whole list of writes, because a negative value followed by a corrected one
    // would not show in the last write.
    EXPECT_TRUE(NoNegativeWrite(TakeWrites()));

    // An outside loop start past the end, with the end at 0, corrects to 0.
    Loopable& other = MakeLoopable(0, 1, true);
    Set("Env Sustain Point", 0.0f);
    // Index 5 is also beyond the last point, 4. The check asks just for a start that is not
    // negative and leaves the exact corrected value open.
    Change(other, "Env Loop Start", 5 * kStep);
    EXPECT_GE(other.GetLoopStart(), 0);
    EXPECT_TRUE(NoNegativeWrite(TakeWrites()));
}

TEST_F(LoopableEditorTest, ADoubleClickChoosesTheSustainPointOutsideLoopMode)
{
    Loopable& editor = MakeLoopable(0, 1, false);
    const juce::MouseEvent click = Mouse(editor, 0.0f, 0.0f, kLeft);
    // Point 0 is refused as sustain point: the end stays at 1 and nothing is written.
    editor.OnPointDoubleClicked(editor.GetPoint(0), 0, click);
    EXPECT_EQ(editor.GetLoopEnd(), 1);
    EXPECT_FALSE(Wrote(SustainId()));

    editor.OnPointDoubleClicked(editor.GetPoint(2), 2, click);
    EXPECT_EQ(editor.GetLoopEnd(), 2);
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 2 * kStep);
    // Choosing a point must also clear the mark on the earlier one, so exactly one point is
    // filled.
    for (int k = 0; k < editor.GetNbPoints(); ++k)
        EXPECT_EQ(editor.GetPoint(k).look.filled, k == 2) << k;
    EXPECT_FLOAT_EQ(editor.GetY(2), 0.5f) << "the base's level reset is replaced";

    Loopable& looping = MakeLoopable(0, 1, true);
    // In loop mode the end belongs to the pins, so a double click neither moves it nor writes
    // anything.
    looping.OnPointDoubleClicked(looping.GetPoint(2), 2, click);
    EXPECT_EQ(looping.GetLoopEnd(), 1);
    EXPECT_TRUE(TakeWrites().empty());
}

TEST_F(LoopableEditorTest, OutsideSustainChangesAreCorrected)
{
    struct Case
    {
        const char* what;
        bool loopMode;
        std::string attributes;
        int sustain;
        int expectedEnd;
        float written; // −1: nothing written back
        bool warned;
    };
    // Index 4 is the last of five points and is pulled back to 3 without a message, unless
    // loop-on-last-point is set. Index 6 does not exist, so it is pulled back to 3 with a logged
    // warning. Values that are accepted are not written back.
    const Case cases[] = {
        {"last point outside loop mode", false, "", 4, 3, 3 * kStep, false},
        {"last point allowed", false, "loop-on-last-point=\"1\"", 4, 4, -1.0f, false},
        {"a middle point", false, "", 2, 2, -1.0f, false},
        {"past the end in loop mode", true, "", 6, 3, 3 * kStep, true},
        {"a middle point in loop mode", true, "", 2, 2, -1.0f, false},
    };
    for (const Case& c : cases)
    {
        Loopable& editor = MakeLoopable(0, 1, c.loopMode, c.attributes);
        // Made after the editor, so messages logged while building it do not count towards the
        // check.
        Corvane::Test::CapturingLogSink log;
        Change(editor, "Env Sustain Point", static_cast<float>(c.sustain) * kStep);
        EXPECT_EQ(editor.GetLoopEnd(), c.expectedEnd) << c.what;
        // LastWrite yields -1 for a parameter that was not written, which lets one comparison
        // cover both outcomes.
        EXPECT_FLOAT_EQ(LastWrite(SustainId()), c.written) << c.what;
        EXPECT_EQ(log.Contains("[MSEG] Pt 3"), c.warned) << c.what;
        if (c.loopMode)
        {
            EXPECT_EQ(editor.GetPin(1).getRight(), editor.Cx(c.expectedEnd)) << c.what;
        }
    }
}

TEST_F(LoopableEditorTest, OutsideLoopStartChangesAreCorrected)
{
    Loopable& editor = MakeLoopable(0, 3, true);
    // Start 2 is still below end 3, so it is taken as it is and no correction is written.
    Change(editor, "Env Loop Start", 2 * kStep);
    EXPECT_EQ(editor.GetLoopStart(), 2);
    EXPECT_EQ(editor.GetPin(0).getX(), editor.Cx(2));
    EXPECT_TRUE(TakeWrites().empty());

    // Start 3 meets end 3, which would be an empty loop. A start set from outside wins and the end
    // gives way, here even to the last point, which a dragged end pin would not reach without
    // loop-on-last-point.
    Change(editor, "Env Loop Start", 3 * kStep);
    EXPECT_EQ(editor.GetLoopStart(), 3);
    EXPECT_EQ(editor.GetLoopEnd(), 4) << "the end moves past the start";
    EXPECT_FLOAT_EQ(LastWrite(SustainId()), 4 * kStep);
}

TEST_F(LoopableEditorTest, TheDisplayParameterSwitchesPinsAndHighlight)
{
    Loopable& editor = MakeLoopable(1, 3, true);
    Change(editor, "Env Display Sust Point", 0.0f);
    EXPECT_FALSE(editor.IsLoopMode());
    EXPECT_FALSE(editor.GetPin(0).isVisible() || editor.GetPin(1).isVisible());
    // Both flags begin as true so that the expectation holds only if the call really clears them.
    // A hidden pin must not take clicks meant for the points below it.
    bool clicks = true, childClicks = true;
    editor.GetPin(0).getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);
    // Outside loop mode the loop end is shown as a filled point instead of a pin.
    EXPECT_TRUE(editor.GetPoint(3).look.filled);

    Change(editor, "Env Display Sust Point", 1.0f);
    EXPECT_TRUE(editor.GetPin(0).isVisible() && editor.GetPin(1).isVisible());
    EXPECT_TRUE(editor.GetPin(1).isEnabled());
    EXPECT_FALSE(editor.GetPoint(3).look.filled);

    // The pins depend on two conditions, loop mode and status. Status 1 hides them while loop mode
    // stays on, and status 3 brings them back.
    CallSlot(editor, "Status", 0, 1);
    EXPECT_FALSE(editor.GetPin(0).isVisible()) << "only the editable status shows pins";
    CallSlot(editor, "Status", 0, 3);
    EXPECT_TRUE(editor.GetPin(0).isVisible());
}

TEST_F(LoopableEditorTest, TheLoopIsDrawnBetweenThePins)
{
    LooperPinAttributes look;
    // The image starts fully transparent, so an alpha of 0 means that nothing was drawn there.
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g(image);
        juce::Component start, end;
        // The start pin covers x 10 to 17 and the end pin x 60 to 67, both 14 px high. The loop
        // therefore runs from x = 10 to x = 67.
        start.setBounds(10, 0, 7, 14);
        end.setBounds(60, 0, 7, 14);
        look.DrawLoop(start, end, g, 100, 0);
    }
    const auto at = [&](int x, int y) { return image.getPixelAt(x, y); };
    // The lines are 1.77 px wide around x = 10 and x = 67: the pixel left
    // of each edge is mostly covered.
    const auto white = [&](int x, int y) {
        const juce::Colour c = at(x, y);
        return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200;
    };
    EXPECT_EQ(at(30, 50), juce::Colour(0xFFFF0000u)) << "loop fill";
    EXPECT_EQ(at(64, 50), juce::Colour(0xFFFF0000u)) << "the fill reaches past the end pin's left edge";
    // Half of the 14 px pin height is 7, so y = 5 is still above the fill.
    EXPECT_EQ(at(30, 5).getAlpha(), 0) << "no fill above half the pin height";
    EXPECT_EQ(at(5, 50).getAlpha(), 0);
    EXPECT_EQ(at(80, 50).getAlpha(), 0);
    EXPECT_TRUE(white(9, 90)) << "start line";
    EXPECT_TRUE(white(67, 90)) << "end line at the end pin's right edge";
    // Guards against drawing the end line at the end pin's left edge, x = 60.
    EXPECT_FALSE(white(60, 90));
    EXPECT_TRUE(white(9, 1)) << "the line runs from the top";
    EXPECT_TRUE(white(12, 7)) << "start flag";
    EXPECT_TRUE(white(64, 7)) << "end flag";
    EXPECT_EQ(at(16, 2).getAlpha(), 0) << "beside the start flag's tip";

    Loopable& editor = MakeLoopable(1, 3, true);
    juce::Image drawn(juce::Image::ARGB, 800, 400, true);
    {
        juce::Graphics g(drawn);
        editor.DrawBorder(g);
    }
    // Points 1 and 3 lie at x = 200 and 600, so x = 400 is inside the loop and x = 100 before it.
    EXPECT_EQ(drawn.getPixelAt(400, 300), juce::Colour(0xFFFF0000u));
    EXPECT_EQ(drawn.getPixelAt(100, 300).getAlpha(), 0);
    Change(editor, "Env Display Sust Point", 0.0f);
    // Without this the fill from the first drawing would still be in the image and the check below
    // would fail.
    drawn.clear(drawn.getBounds());
    {
        juce::Graphics g(drawn);
        editor.DrawBorder(g);
    }
    EXPECT_EQ(drawn.getPixelAt(400, 300).getAlpha(), 0) << "nothing outside loop mode";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
