// Compositions of the real views with the custom reset, the highlighted
// region and the modulation display: selection by type, the feature
// interfaces a container or the modulation manager looks up, the double-click
// reset against the view's rules, region edits against amount edits, and
// what each view draws of a region.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"
#include "jucecorvanelib/src/widgets/sliders/ModulationManagerDest.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithCustomResetValue.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHighlightedRegion.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithModulationDisplay.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/DisplayTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/tests/ViewElementAttributes.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Parameter ids the tests use in the generator and in the child entries. The main id is also
// written out as param="1" in the markup strings, so a change here needs the same change there.
constexpr int kResetMain = 1;
constexpr int kResetAmount = 3;
constexpr int kResetSecondary = 4;
constexpr int kSwitch = 5;
constexpr int kResetRegion = 6;
constexpr int kEdit = 7;

// Opaque yellow. The markup written in these tests names no region colour, so a drawn region is
// looked for in this one.
const juce::Colour kRegionColour(0xFFFFFF00u);

/** Real views over data-holding controllers, with the product's fonts. */
class MixedComposition : public DisplayFeatureTest
{
protected:
    /** The titles every tag of these tests may need. */
    std::string Children() const
    {
        // One superset serves all types, so a loop can change the type and keep the same children.
        // The order matters too: "mod-amount" comes first and so takes the entry right after the
        // main parameter. Tests that need a title to be absent call Make directly instead of going
        // through this helper.
        return Multi(kResetAmount, "mod-amount") + Multi(kResetSecondary, "secondary") + Multi(kSwitch, "Switch") +
               Multi(kResetRegion, "highlighted-region") + Multi(kEdit, "highlight-edit") + R"(<zone val="0.5" size="0.1"/>)";
    }

    /** A composition of the type on the view, parameter 1 the main one. */
    std::unique_ptr<ISlider> MakeOn(const std::string& view, const std::string& type, const std::string& attributes = "",
                                    int width = 20, int height = 200, const std::string& children = "")
    {
        // The pair -1, -1 stands for "no region". It is filled in only when the test has set no
        // block yet, so a region a test wants from the start must be set before this call.
        if (generator.blocks.count(kResetRegion) == 0)
            generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({-1.0f, -1.0f}));
        auto slider = Make("<" + view + " type=\"" + type + "\" param=\"1\" fader-size=\"10\" fader-color=\"red\"" +
                               ViewElementAttributes(view, tree) + " " + attributes + ">" + Children() + children +
                               "</" + view + ">",
                           width, height);
        // The editor's first refresh reaches every bound parameter.
        slider->UpdateViewFromModel(kResetRegion);
        return slider;
    }

    // SetBlock is not given the slider, so the new region is passed on by hand; a test that only
    // wrote the block could go on working with the region the slider read before.
    void SetRegion(ISlider& slider, float from, float to)
    {
        generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({from, to}));
        slider.UpdateViewFromModel(kResetRegion);
    }

    // Reads the generator's block, so it reports what the features wrote back and not what the
    // slider currently shows.
    std::pair<float, float> Region() { return generator.Floats(kResetRegion); }

    // Goes through the image column by column and stops at the first match; an empty image gives
    // false.
    static bool HasPixel(const juce::Image& image, juce::Colour colour)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (ColumnHas(image, x, colour))
                return true;
        return false;
    }

    /** The bar outlines the region, so its colour shows on the region's
        top and bottom edges. */
    static bool ColumnHas(const juce::Image& image, int x, juce::Colour colour)
    {
        // The colour must match exactly, so a pixel where the outline is blended with the
        // background does not count as a hit.
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y) == colour)
                return true;
        return false;
    }

    // A fixture member, so it outlives the sliders, which are locals of the test bodies and were
    // built with attributes obtained from it.
    Corvane::JuceCorvaneLib::Test::ProductTree tree;
};

// ---------------------------------------------------------------- selection

using Selection = MixedComposition;

// The lookup neither folds case nor trims. The lower-case name gives a knob with exactly one
// feature, and the feature count is asserted first because GetFeature(0) needs an entry to return.
TEST_F(Selection, TypesAreComparedByteForByte)
{
    const auto knob = MakeOn("softknob", "customreset", "", 100, 100);
    EXPECT_NE(dynamic_cast<SoftKnob*>(knob.get()), nullptr);
    EXPECT_EQ(knob->GetTypeName(), "customreset");
    ASSERT_EQ(knob->GetFeatureCount(), 1u);
    EXPECT_NE(dynamic_cast<WithCustomResetValue*>(&knob->GetFeature(0)), nullptr);

    // A change of case and a leading blank each make the type unknown, and the message quotes the
    // type as it was written, blank included.
    for (const std::string type : {"CustomReset", " customreset"})
        EXPECT_EQ(ErrorOf("<softknob param=\"1\" type=\"" + type + "\"/>"),
                  "ISlider: slider unknown. view:'softknob', type='" + type + "'");
}

TEST_F(Selection, OnlyTheSliderElementReadsItsViewAttribute)
{
    // Both elements must end up as a text slider: the first through its view attribute, the second
    // through its own name although its view attribute says "softbar".
    for (const std::string element : {R"(<slider view="textslider" type="switch" param="1">)",
                                      R"(<textslider view="softbar" type="switch" param="1">)"})
    {
        // rfind with position 0 tests only the start of the string, so "<textslider" does not
        // match "<slider" and gets its own closing tag.
        const std::string closing = element.rfind("<slider", 0) == 0 ? "</slider>" : "</textslider>";
        const auto slider = Make(element + Multi(kSwitch, "Switch") + closing);
        EXPECT_NE(dynamic_cast<TextSlider*>(slider.get()), nullptr) << element;
        EXPECT_EQ(slider->GetTypeName(), "switch");
    }

    // The type "slider" stands for a slider without features: it composes none, and the type name
    // reads back empty rather than as "slider".
    const auto plain = Make(R"(<softbar type="slider" param="1"/>)");
    EXPECT_NE(dynamic_cast<SoftBar*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetFeatureCount(), 0u);
    EXPECT_EQ(plain->GetTypeName(), "");
}

// Containers and the modulation manager reach a slider only through these lookups, so a null
// result is as much part of the expectation as a found interface. The discretized and magnetic
// variants must expose the same interfaces as the types they extend.
TEST_F(Selection, ContainersAndTheManagerFindTheFeatureInterfaces)
{
    struct Case
    {
        const char* type;
        bool highlightable;
        bool modulated;
    };
    const Case cases[] = {
        {"highlight", true, false},
        {"modulationhighlight", true, true},
        {"modulationhighlightdiscretized", true, true},
        {"magneticmodulationhighlightdiscretized", true, true},
        {"magneticmodulationhighlight", true, true},
        {"modulation", false, true},
        {"magneticmodulation", false, true},
        {"magneticmodfader", false, true},
        {"doubleandmod", false, true},
        {"modfader", false, true},
        {"doublemodfader", false, true},
        {"modulationdiscretized", false, true},
        {"fader", false, false},
        {"double", false, false},
    };
    for (const Case& c : cases)
    {
        const auto slider = MakeOn("softbar", c.type);
        Highlightable* highlightable = AsHighlightable(slider.get());
        ModulationManagerDest* dest = AsModulationManagerDest(slider.get());
        EXPECT_EQ(highlightable != nullptr, c.highlightable) << c.type;
        EXPECT_EQ(dest != nullptr, c.modulated) << c.type;
        if (highlightable != nullptr)
        {
            // This interface answers with the parameter's id, 6 here.
            EXPECT_EQ(highlightable->GetHighlightParamId(), kResetRegion) << c.type;
        }
        if (dest != nullptr)
        {
            // This one answers with an index into the slider's own parameter list, not with an id:
            // the main parameter is 0 and "mod-amount", the first child, is 1, although its id is
            // 3.
            EXPECT_EQ(dest->GetAmountParamIndex(), 1) << c.type << ": the amount's entry, after the main one";
        }
    }
}

// ---------------------------------------------------------- custom reset

class CustomReset : public MixedComposition
{
protected:
    // The parameter's default of 0.6 differs from the feature's 0.5 and from the custom values in
    // the markup, so a reset done by the slider itself would show up as 0.6.
    CustomReset() { generator.params[kResetMain].defaultValue = 0.6f; }

    // Sends the double click alone, without the presses and releases that come with it in a real
    // window. A fader therefore gets no press to jump on, and a value change can only come from
    // the double-click handling.
    void DoubleClick(ISlider& slider, float x, float y, int mods = 0)
    {
        slider.mouseDoubleClick(At(slider, x, y, mods));
    }
};

TEST_F(CustomReset, DoubleClickWritesTheValueInTheSlidersDirection)
{
    generator.params[kResetMain].value = 0.1f;
    // With reverse set, the attribute is meant in the direction the user sees: 0.25 is written to
    // the parameter as 1 - 0.25 = 0.75.
    const auto bar = MakeOn("softbar", "customreset", R"(custom-reset-value="0.25" reverse="1")");
    DoubleClick(*bar, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.75f);

    generator.params[kResetMain].value = 0.1f;
    const auto plain = MakeOn("softbar", "customreset");
    DoubleClick(*plain, 10.0f, 100.0f);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f) << "the feature's own default";
}

TEST_F(CustomReset, ANonResetableParameterIsLeftAlone)
{
    generator.extras[kResetMain].resetable = false;
    generator.params[kResetMain].value = 0.1f;
    const auto bar = MakeOn("softbar", "customreset", R"(custom-reset-value="0.25")");
    // Cleared after construction, so the list below holds only what the double click writes.
    generator.values.clear();
    DoubleClick(*bar, 10.0f, 100.0f);
    EXPECT_TRUE(generator.values.empty()) << "neither the feature nor the slider writes";
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.1f);
}

TEST_F(CustomReset, AKnobCentreIsEnteredOnlyWhenAFeatureClaimsThePointer)
{
    // The custom reset claims no pointer, so a knob with a centre disc never
    // enters its centre zone and the double click there is the feature's.
    generator.params[kResetMain].value = 0.1f;
    const auto knob = MakeOn("softknob", "customreset", R"(custom-reset-value="0.25" center-color="FF0000FF")", 100, 100);
    // The move comes before the click to give the knob its chance to enter the centre zone;
    // without it the test would not show that the zone stays closed for this feature.
    knob->mouseMove(At(*knob, 50.0f, 50.0f));
    DoubleClick(*knob, 50.0f, 50.0f);
    // 0.25 is the feature's value; had the slider's own reset run, the result would be the
    // parameter's default of 0.6.
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.25f);
}

TEST_F(CustomReset, TheKnobCentreKeepsClaimingFeaturesOutUnlessItIntercepts)
{
    // The amount claims the pointer, which puts it in the centre zone; there
    // the view makes the main parameter the active one in any case, and only
    // "features-intercept-center" lets the region take the press first.
    struct Case
    {
        const char* attributes;
        bool regionEdited;
    };
    // The same gesture runs with and without the attribute, and exactly one of the two targets may
    // change: the main parameter in the first case, the region in the second.
    for (const Case& c : {Case{R"(center-color="FF0000FF")", false},
                          Case{R"(center-color="FF0000FF" features-intercept-center="1")", true}})
    {
        generator.params[kResetMain].value = 0.5f;
        generator.params[kResetAmount].value = 0.7f;
        generator.params[kEdit].value = 1.0f;
        // Set before MakeOn, which would otherwise put the "no region" pair here and leave nothing
        // to edit.
        generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({0.2f, 0.4f}));
        const auto knob = MakeOn("softknob", "modulationhighlight", c.attributes, 100, 100);
        // In assign mode a plain drag belongs to the amount. Shift is held below to address the
        // region instead, so the amount must stay at 0.7 in both cases.
        AsModulationManagerDest(knob.get())->SetAssignMode(true);
        const int shift = juce::ModifierKeys::shiftModifier;
        knob->mouseMove(At(*knob, 50.0f, 50.0f));
        knob->mouseDown(At(*knob, 50.0f, 50.0f, shift));
        knob->mouseDrag(At(*knob, 50.0f, 30.0f, shift));
        knob->mouseUp(At(*knob, 50.0f, 30.0f, shift));
        // Exact float comparison is enough here: a value nobody wrote is still bit for bit the one
        // set above.
        EXPECT_EQ(Region() != std::make_pair(0.2f, 0.4f), c.regionEdited) << c.attributes;
        EXPECT_EQ(generator.Value(kResetMain) != 0.5f, !c.regionEdited) << c.attributes;
        EXPECT_FLOAT_EQ(generator.Value(kResetAmount), 0.7f) << c.attributes;
    }
}

TEST_F(CustomReset, WithAFaderTheResetAndTheJumpShareTheGesture)
{
    generator.params[kResetMain].value = 0.2f;
    const auto bar = MakeOn("softbar", "customresetfader");
    ASSERT_EQ(bar->GetFeatureCount(), 2u);
    // Taken while the value is 0.2 and with the size 10 that MakeOn gives as fader-size, so the
    // point lies on the handle as long as the value is 0.2.
    const juce::Point<float> handle =
        bar->GetValueMarkerBounds(0.2f, 10.0f).getCentre();

    bar->mouseDown(At(*bar, 10.0f, 40.0f));
    // The bar is 200 pixels high and grows upwards, so a press at y = 40 means 1 - 40 / 200 = 0.8.
    EXPECT_NEAR(generator.Value(kResetMain), 0.8f, 1e-5f) << "a single press off the handle: the fader jumps";
    bar->mouseUp(At(*bar, 10.0f, 40.0f));

    // Brings the handle back under the point computed above; after the jump it would be at 0.8 and
    // the double click would miss it. The list is cleared afterwards so that only the double click
    // is counted.
    generator.Move(*bar, kResetMain, 0.2f);
    generator.values.clear();
    DoubleClick(*bar, handle.x, handle.y);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f);
    EXPECT_EQ(generator.values.size(), 1u) << "the custom reset alone wrote";

    // This click is off the handle, at the height of 0.8. The value staying at 0.5 shows that
    // neither the fader's jump nor the slider's default of 0.6 was applied.
    DoubleClick(*bar, 10.0f, 40.0f, juce::ModifierKeys::ctrlModifier);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f) << "ctrl is left to the slider, which keeps the value";
}

// -------------------------------------------------------------- highlight

class HighlightRegion : public MixedComposition
{
protected:
    // The values go in before MakeOn so that it finds the region block already present and keeps
    // it. The main value of 0.8 is what a newly created region starts from.
    std::unique_ptr<ISlider> MakeHighlight(const std::string& type, float from, float to, float edit = 1.0f)
    {
        generator.params[kResetMain].value = 0.8f;
        generator.params[kEdit].value = edit;
        generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({from, to}));
        return MakeOn("softbar", type);
    }
};

TEST_F(HighlightRegion, WithoutARegionTheSliderHandlesTheMouse)
{
    // The pair -1, -1 means there is no region, so the feature has nothing to grab and the drag
    // reaches the main parameter.
    const auto bar = MakeHighlight("highlight", -1.0f, -1.0f);
    bar->mouseDown(At(*bar, 10.0f, 100.0f));
    bar->mouseDrag(At(*bar, 10.0f, 90.0f));
    EXPECT_GT(generator.Value(kResetMain), 0.8f) << "the drag moved the value";
    bar->mouseUp(At(*bar, 10.0f, 90.0f));
    generator.Move(*bar, kResetMain, 0.8f);
    bar->mouseDoubleClick(At(*bar, 10.0f, 100.0f));
    // A double click does not create a region either: the absent pair is still there unchanged.
    EXPECT_EQ(Region(), std::make_pair(-1.0f, -1.0f));
}

TEST_F(HighlightRegion, CreateOnlyWhenAbsentAndDoubleClickKeepsItsOwnLowerEnd)
{
    const auto bar = MakeHighlight("highlight", -1.0f, -1.0f);
    Highlightable* highlightable = AsHighlightable(bar.get());
    ASSERT_NE(highlightable, nullptr);
    // The new region runs from the main value to the top, here 0.8 to 1.
    highlightable->CreateHighlight();
    EXPECT_FLOAT_EQ(Region().first, 0.8f);
    EXPECT_FLOAT_EQ(Region().second, 1.0f);
    // The slider has to read the created region back before the next steps, just as it would after
    // a change in the model.
    bar->UpdateViewFromModel(kResetRegion);

    SetRegion(*bar, 0.3f, 0.5f);
    highlightable->CreateHighlight();
    EXPECT_EQ(Region(), std::make_pair(0.3f, 0.5f)) << "an existing region is kept";

    bar->mouseDoubleClick(At(*bar, 10.0f, 100.0f));
    // The lower end is neither the main value of 0.8 nor the 0.5 under the pointer at y = 100 of
    // 200, so this path does not share its result with CreateHighlight.
    EXPECT_FLOAT_EQ(Region().first, 0.95f) << "the double click's lower end at the top";
    EXPECT_FLOAT_EQ(Region().second, 1.0f);
}

TEST_F(HighlightRegion, WithoutAnEditParameterTheRegionIsOnlyShown)
{
    generator.params[kResetMain].value = 0.8f;
    generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({0.3f, 0.5f}));
    // Built with Make because Children() would add "highlight-edit", whose absence is the point
    // here. The bar is horizontal and 100 pixels wide, so a column x stands for the value x / 100.
    const auto bar = Make(R"(<softbar type="highlight" param="1" horizontal="1">)" +
                              Multi(kResetRegion, "highlighted-region") + "</softbar>",
                          100, 20);
    bar->UpdateViewFromModel(kResetRegion);
    // Column 45 lies inside the region 0.3 to 0.5, so a shift drag from there would change the
    // region if editing were possible.
    bar->mouseDown(At(*bar, 45.0f, 10.0f, juce::ModifierKeys::shiftModifier));
    bar->mouseDrag(At(*bar, 60.0f, 10.0f, juce::ModifierKeys::shiftModifier));
    bar->mouseUp(At(*bar, 60.0f, 10.0f));
    bar->mouseDoubleClick(At(*bar, 45.0f, 10.0f));
    EXPECT_EQ(Region(), std::make_pair(0.3f, 0.5f));
    EXPECT_TRUE(ColumnHas(Paint(*bar), 40, kRegionColour)) << "still drawn";
}

TEST_F(HighlightRegion, TheMissingAmountIsReportedBeforeTheMissingRegion)
{
    // The tag has neither child, so the message shows which feature is checked first. The text is
    // compared in full, including its trailing blank.
    EXPECT_EQ(ErrorOf(R"(<softbar type="modulationhighlight" param="1"/>)"),
              "(X) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ");
}

TEST_F(HighlightRegion, OnlyBarsAndKnobsDrawTheRegion)
{
    generator.params[kResetMain].value = 0.8f;
    generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({0.2f, 0.4f}));
    const auto bar = Make(R"(<softbar type="highlight" param="1" horizontal="1">)" +
                              Multi(kResetRegion, "highlighted-region") + "</softbar>",
                          100, 20);
    bar->UpdateViewFromModel(kResetRegion);
    const juce::Image image = Paint(*bar);
    // On 100 pixels the region 0.2 to 0.4 covers columns 20 to 40: column 30 is inside, column 60
    // outside.
    EXPECT_TRUE(ColumnHas(image, 30, kRegionColour));
    EXPECT_FALSE(ColumnHas(image, 60, kRegionColour));

    for (const std::string view : {"slider", "imageslider", "curveslopeslider", "textslider", "imagetextslider"})
    {
        // Must be reset in each round: CreateHighlight keeps an existing region, so the one
        // written for the previous view would otherwise survive and hide what this view writes.
        generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({-1.0f, -1.0f}));
        const auto slider = MakeOn(view, "highlight", "", 100, 20);
        AsHighlightable(slider.get())->CreateHighlight();
        // A rising curve is a reversed slider: its region starts at 1 - 0.8.
        EXPECT_FLOAT_EQ(Region().first, view == "curveslopeslider" ? 0.2f : 0.8f) << view << ": the region is written";
        // The slider is told of its region before painting, so the missing colour means that the
        // view does not draw it and not that it knows of none.
        slider->UpdateViewFromModel(kResetRegion);
        EXPECT_FALSE(HasPixel(Paint(*slider), kRegionColour)) << view;
    }
}

// ------------------------------------------------------ amount and region

class AmountAndRegion : public HighlightRegion
{
protected:
    // The three targets start from different values, so a test can tell which one a gesture moved.
    // The region is set before MakeOn so that it is kept, and assign mode is on so that plain
    // drags go to the amount. A caller passing its own attributes replaces the modulation colour.
    std::unique_ptr<ISlider> MakeShown(const std::string& attributes = R"(mod-color="FF00FF00")")
    {
        generator.params[kResetMain].value = 0.5f;
        generator.params[kResetAmount].value = 0.7f;
        generator.params[kEdit].value = 1.0f;
        generator.SetBlock(kResetRegion, DataGenerator::FloatBytes({0.2f, 0.4f}));
        auto bar = MakeOn("softbar", "modulationhighlight", attributes);
        AsModulationManagerDest(bar.get())->SetAssignMode(true);
        return bar;
    }
};

TEST_F(AmountAndRegion, APlainDragMovesTheAmountAndShiftTheRegion)
{
    const auto bar = MakeShown();
    bar->mouseDown(At(*bar, 10.0f, 100.0f));
    bar->mouseDrag(At(*bar, 10.0f, 80.0f));
    bar->mouseUp(At(*bar, 10.0f, 80.0f));
    EXPECT_GT(generator.Value(kResetAmount), 0.7f);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f);
    EXPECT_EQ(Region(), std::make_pair(0.2f, 0.4f));

    // Remembered because the first drag has changed it; the shift drag below must leave this new
    // value alone, not the original 0.7.
    const float amount = generator.Value(kResetAmount);
    bar->mouseDown(At(*bar, 10.0f, 100.0f, juce::ModifierKeys::shiftModifier));
    bar->mouseDrag(At(*bar, 10.0f, 80.0f, juce::ModifierKeys::shiftModifier));
    // The release comes without shift, which must not turn the end of the region drag into an edit
    // of the amount.
    bar->mouseUp(At(*bar, 10.0f, 80.0f));
    EXPECT_GT(Region().first, 0.2f) << "the lower end moved";
    EXPECT_FLOAT_EQ(Region().second, 0.4f);
    EXPECT_FLOAT_EQ(generator.Value(kResetAmount), amount);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f);
}

TEST_F(AmountAndRegion, TheDraggedAmountsRecordIsTheShownOne)
{
    const auto bar = MakeShown();
    bar->mouseDown(At(*bar, 10.0f, 100.0f));
    bar->mouseDrag(At(*bar, 10.0f, 90.0f));
    // Read in the middle of the drag, before any release, since the shown flag has to follow the
    // parameter being dragged. The list holds the main parameter and the amount; the region adds
    // no record.
    std::vector<ParamInfo> list;
    bar->AppendParamInfo(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].paramId, kResetMain);
    EXPECT_FALSE(list[0].shown);
    EXPECT_EQ(list[1].paramId, kResetAmount);
    EXPECT_EQ(list[1].colour, juce::Colour(0xFF00FF00u));
    EXPECT_TRUE(list[1].shown);
}

TEST_F(AmountAndRegion, AWheelStepInDragFormMovesTheAmount)
{
    // With the dead zone at 0, none of the travel of the single effective step is held back. The
    // steps carry different times, so they count as two events.
    const auto bar = MakeShown(R"(use-wheel="1" mod-dead-zone="0")");
    // The first step after entering only anchors the wheel's drag.
    for (const juce::int64 time : {5, 6})
        bar->mouseWheelMove(MouseAt(*bar, 10.0f, 100.0f, 0, 10.0f, 100.0f, time), Wheel(1.0f));
    EXPECT_NE(generator.Value(kResetAmount), 0.7f);
    EXPECT_FLOAT_EQ(generator.Value(kResetMain), 0.5f);
    EXPECT_EQ(Region(), std::make_pair(0.2f, 0.4f));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
