// Routings made by dragging sources onto destinations: fabricated drag
// details whose source is a drag source, timers fired by hand, the drag
// start recorded instead of run by the toolkit.

#include "jucecorvanelib/src/widgets/modulation/DraggableModulationContainer.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragDestComponent.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSource.h"
#include "jucecorvanelib/src/widgets/modulation/ModulationDragSourceDisplay.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithMatrix.h"
#include "jucecorvanelib/src/widgets/modulation/SourceEditorWithSlots.h"
#include "jucecorvanelib/src/widgets/modulation/tests/ModulationTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// One ARGB colour for each of the four sources. The count has to equal nb-src, since an editor
// with fewer colours than sources fails to build.
constexpr const char* kColours4 = R"(src-colors="FFFF0000,FF00FF00,FF0000FF,FFFFFF00")";

// Both numbers are parameter ids, not values: the first is the slider's own parameter, the second
// its nested "mod-amount" parameter. ShowRouting later points that second one at a matrix cell.
std::string ModSlider(const std::string& name, int value, int amount)
{
    return R"(<slider title=")" + name + R"(" x="0" y="0" w="100" h="10" view="softbar" type="modulation" param=")" +
           std::to_string(value) + R"(" horizontal="1"><multiple_params param=")" + std::to_string(amount) +
           R"(" title="mod-amount"/></slider>)";
}

// The destination sits at x = 500, clear of the 400 wide editor. The hover test expects exactly
// these bounds back from the editor, so changing them here breaks it. The editor argument is the
// title under which the destination looks up its source editor.
std::string Dest(const std::string& name, int index, const std::string& editor, const std::string& children)
{
    return R"(<modulation_drag_dest title=")" + name + R"(" x="500" y="0" w="100" h="40" dest-index=")" +
           std::to_string(index) + R"(" source-editor-name=")" + editor + R"(">)" + children +
           "</modulation_drag_dest>";
}

/** A matrix of four sources and three destinations (amounts from 1000). */
const std::string kMatrixEditor =
    std::string(R"(<source-editor-with-matrix title="SE" x="0" y="100" w="400" h="300" nb-src="4" nb-dest="3" )") +
    kColours4 + ">" + Param("first-amount", 1000) + Knob("SE Amount 1") + Knob("SE Amount 2") +
    Knob("SE Sidechain 1", 30) + Knob("SE Sidechain 2", 30) + "</source-editor-with-matrix>";

// Starts with a matrix that has no routing. A cell's id is 1000 + destination * 4 + source, so
// source 1 of destination 2 is 1000 + 8 + 1 = 1009.
class DragAndDropTest : public ModulationBuildTest
{
protected:
    void SetUp() override
    {
        ModulationBuildTest::SetUp();
        // 0.5 is the neutral amount of a cell, meaning no routing. It is set on all 4 * 3 = 12
        // cells, so a test creates a routing by moving a single cell away from it.
        for (int cell = 0; cell < 12; ++cell)
            generator.params[1000 + cell].value = 0.5f;
    }
    ModulationDragDestComponent* BuildMatrix()
    {
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
        // A failed build therefore carries on to the return, and the callers check the pointer for
        // null.
        EXPECT_TRUE(BuildComponents(kMatrixEditor + Dest("D2", 2, "SE", ModSlider("D2 Slider", 50, 60))))
            << recording->GetLastError();
        editor = dynamic_cast<SourceEditorBase*>(Find("SE"));
        // Hidden here so that a visible editor in a test is the result of the drag or the hover.
        if (editor != nullptr)
            editor->setVisible(false);
        // Throws away whatever the build wrote, so that the next TakeWrites holds the writes of
        // the test's own actions.
        TakeWrites();
        return dynamic_cast<ModulationDragDestComponent*>(Find("D2"));
    }
    // Set by BuildMatrix and null in the tests that build their components themselves. The
    // component tree owns the editor, and the next BuildComponents deletes it.
    SourceEditorBase* editor = nullptr;
};

TEST_F(DragAndDropTest, ADragOverADestinationShowsATemporaryRoutingThatAnExitRemovesAndADropKeeps)
{
    ModulationDragDestComponent* dest = BuildMatrix();
    ASSERT_NE(dest, nullptr);
    ASSERT_EQ(dest->GetSourceEditor(), editor);
    // Its "over" starts as null, so it answers that it is over no component until the test says
    // otherwise.
    FakeDragSource dragged(1);

    // Entering writes the routing at once, as one notified write that moves the cell from 0.5 to
    // 0.625. The entry is marked temporary until the drag ends in a drop.
    dest->itemDragEnter(DetailsOf(dragged));
    auto writes = TakeWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].paramId, 1009) << "source 1 of destination 2";
    EXPECT_FLOAT_EQ(writes[0].value, 0.625f);
    EXPECT_TRUE(writes[0].notify);
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->GetEntries().size(), 1u);
    EXPECT_TRUE(editor->GetEntries()[0].isTemporary);
    EXPECT_EQ(editor->GetOwnerIndex(), 2u);

    // The drag source reports being over nothing, so this exit undoes everything: the cell returns
    // to 0.5 and the editor closes.
    dest->itemDragExit(DetailsOf(dragged));
    EXPECT_FLOAT_EQ(Value(1009), 0.5f);
    EXPECT_FALSE(editor->isVisible());

    // On into the editor: it stays open without the temporary routing, and
    // closes when the drag leaves it elsewhere than onto the destination.
    generator.params[1000 + 8].value = 0.7f;
    // Cell 8 is source 0 of destination 2 (2 * 4 + 0). At 0.7 it is a lasting routing, so the
    // destination still has one to show once the temporary cell is neutral again.
    dest->itemDragEnter(DetailsOf(dragged));
    // Makes IsDraggedOver(*editor) true, which is how the destination tells an exit into the
    // editor from an exit elsewhere. It has to be set before the exit is delivered.
    dragged.over = editor;
    dest->itemDragExit(DetailsOf(dragged));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->dragInEditor);
    EXPECT_FLOAT_EQ(Value(1009), 0.5f);
    dragged.over = nullptr;
    // From here the editor, not the destination, receives the end of the hover, and its own exit
    // has to close it and clear dragOver.
    editor->itemDragExit(DetailsOf(dragged));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->dragOver);
    // Removes the routing of source 0 again, so that the dragged source's entry is the one read at
    // index 0 below.
    generator.params[1000 + 8].value = 0.5f;

    dest->itemDragEnter(DetailsOf(dragged));
    // Discards the write made by the enter. Without this the check after the drop would see that
    // one and fail.
    TakeWrites();
    // The drop leaves the value alone, as the enter already wrote it. What changes is the state:
    // temporaryRouting is reset and the entry loses its temporary mark.
    dest->itemDropped(DetailsOf(dragged));
    EXPECT_TRUE(TakeWrites().empty()) << "no second write";
    EXPECT_FLOAT_EQ(Value(1009), 0.625f) << "kept";
    EXPECT_FALSE(editor->temporaryRouting.ok);
    EXPECT_FALSE(editor->dragOver);
    EXPECT_FALSE(editor->GetEntries()[0].isTemporary);
}

TEST_F(DragAndDropTest, HoveringADestinationOpensItsSourceEditorAfterTheDelay)
{
    ModulationDragDestComponent* dest = BuildMatrix();
    ASSERT_NE(dest, nullptr);
    Recorder<int> over(*dest, "MouseIsOverGroup");
    // Gives destination 2 a routing from source 0, so the editor has something to show when it
    // opens.
    generator.params[1008].value = 0.7f;
    dest->OnMouseEnterGroup(DeclarativeUI::Test::EventOn(*dest));
    EXPECT_TRUE(dest->IsHovered());
    EXPECT_EQ(editor->GetOwner(), dest);
    ASSERT_TRUE(editor->isTimerRunning(IModulationEditor::kOpenTimer));
    // Called by hand in place of the running timer, so the test neither waits nor needs a message
    // loop.
    editor->timerCallback(IModulationEditor::kOpenTimer);
    EXPECT_TRUE(editor->isVisible());
    // The destination and the editor are siblings, so the bounds in the editor's parent are the
    // very numbers given in Dest.
    EXPECT_EQ(editor->GetOwnerBounds(), juce::Rectangle<int>(500, 0, 100, 40)) << "in the editor's parent";

    // Ends the destination's hover before the close tick below; leaving starts the timer and hides
    // nothing yet.
    dest->OnMouseExitGroup(DeclarativeUI::Test::EventOn(*dest));
    EXPECT_TRUE(editor->isTimerRunning(IModulationEditor::kCloseTimer));
    editor->timerCallback(IModulationEditor::kCloseTimer);
    EXPECT_FALSE(editor->isVisible());
    // The recorder turns the argument into text: 1 for the enter, 0 for the exit.
    EXPECT_EQ(over.Take(), (std::vector<std::string>{"1", "0"}));
}

TEST_F(DragAndDropTest, ASourceAlreadyRoutedThereIsShownAndNotWrittenAgain)
{
    ModulationDragDestComponent* dest = BuildMatrix();
    ASSERT_NE(dest, nullptr);
    // Any amount away from 0.5 counts as a routing, also one below it. The cell is the one the
    // drag would write, 1009, so a second write would overwrite the user's 0.3.
    generator.params[1009].value = 0.3f;
    FakeDragSource dragged(1);
    dest->itemDragEnter(DetailsOf(dragged));
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(editor->GetEntries().size(), 1u);
    // Not temporary, so the entry shown is the existing routing and not one made by the drag.
    EXPECT_FALSE(editor->GetEntries()[0].isTemporary);
}

TEST_F(DragAndDropTest, AFullSlotDestinationTakesNothingAndShowsItsRoutings)
{
    std::string params;
    // Destination d has its amounts from 100 + 10 * d and its source selectors from 200 + 10 * d,
    // so destination 1 uses 110 and 210.
    for (int d = 0; d < 2; ++d)
        params += Param("dest" + std::to_string(d) + "-amount-first", 100 + 10 * d) +
                  Param("dest" + std::to_string(d) + "-src-first", 200 + 10 * d);
    // Fills both slots of destination 1, which src-limit="2" makes all it has.
    for (int k = 0; k < 2; ++k)
    {
        // Five items: no source, then the four sources. The value is the middle of item k + 1: k =
        // 0 gives 1.5 / 5 = 0.3, item 1, source 0; k = 1 gives 2.5 / 5 = 0.5, item 2, source 1.
        Discrete(210 + k, 5, (static_cast<float>(k) + 1.5f) / 5.0f);
        generator.params[110 + k].value = 0.7f;
    }
    ASSERT_TRUE(BuildComponents(
        std::string(R"(<source-editor-with-slots title="SE" x="0" y="100" w="400" h="300" nb-src="4" nb-dest="2" )"
                    R"(src-limit="2" )") +
        kColours4 + ">" + params + Knob("SE Amount 1") + Knob("SE Amount 2") + "</source-editor-with-slots>" +
        Dest("D1", 1, "SE", ModSlider("D1 Slider", 50, 60))))
        << recording->GetLastError();
    auto* dest = dynamic_cast<ModulationDragDestComponent*>(Find("D1"));
    ASSERT_NE(dest, nullptr);
    TakeWrites();
    // Source 3 is in neither slot, so this is a new routing that finds no room, not one that
    // exists already.
    FakeDragSource dragged(3);
    dest->itemDragEnter(DetailsOf(dragged));
    EXPECT_TRUE(TakeWrites().empty());
    EXPECT_TRUE(dest->GetSourceEditor()->isVisible());
    // The two entries are the slots filled above; the refused source adds none.
    EXPECT_EQ(dest->GetSourceEditor()->GetEntries().size(), 2u);
}

TEST_F(DragAndDropTest, AWrongSourceEditorNameIsLoggedAndTheDestinationStaysInert)
{
    // Has to exist before the build, since the message is logged while the components are being
    // set up.
    Corvane::Test::CapturingLogSink sink;
    // The build succeeds in spite of the unknown name: a missing editor is logged and is not a
    // build error.
    ASSERT_TRUE(BuildComponents(kMatrixEditor + Dest("D2", 2, "Nope", ModSlider("D2 Slider", 50, 60))));
    EXPECT_TRUE(sink.Contains("[ModulationDragDest] Source Editor Component not found in the map"));
    auto* dest = dynamic_cast<ModulationDragDestComponent*>(Find("D2"));
    ASSERT_NE(dest, nullptr);
    TakeWrites();
    FakeDragSource dragged(1);
    dest->itemDragEnter(DetailsOf(dragged));
    EXPECT_TRUE(TakeWrites().empty());
    // This test does not hide the editor, so being visible proves nothing by itself. Visible
    // together with dragOver would mean that the drag had reached it.
    EXPECT_FALSE(Find("SE")->isVisible() && dynamic_cast<SourceEditorBase*>(Find("SE"))->dragOver);
}

TEST_F(DragAndDropTest, TheDestinationsSlidersFollowItsIndexAndShowTheRoutingGiven)
{
    // S3 sits inside a plain component, which shows that the destination collects its sliders from
    // deeper levels and not just from its direct children.
    ASSERT_TRUE(BuildComponents(kMatrixEditor + Dest("D2", 2, "SE",
                                                     ModSlider("S1", 50, 60) + ModSlider("S2", 51, 61) +
                                                         R"(<component title="Inner" x="0" y="20" w="100" h="20">)" +
                                                         ModSlider("S3", 52, 62) + "</component>")))
        << recording->GetLastError();
    auto* dest = dynamic_cast<ModulationDragDestComponent*>(Find("D2"));
    ASSERT_NE(dest, nullptr);
    ASSERT_EQ(dest->GetSliders().size(), 3u);
    for (DeclarativeUI::WithModulationDisplay* display : dest->GetSliders())
        EXPECT_EQ(display->GetDestIndex(), 2);

    // Shows one matrix cell on all the sliders at once. Their amount parameters were 60, 61 and 62
    // in the XML and now resolve to 1009.
    dest->ShowRouting(1009, std::nullopt, juce::Colour(0xFF00FF00u), true);
    for (DeclarativeUI::WithModulationDisplay* display : dest->GetSliders())
    {
        // The amount is kept as an index into the slider's parameter list, so it has to be turned
        // into an id before the comparison.
        EXPECT_EQ(display->GetSlider().GetParamIdFromIdx(display->GetAmountParamIndex()), 1009);
        EXPECT_TRUE(display->IsModulationShown());
        EXPECT_EQ(display->GetModColour(), juce::Colour(0xFF00FF00u));
    }
    dest->HideRouting();
    for (DeclarativeUI::WithModulationDisplay* display : dest->GetSliders())
        EXPECT_FALSE(display->IsModulationShown());
}

/** A drag source whose drags are recorded, not started. */
class RecordingDragSource : public ModulationDragSource
{
public:
    using ModulationDragSource::ModulationDragSource;
    // The components handed to StartModulationDrag, in order of the calls. The pointers are for
    // comparison and own nothing.
    std::vector<juce::Component*> started;

protected:
    // As the toolkit never starts a drag, it never ends one either. A test has to call DragEnded
    // itself.
    void StartModulationDrag(juce::Component& source) override { started.push_back(&source); }
};

class DragSourceTest : public DestinationEditorBuildTest
{
protected:
    // The event carries the left button whatever it is used for, hover events included.
    juce::MouseEvent At(juce::Component& c, float x, float y)
    {
        return DeclarativeUI::MakeMouseEvent(
            DeclarativeUI::MouseState{x, y, &c, x, y, juce::ModifierKeys::leftButtonModifier});
    }
};

TEST_F(DragSourceTest, AHeldSourceStartsItsDisplaysDragAndAShortClickStaysAClick)
{
    // Comes first because it also creates the recording builder, which the drag source below takes
    // by reference.
    TestDestinationEditor* destinations = BuildEditor("");
    ASSERT_NE(destinations, nullptr);
    // BuildEditor leaves the editor hidden. It is shown here so that the start of the drag can be
    // seen to hide it.
    destinations->setVisible(true);
    // "DE" is the title BuildEditor gives its editor, and the name by which the source finds it.
    RecordingDragSource source("Src", 1, "DE", false, *recording);
    root.addAndMakeVisible(source);
    source.setBounds(10, 10, 40, 20);
    auto* display = new ModulationDragSourceDisplay("Src Display");
    source.addAndMakeVisible(display);
    source.AddNamedChild(display);
    // The two steps a built GUI would go through, done by hand and after the display has been
    // added. When both have run, the display is found, hidden and given source index 1, and the
    // destination editor is resolved.
    source.UpdateAfterChildrenLoading();
    source.InitAfterAllGUILoaded();
    EXPECT_EQ(source.GetDisplay(), display);
    EXPECT_FALSE(display->isVisible());
    EXPECT_EQ(source.GetDestinationEditor(), destinations);
    EXPECT_EQ(display->GetSourceIndex(), 1);

    DeclarativeUI::Test::CountingListener clicks;
    source.AddListener(&clicks);
    Recorder<int> dragging(source, "IsDragging");
    Recorder<> started(source, "StartDragging");
    source.OnMouseEnterGroup(At(source, 5, 5));
    source.mouseDown(At(source, 5, 5));
    // One pixel of movement is enough to start the timer; the drag itself waits for the tick.
    source.mouseDrag(At(source, 6, 5));
    EXPECT_TRUE(source.isTimerRunning(ModulationDragSource::kStartDragTimer));
    // Releasing before the tick cancels the timer, so the gesture counts as a click and no drag is
    // recorded.
    source.mouseUp(At(source, 6, 5));
    EXPECT_FALSE(source.isTimerRunning(ModulationDragSource::kStartDragTimer)) << "released within 150 ms";
    EXPECT_TRUE(source.started.empty());
    EXPECT_EQ(clicks.Count("clicked"), 1);
    // The short click sends one IsDragging signal, with false, even though no drag had begun.
    EXPECT_EQ(dragging.Take(), (std::vector<std::string>{"0"}));

    source.mouseDown(At(source, 5, 5));
    source.mouseDrag(At(source, 6, 5));
    // The tick while the button is still held is what starts the drag. It also sends both signals
    // and hides the destination editor.
    source.timerCallback(ModulationDragSource::kStartDragTimer);
    ASSERT_EQ(source.started.size(), 1u);
    EXPECT_EQ(source.started[0], display) << "the display is dragged";
    EXPECT_TRUE(source.IsDragging());
    EXPECT_EQ(dragging.Take(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(started.Take().size(), 1u);
    EXPECT_FALSE(destinations->isVisible());

    // The source lies at (10, 10), so (20, 15) in it is (30, 25) in the root: inside the source,
    // and above the destination editor, which begins at y = 100.
    source.mouseDrag(At(source, 20, 15));
    EXPECT_TRUE(display->IsDraggedOver(source));
    EXPECT_FALSE(display->IsDraggedOver(*destinations));
    source.DragEnded();
    EXPECT_FALSE(source.IsDragging());
    EXPECT_FALSE(display->IsDraggedOver(source));
    // The listener is declared after the source and so is destroyed first; removing it keeps the
    // source from holding a dangling pointer.
    source.RemoveListener(&clicks);
}

TEST_F(DragSourceTest, AnotherSourceHeldOverASourceSignalsOnceAfterItsDelay)
{
    // Called for its side effect: it creates the builder that the target needs. The editor itself
    // plays no part here.
    ASSERT_NE(BuildEditor(""), nullptr);
    ModulationDragSource target("Target", 0, "", false, *recording);
    Recorder<> over(target, "IsDraggedOverByASource");
    FakeDragSource dragged(2);
    // A component that is not an IDragSource, which is what the target's interest depends on.
    juce::Component plain;
    EXPECT_FALSE(target.isInterestedInDragSource(DetailsOf(plain)));
    ASSERT_TRUE(target.isInterestedInDragSource(DetailsOf(dragged)));

    target.itemDragEnter(DetailsOf(dragged));
    target.itemDragExit(DetailsOf(dragged));
    EXPECT_FALSE(target.isTimerRunning(ModulationDragSource::kDraggedOverTimer)) << "left early";
    EXPECT_TRUE(over.Take().empty());

    // A new enter starts the delay afresh after the cancelled one.
    target.itemDragEnter(DetailsOf(dragged));
    ASSERT_TRUE(target.isTimerRunning(ModulationDragSource::kDraggedOverTimer));
    // The tick sends the signal and stops the timer, so a source that stays over the target does
    // not signal again.
    target.timerCallback(ModulationDragSource::kDraggedOverTimer);
    EXPECT_EQ(over.Take().size(), 1u);
    EXPECT_FALSE(target.isTimerRunning(ModulationDragSource::kDraggedOverTimer));
}

TEST_F(ModulationBuildTest, DragSourcesAreBuiltFromTheGuiFileWithTheirContainerAndDisplay)
{
    ASSERT_TRUE(BuildComponents(R"(
      <draggable_modulation_container title="C" x="0" y="0" w="400" h="300">
        <modulation_drag_source title="S" x="10" y="10" w="40" h="20" source-index="3">
          <modulation_drag_source_display title="S Display" x="0" y="0" w="40" h="20"/>
        </modulation_drag_source>
      </draggable_modulation_container>)"))
        << recording->GetLastError();
    auto* source = dynamic_cast<ModulationDragSource*>(Find("S"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSourceIndex(), 3);
    EXPECT_EQ(source->GetContainer(), Find("C"));
    EXPECT_EQ(source->GetDisplay(), Find("S Display"));

    Recorder<int> focused(*Find("C"), "FocusedSrc");
    source->OnMouseEnterGroup(DeclarativeUI::Test::EventOn(*source));
    EXPECT_TRUE(source->IsHovered());
    source->OnMouseExitGroup(DeclarativeUI::Test::EventOn(*source));
    // The container hears the index of the hovered source, then -1 when no source is hovered any
    // more.
    EXPECT_EQ(focused.Take(), (std::vector<std::string>{"3", "-1"}));

    struct Case
    {
        std::string xml;
        std::string message;
    };
    // The first case hides its second display inside a plain component, so the search for displays
    // must go below the direct children. 300 is refused because a source index has to fit in eight
    // bits.
    for (const Case& c : std::vector<Case>{
             {R"(<modulation_drag_source title="S" x="0" y="0" w="40" h="20" source-index="1">
                   <modulation_drag_source_display title="A" x="0" y="0" w="4" h="4"/>
                   <component title="P" x="0" y="0" w="20" h="20">
                     <modulation_drag_source_display title="B" x="0" y="0" w="4" h="4"/></component>
                 </modulation_drag_source>)",
              "[ModulationDragSource] Several ModulationDragSourceDisplay have been defined inside the dragsource. "
              "There must be only one"},
             {R"(<modulation_drag_source title="S" x="0" y="0" w="40" h="20" source-index="300"/>)",
              "attribute source-index too big: 300 (max 255)"},
             {R"(<modulation_drag_source title="S" x="0" y="0" w="40" h="20"/>)",
              "Attribute (source-index) required not defined"},
             {R"(<modulation_drag_dest title="D" x="0" y="0" w="40" h="20"/>)",
              "Attribute (source-editor-name) required not defined"}})
    {
        // Each build first deletes the components of the one before, so "source" must not be used
        // from here on. The recorder may outlive its signal, as a signals2 connection does not
        // keep the signal alive.
        EXPECT_FALSE(BuildComponents(c.xml)) << c.message;
        EXPECT_NE(BuildError().find(c.message), std::string::npos) << BuildError();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
