// The range selector built from GUI files over a child: grabbing and
// dragging the handles, their order, the stored values it only shows, the
// split parameters and the handles' painting.

#include "jucecorvanelib/src/DeclarativeUI/IDrawableComponent.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/keyboards/RangeSelector.h"
#include "jucecorvanelib/src/widgets/keyboards/tests/KeyboardsTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class RangeSelectorTest : public KeyboardBuildTest
{
protected:
    void SetUp() override
    {
        KeyboardBuildTest::SetUp();
        // The builder gets a copy of these names at each build, so they have to be in place before
        // Build is called for the attributes to resolve.
        paramNames = {{"start", 1}, {"stop", 2}, {"split", 3}};
        generator.params[1].value = 0.25f;
        generator.params[2].value = 0.75f;
    }
    // The child's title must be the selector's title followed by _Child, or loading fails. Extra
    // attributes go into the selector's own tag.
    RangeSelector* Build(const std::string& extra = {})
    {
        return BuildOne<RangeSelector>(
            R"(<rangeselector title="R" x="0" y="0" w="200" h="50" param-id-start="start" param-id-stop="stop" )" +
                extra + R"(><component title="R_Child" x="0" y="0" w="200" h="50"/></rangeselector>)",
            "R");
    }
    static void Press(RangeSelector& r, float x, float y) { r.mouseDown(MouseAt(r, x, y)); }
};

TEST_F(RangeSelectorTest, AHandleIsGrabbedNearItAndAtTheTop)
{
    RangeSelector* r = Build();
    ASSERT_NE(r, nullptr);
    // A handle stands at its value times width - 1, rounded down: 0.25 × 199 = 49.75 gives 49 and
    // 0.75 × 199 = 149.25 gives 149.
    EXPECT_EQ(r->HandleX(0), 49);
    EXPECT_EQ(r->HandleX(1), 149);
    struct Case
    {
        float x, y;
        bool grabbed;
        int paramId;
    };
    // Around the handle at 49, x 59 still grabs and 60 does not. At 54.75 a single pixel of height
    // decides, between 10 and 11. The last row comes from the left of the stop handle at 149.
    for (const Case& c : {Case{54.75f, 11.0f, false, 0}, Case{54.75f, 10.0f, true, 1}, Case{59.0f, 0.0f, true, 1},
                          Case{60.0f, 0.0f, false, 0}, Case{145.0f, 3.0f, true, 2}})
    {
        Press(*r, c.x, c.y);
        EXPECT_EQ(r->IsDragging(), c.grabbed) << c.x << ", " << c.y;
        if (c.grabbed)
        {
            EXPECT_EQ(r->GetDraggedParamId(), c.paramId) << c.x;
        }
        // Releasing even after a miss makes every case start without a drag in progress.
        r->mouseUp(MouseAt(*r, c.x, c.y));
    }
}

TEST_F(RangeSelectorTest, DraggingWritesInAGestureAndHandlesNeverCross)
{
    // Equal values put both handles at 99, so the press has to choose between them.
    generator.params[1].value = 0.5f;
    generator.params[2].value = 0.5f;
    RangeSelector* r = Build();
    ASSERT_NE(r, nullptr);
    TakeEdits();
    Corvane::Test::CapturingLogSink log;
    // The drag message is logged at notice level. The logger is a singleton, so the level is put
    // back to warning once the message has been checked.
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    Press(*r, 99.0f, 2.0f);
    ASSERT_TRUE(r->IsDragging());
    EXPECT_EQ(r->GetDraggedParamId(), 1) << "the start handle first";
    // x 199 is 199 / 199 = 1, above the stop value 0.5. Instead of pushing the start handle
    // across, the drag changes over to the stop parameter, with a begin and an end of its own.
    r->mouseDrag(MouseAt(*r, 199.0f, 2.0f));
    EXPECT_EQ(r->GetDraggedParamId(), 2) << "past the stop handle the drag moves it";
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 2", "2=1", "end 2"}));
    const auto writes = TakeWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_FALSE(writes.back().notify);
    EXPECT_TRUE(log.Contains("Drag (R: val = 1 for param 2"));
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kWarning);

    // The same change happens in the other direction: 0 lies below the start value 0.5, so
    // parameter 1 takes over and the stop value stays at 1.
    r->mouseDrag(MouseAt(*r, 0.0f, 2.0f));
    EXPECT_EQ(r->GetDraggedParamId(), 1) << "below the start it moves the start again";
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=0", "end 1"}));
    r->mouseUp(MouseAt(*r, 0.0f, 2.0f));
    r->mouseDrag(MouseAt(*r, 50.0f, 2.0f));
    EXPECT_TRUE(TakeEdits().empty()) << "no drag after the release";
}

TEST_F(RangeSelectorTest, StoredValuesAreReportedAndShownClampedWithoutWrites)
{
    struct Case
    {
        float start, stop;
        std::string text;
        int startX, stopX;
    };
    // In the first row the handles keep their reversed places, 0.4 × 199 = 79 and 0.2 × 199 = 39,
    // both rounded down. In the second, 1.5 is shown as 1, at 199. The parameters themselves stay
    // as they were stored.
    for (const Case& c : {Case{0.4f, 0.2f, "Value param 2 is lower than value param 1", 79, 39},
                          Case{1.5f, 1.0f, "Param Value should be normalized 1.500000", 199, 199}})
    {
        generator.params[1].value = c.start;
        generator.params[2].value = c.stop;
        // The values are checked while the selector is being built, so the sink must be there
        // before Build.
        Corvane::Test::CapturingLogSink log;
        RangeSelector* r = Build();
        ASSERT_NE(r, nullptr) << c.text;
        EXPECT_TRUE(log.Contains(c.text));
        EXPECT_EQ(r->HandleX(0), c.startX);
        EXPECT_EQ(r->HandleX(1), c.stopX);
        EXPECT_TRUE(TakeWrites().empty());
    }
}

TEST_F(RangeSelectorTest, LoadingNeedsTheChildAndScalesTheGrabDistance)
{
    EXPECT_FALSE(BuildComponents(
        R"(<rangeselector title="R" x="0" y="0" w="200" h="50" param-id-start="start" param-id-stop="stop"/>)"));
    EXPECT_EQ(BuildError(), "Midi Zone should have a keyboard child name R_Child");
    // This element lacks the child as well, yet the attribute is what gets reported: attributes
    // are read before the child is looked for.
    EXPECT_FALSE(BuildComponents(R"(<rangeselector title="R" x="0" y="0" w="200" h="50" param-id-start="start"/>)"));
    EXPECT_EQ(BuildError(), "Attribute (param-id-stop) required not defined");

    RangeSelector* r = Build();
    ASSERT_NE(r, nullptr);
    r->setSize(400, 50);
    // Doubling the width from 200 to 400 doubles the distance to 20, so the handles stay as easy
    // to grab on an enlarged selector.
    r->UpdateChildrenBounds();
    EXPECT_FLOAT_EQ(r->GetGrabDistance(), 20.0f);
}

TEST_F(RangeSelectorTest, ASplitParameterMovesItsEnd)
{
    RangeSelector* r = Build(R"(split-param-stop="split")");
    ASSERT_NE(r, nullptr);
    TakeEdits();
    generator.params[3].value = 0.6f;
    // The split value is copied to the stop parameter as a complete gesture. A change of the stop
    // parameter itself must not start another, or the two would keep answering each other.
    r->UpdateViewFromModel(3);
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 2", "2=0.6", "end 2"}));
    r->UpdateViewFromModel(2);
    EXPECT_TRUE(TakeEdits().empty()) << "the range's own parameters link nothing";
}

TEST_F(RangeSelectorTest, OnlyTheSecondImageDrawsTheStartHandle)
{
    Write("handle.png", PngBytes(juce::Colours::red, 6, 10));
    // The image manager is shared by the whole process, so the file just written is loaded afresh
    // in case the name is already known.
    CorvaneImageManager::GetInstance().ReloadImage("handle.png");
    RangeSelector* r = Build(R"(selector-img-path2="handle.png" selector-color="FF00FF00")");
    ASSERT_NE(r, nullptr);
    juce::Image image(juce::Image::ARGB, 200, 50, true);
    juce::Graphics g(image);
    // Calling DrawBorder directly leaves the child out, so the transparent pixel at 100, between
    // the handles at 49 and 149, shows that the border itself draws nothing there.
    r->DrawBorder(g);
    // The image is 10 pixels high, so red at row 40 can come only from stretching it.
    EXPECT_EQ(image.getPixelAt(52, 40), juce::Colours::red) << "the image, stretched over the height";
    EXPECT_EQ(image.getPixelAt(149, 40), juce::Colour(0xFF00FF00)) << "the stop handle's line";
    EXPECT_EQ(image.getPixelAt(149, 2), juce::Colour(0xFF00FF00)) << "and triangle";
    EXPECT_EQ(image.getPixelAt(100, 40).getAlpha(), 0) << "inside the range nothing";
    EXPECT_EQ(image.getPixelAt(10, 40).getAlpha(), 128) << "outside it the shade";
}

// A drawable child bearing the name that a selector called R looks for; it gives the test a mouse
// editing state to watch.
class EditedChild : public DeclarativeUI::SmartComponent, public DeclarativeUI::IDrawableComponent
{
public:
    EditedChild() : SmartComponent("R_Child") {}
};

TEST_F(RangeSelectorTest, AGrabSwitchesTheChildsMouseEditingOff)
{
    DeclarativeUI::Test::RecordingGenerator own;
    own.params[1].value = 0.0f;
    own.params[2].value = 1.0f;
    RangeSelector::Settings settings;
    settings.startParamId = 1;
    settings.stopParamId = 2;
    RangeSelector r("R", &own, settings);
    r.setSize(100, 20);
    auto* child = new EditedChild;
    child->setBounds(0, 0, 100, 20);
    r.addAndMakeVisible(child);
    r.AddNamedChild(child);
    // Without a builder the loading steps are made by hand: the child is added both to the JUCE
    // hierarchy and to the named children, and this last call lets the selector find it.
    r.UpdateAfterChildrenLoading();
    // The start value 0 puts its handle at the left edge, one pixel from this press.
    Press(r, 1.0f, 1.0f);
    EXPECT_FALSE(child->IsMouseEditingEnabled());
    r.mouseUp(MouseAt(r, 1.0f, 1.0f));
    EXPECT_TRUE(child->IsMouseEditingEnabled());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
