// The sound-design tip containers and the overlay built by the UI builder
// over recording parameter controllers: what lights with which switches,
// the Edit button's writes, the build errors, and the overlay's holes as
// rectangle lists.
#include "jucecorvanelib/src/widgets/HighlightContainer.h"
#include "jucecorvanelib/src/widgets/HighlightOverlay.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"
#include "jucecorvanelib/src/widgets/paramEditors/tests/ParamEditorTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/Highlightable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Ids 1 to 4 must match the param attributes written by Params(). Id 9 appears in no markup: it
// comes from the fake knob, so a test can tell the knob's region from the container's own.
constexpr int kOnId = 1;
constexpr int kEditId = 2;
constexpr int kHoverId = 3;
constexpr int kRegionId = 4;
constexpr int kKnobRegionId = 9;
const juce::Colour kYellow{0xffffff00u};

/** A control that holds its tip in its own parameter. */
class FakeHighlightable : public DeclarativeUI::SmartComponent, public DeclarativeUI::Highlightable
{
public:
    using SmartComponent::SmartComponent;
    int GetHighlightParamId() const override { return kKnobRegionId; }
    // Counts the request without writing a region, so any write seen in a test comes from the
    // container.
    void CreateHighlight() override { ++created; }
    void RemoveHighlight() override {}
    int created = 0;
};

// The factory takes no tag after its first build: registered before main.
const bool kFakeRegistered = [] {
    DeclarativeUI::UIBuilder::GetWidgetFactory().Register(
        "test-highlightable", [](XmlNode&, const std::string& name, DeclarativeUI::UIBuilder&, bool&) {
            return std::make_unique<FakeHighlightable>(name);
        });
    return true;
}();

// A region travels as eight bytes, the minimum and then the maximum as native floats. The pair
// (-1, -1) stands for no region.
std::vector<std::uint8_t> Region(float min, float max)
{
    std::vector<std::uint8_t> bytes(8);
    std::memcpy(bytes.data(), &min, 4);
    std::memcpy(bytes.data() + 4, &max, 4);
    return bytes;
}

// Passing false leaves out the highlight-on parameter, which the missing-parameter build error
// needs.
std::string Params(bool on = true)
{
    std::string params = on ? R"(<multiple_params title="highlight-on" param="1"/>)" : "";
    return params + R"(<multiple_params title="highlight-edit" param="2"/>)"
                    R"(<multiple_params title="highlight-hover" param="3"/>)"
                    R"(<multiple_params title="highlighted-region" param="4"/>)";
}

std::string Overlay(const std::string& name = "Highlight Overlay", const std::string& attributes = {})
{
    return "<highlight_overlay title=\"" + name + "\" x=\"0\" y=\"0\" w=\"400\" h=\"300\" " + attributes + "/>";
}

// The geometry is fixed at 50 × 50 from (100, 100), which the overlay tests count on for their
// 2500 px hole. The child is titled "Cutoff" whatever its tag, matching the container's name
// without " bg".
std::string Container(const std::string& attributes, const std::string& child = "test-highlightable",
                      const std::string& params = Params(), const std::string& name = "Cutoff bg")
{
    return "<highlightcontainer title=\"" + name + "\" x=\"100\" y=\"100\" w=\"50\" h=\"50\" " + attributes + ">" +
           params + "<" + child + " title=\"Cutoff\" x=\"0\" y=\"0\" w=\"50\" h=\"40\"/></highlightcontainer>";
}

/** Rebinds controllers in place as the plug-in's builder does. */
class RebindingBuilder : public SliderBuilder
{
public:
    using SliderBuilder::SliderBuilder;
    void ChangeControllerParamId(IParameterController& controller, int paramId,
                                 DeclarativeUI::IViewControlled*) override
    {
        controller.mParamId = paramId;
    }
};

// Titled like the tipped control plus " Text", which is how the container finds its label without
// an attribute naming it.
const std::string kLabel = R"(<smartcomponent title="Cutoff Text" x="0" y="200" w="60" h="20"/>)";

class HighlightContainerTest : public ParamEditorTest
{
protected:
    void SetUp() override
    {
        ParamEditorTest::SetUp();
        root.setVisible(true);
        // The switches start at 0 and both regions at (-1, -1), so nothing is lit until a test
        // changes the model.
        for (int id : {kOnId, kEditId, kHoverId})
            generator.params[id].value = 0.0f;
        for (int id : {kRegionId, kKnobRegionId})
        {
            generator.params[id].data = true;
            generator.params[id].dataSize = 8;
            generator.params[id].bytes = Region(-1.0f, -1.0f);
        }
    }

    template <typename W>
    W* BuildNamed(const std::string& components, const std::string& name)
    {
        // The old widgets are deleted before the builder is replaced, so repeated builds in one
        // test do not mix. Null is returned both for a failed build and for a widget that is
        // absent or of another type.
        root.DeleteAllNamedChildren();
        builder = std::make_unique<RebindingBuilder>(generator, &loadingPresets, &midi, &root);
        root.setSize(500, 300);
        if (!Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"500\" h=\"300\">" + components +
                   "</components></gui>"))
            return nullptr;
        return dynamic_cast<W*>(Find(name));
    }
    std::string FailureOf(const std::string& components)
    {
        // A failing build returns null before the name is looked up, so the fixed name also serves
        // the cases that contain no container.
        EXPECT_EQ(BuildNamed<DeclarativeUI::SmartComponent>(components, "Cutoff bg"), nullptr);
        return Message();
    }
    HighlightContainer* Make(const std::string& attributes, const std::string& child = "test-highlightable")
    {
        // The order matters: the overlay must precede the container, which looks it up while being
        // built. The label may follow, as its lookup still succeeds.
        return BuildNamed<HighlightContainer>(Overlay() + Container(attributes, child) + kLabel, "Cutoff bg");
    }
    HighlightOverlay* OverlayOf() const { return dynamic_cast<HighlightOverlay*>(Find("Highlight Overlay")); }

    void Set(HighlightContainer& c, int id, float value)
    {
        // The model is changed before the container is notified, because the notification carries
        // just the id and the value is read back from the model.
        generator.params[id].value = value;
        c.UpdateViewFromModel(id);
    }
    void SetRegion(HighlightContainer& c, int id, float min, float max)
    {
        generator.params[id].bytes = Region(min, max);
        c.UpdateViewFromModel(id);
    }
    // Adds up the rectangles one by one, so overlapping ones would count twice; the sum is the
    // covered area only for a disjoint list. 64-bit arithmetic keeps the products from
    // overflowing.
    static long long Area(const juce::RectangleList<int>& list)
    {
        long long area = 0;
        for (const auto& r : list)
            area += static_cast<long long>(r.getWidth()) * r.getHeight();
        return area;
    }
    juce::Colour LabelColour(const HighlightContainer& c) const
    {
        // Reads the colour the label's text actually resolves to, inheritance included.
        return c.GetLabel()->GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour();
    }
};

TEST_F(HighlightContainerTest, ByDefaultItTipsTheKnobWithoutBgAndColoursItsTextLabel)
{
    HighlightContainer* c = Make("");
    ASSERT_NE(c, nullptr) << Error();
    ASSERT_NE(c->GetHighlightedComponent(), nullptr);
    EXPECT_EQ(c->GetHighlightedComponent()->getName(), "Cutoff");
    ASSERT_NE(c->GetLabel(), nullptr);
    EXPECT_EQ(c->GetLabel()->getName(), "Cutoff Text");
    EXPECT_EQ(c->ParamList::ids[HighlightContainer::kRegion], kKnobRegionId) << "the knob's own region";
    EXPECT_EQ(OverlayOf()->GetContainerCount(), 1u);

    // The original colour is recorded first because removing the tip must restore it exactly.
    // Lighting takes both conditions, the switch and a region: turning the switch on alone changes
    // nothing.
    const juce::Colour remembered = LabelColour(*c);
    Set(*c, kOnId, 1.0f);
    EXPECT_EQ(LabelColour(*c), remembered) << "no region yet";
    SetRegion(*c, kKnobRegionId, 0.2f, 0.6f);
    EXPECT_EQ(LabelColour(*c), kYellow);
    SetRegion(*c, kKnobRegionId, -1.0f, -1.0f);
    EXPECT_EQ(LabelColour(*c), remembered);
}

TEST_F(HighlightContainerTest, HoverOnlyLightsWhileHoveredUnlessEditing)
{
    struct Case
    {
        float on, edit, hover;
        bool lit;
    };
    // Hover counts only above one half: 0.6 lights and 0.5 does not. It lights even with the first
    // switch off, as the third row shows. Editing replaces the hover only while that switch is on,
    // so the last row stays dark.
    const Case cases[] = {{1, 0, 0, false}, {1, 0, 0.6f, true}, {0, 0, 0.6f, true},
                          {1, 0, 0.5f, false}, {1, 1, 0, true}, {0, 1, 0, false}};
    HighlightContainer* c = Make("hover-only=\"1\"");
    ASSERT_NE(c, nullptr) << Error();
    SetRegion(*c, kKnobRegionId, 0.2f, 0.6f);
    for (const Case& k : cases)
    {
        // The first two values go straight into the model without a notification. The hover update
        // that follows must therefore evaluate the three switches together, not just its own.
        generator.params[kOnId].value = k.on;
        generator.params[kEditId].value = k.edit;
        Set(*c, kHoverId, k.hover);
        EXPECT_EQ(LabelColour(*c) == kYellow, k.lit) << k.on << " " << k.edit << " " << k.hover;
    }
}

TEST_F(HighlightContainerTest, TheBorderMethodsEditButtonWritesAndRemovesTheRegion)
{
    // The border method accepts a plain component as its child. There is no knob to supply a
    // region, so the container uses its own, id 4.
    HighlightContainer* c = Make("highlight-method=\"border\"", "smartcomponent");
    ASSERT_NE(c, nullptr) << Error();
    Button& edit = c->GetEditButton();
    EXPECT_EQ(edit.getName(), "Cutoff bg Edit");
    EXPECT_EQ(edit.getParentComponent(), c);
    EXPECT_EQ(edit.getBounds(), juce::Rectangle<int>(6, 6, 24, 34));
    EXPECT_EQ(edit.GetText(), HighlightContainer::kEditGlyph);
    EXPECT_FLOAT_EQ(edit.GetTextDrawable().GetInheritedFontSize(), 1.2f * 34.0f);
    // Half of 0xff is 127.5, which becomes 0x80.
    EXPECT_EQ(edit.GetOffTextColour(), juce::Colour(0x80ffff00u)) << "half the alpha, rounded";

    Set(*c, kOnId, 1.0f);
    Set(*c, kEditId, 1.0f);
    EXPECT_FALSE(edit.isVisible()) << "neither a region nor hovered";
    // With editing on, either a region or the hover shows the button. There is no region yet, so
    // the hover decides here.
    c->SetHovered(true);
    EXPECT_TRUE(edit.isVisible());
    Set(*c, kEditId, 0.0f);
    EXPECT_FALSE(edit.isVisible()) << "editing off";
    Set(*c, kEditId, 1.0f);
    c->SetHovered(true);

    // Writes made so far are dropped, so the counts below cover the button alone.
    generator.data.clear();
    // Switching on writes the full range, 0 to 1, once and with notification. The border does not
    // light from this click itself in the test; the model's answer is delivered by hand below.
    edit.SetToggleState(true);
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].paramId, kRegionId);
    EXPECT_EQ(generator.data[0].bytes, Region(0.0f, 1.0f));
    EXPECT_TRUE(generator.data[0].notify);
    // This update also sets the button's state from the region. It must not act as a new click, or
    // the view and the model would answer each other with further writes.
    c->UpdateViewFromModel(kRegionId);
    EXPECT_EQ(c->GetHighlightedComponent()->GetCurrentDrawable().GetBorder().GetInheritedColour(), kYellow);
    EXPECT_EQ(generator.data.size(), 1u) << "the model's echo does not write again";

    edit.SetToggleState(false);
    ASSERT_EQ(generator.data.size(), 2u);
    // Switching off writes the empty region; after the echo the border is fully transparent.
    EXPECT_EQ(generator.data[1].bytes, Region(-1.0f, -1.0f));
    c->UpdateViewFromModel(kRegionId);
    EXPECT_EQ(c->GetHighlightedComponent()->GetCurrentDrawable().GetBorder().GetInheritedColour(),
              juce::Colour(0x00ffffffu));
    c->SetHovered(false);
}

TEST_F(HighlightContainerTest, TheKnobMethodsEditButtonAsksTheKnobAndHasHighlightIsSentOnChanges)
{
    HighlightContainer* c = Make("");
    ASSERT_NE(c, nullptr) << Error();
    auto* knob = dynamic_cast<FakeHighlightable*>(c->GetHighlightedComponent());
    ASSERT_NE(knob, nullptr);
    SignalLog signals;
    signals.Listen(*c, HighlightContainer::kHasHighlightSignal);

    Set(*c, kOnId, 1.0f);
    Set(*c, kEditId, 1.0f);
    c->SetHovered(true);
    generator.data.clear();
    // With the knob method the click is handed to the knob, which is asked once to create a
    // highlight.
    c->GetEditButton().SetToggleState(true);
    EXPECT_EQ(knob->created, 1);
    EXPECT_TRUE(generator.data.empty()) << "the knob makes its own region";

    // The signal reports a change of state, not each update. The first region sends 1; moving its
    // minimum to 0.3 and ending the edit mode send nothing; turning the highlight off sends 0.
    SetRegion(*c, kKnobRegionId, 0.2f, 0.6f);
    SetRegion(*c, kKnobRegionId, 0.3f, 0.6f);
    Set(*c, kEditId, 0.0f);
    Set(*c, kOnId, 0.0f);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"HasHighlight:1", "HasHighlight:0"}));
}

TEST_F(HighlightContainerTest, TheRemoveHighlightSlotClearsTheRegion)
{
    // Without a visible method the container still owns region 4, and the slot writes (-1, -1)
    // there directly, with no button involved.
    HighlightContainer* c = Make("highlight-method=\"none\"");
    ASSERT_NE(c, nullptr) << Error();
    generator.data.clear();
    c->RemoveHighlight();
    ASSERT_EQ(generator.data.size(), 1u);
    EXPECT_EQ(generator.data[0].paramId, kRegionId);
    EXPECT_EQ(generator.data[0].bytes, Region(-1.0f, -1.0f));
}

TEST_F(HighlightContainerTest, AContainerDeletedWhileHoveredLeavesEveryRegistry)
{
    HighlightContainer* c = Make("");
    ASSERT_NE(c, nullptr) << Error();
    HighlightOverlay* overlay = OverlayOf();
    // Hovering first makes the deletion happen in the middle of an interaction. Afterwards the
    // overlay must not hold on to the container: its count is 0 and the full 400 × 300 = 120000 px
    // are covered.
    c->SetHovered(true);
    root.DeleteNamedChild(c);
    EXPECT_EQ(overlay->GetContainerCount(), 0u);
    EXPECT_EQ(Area(overlay->SubtractHighlightedAreas()), 120000) << "nothing left to read";
}

TEST_F(HighlightContainerTest, BuildErrors)
{
    const std::string wrongType = R"(<smartcomponent title="Highlight Overlay" x="0" y="0" w="4" h="4"/>)";
    // Method names are case-sensitive, so "Border" is unknown. The third case has the same two
    // elements as a valid build in the wrong order. A plain component fails under the default
    // method, which needs a highlightable child.
    const std::pair<std::string, std::string> cases[] = {
        {Overlay() + Container("highlight-method=\"Border\""), "Cutoff bg: highlight-method unknown: Border"},
        {Overlay() + Container("label-highlight-method=\"blink\""), "Cutoff bg: highlight-method unknown: blink"},
        {Container("") + Overlay(), "highlightcontainer: can't find component \"Highlight Overlay\""},
        {Overlay("O"), "highlight_overlay: must be named Highlight Overlay"},
        {wrongType + Container(""), "highlightcontainer: component \"Highlight Overlay\" doesn't have the right type."},
        {Overlay() + Container("", "test-highlightable", Params(false)), "Cutoff bg: Missing required parameter ."},
        {Overlay() + Container("comp=\"Missing\""), "HighlightContainer: can't find component 'Missing'"},
        {Overlay() + Container("", "smartcomponent"), "HighlightContainer: comp 'Cutoff' is not highlightable."},
        {Overlay("Highlight Overlay", "leds=\"Nope\""), "[Highlight Overlay] Mandatory component Nope not found."},
    };
    // Each case builds from scratch, and the complete message is compared, so a change of wording
    // shows up here.
    for (const auto& [gui, message] : cases)
        EXPECT_EQ(FailureOf(gui), message) << gui;
}

// -- The overlay's holes ---------------------------------------------------------------------

class HighlightOverlayTest : public HighlightContainerTest
{
protected:
    static bool Disjoint(const juce::RectangleList<int>& list)
    {
        // Compares each pair once. Rectangles that merely share an edge do not count as
        // intersecting in JUCE.
        for (int i = 0; i < list.getNumRectangles(); ++i)
            for (int j = i + 1; j < list.getNumRectangles(); ++j)
                if (list.getRectangle(i).intersects(list.getRectangle(j)))
                    return false;
        return true;
    }
};

TEST_F(HighlightOverlayTest, ATippedShowingContainerOrLedLeavesAHole)
{
    const std::string led = R"(<smartcomponent title="Led" x="300" y="10" w="10" h="10"/>)";
    // The blanks around the name in the leds attribute are ignored in the lookup, since the build
    // succeeds and the LED takes effect below.
    HighlightContainer* c =
        BuildNamed<HighlightContainer>(Overlay("Highlight Overlay", "leds=\" Led \"") + Container("") + led,
                                       "Cutoff bg");
    ASSERT_NE(c, nullptr) << Error();
    HighlightOverlay* overlay = OverlayOf();
    SmartComponent* ledComponent = Find("Led");
    // An LED opens a hole simply by being visible, so it is hidden until its own check.
    ledComponent->setVisible(false);
    EXPECT_EQ(Area(overlay->SubtractHighlightedAreas()), 120000) << "no tip, no hole";

    // The highlight-on switch is still 0 here. For the overlay a region is enough: the container's
    // 50 × 50 px are cut out although its label would not light.
    SetRegion(*c, kKnobRegionId, 0.2f, 0.6f);
    const juce::RectangleList<int> holed = overlay->SubtractHighlightedAreas();
    EXPECT_EQ(Area(holed), 120000 - 2500);
    EXPECT_TRUE(Disjoint(holed));
    EXPECT_FALSE(holed.intersects(juce::Rectangle<int>(100, 100, 50, 50)));

    c->setVisible(false);
    EXPECT_EQ(Area(overlay->SubtractHighlightedAreas()), 120000) << "a hidden container closes its hole";
    ledComponent->setVisible(true);
    // The 10 × 10 px LED accounts for the 100; the hidden container no longer contributes.
    EXPECT_EQ(Area(overlay->SubtractHighlightedAreas()), 120000 - 100);

    // The list is in the overlay's own coordinates, so moving the overlay must not shift or clip
    // its outer bounds.
    overlay->setTopLeftPosition(20, 0);
    EXPECT_EQ(overlay->SubtractHighlightedAreas().getBounds(), overlay->getLocalBounds())
        << "an overlay away from its parent's origin still covers itself";
    overlay->setTopLeftPosition(0, 0);

    root.DeleteNamedChild(c);
    EXPECT_EQ(Area(overlay->SubtractHighlightedAreas()), 120000 - 100) << "a deleted container is skipped";
    // With zero width there is nothing to cover, and the result is an empty list, not an empty
    // rectangle inside a list.
    overlay->setSize(0, 300);
    EXPECT_TRUE(overlay->SubtractHighlightedAreas().isEmpty());
}

TEST_F(HighlightOverlayTest, ShowAndHideAndTheDrawFillsTheRemainingAreas)
{
    HighlightContainer* c = BuildNamed<HighlightContainer>(
        Overlay("Highlight Overlay", "bg-color=\"#ff102030\"") + Container(""), "Cutoff bg");
    ASSERT_NE(c, nullptr) << Error();
    HighlightOverlay* overlay = OverlayOf();
    // Show and Hide change two things together, visibility and staying on top, so both are checked
    // after each call.
    overlay->Show();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(overlay->isAlwaysOnTop());
    SetRegion(*c, kKnobRegionId, 0.2f, 0.6f);
    // The image starts fully transparent, so an alpha of 0 after drawing proves that nothing was
    // painted there. The point (120, 120) lies inside the hole from 100 to 150, and (10, 10) well
    // outside it.
    juce::Image image(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(image);
        overlay->Draw(g);
    }
    EXPECT_EQ(image.getPixelAt(10, 10), juce::Colour(0xff102030u));
    EXPECT_EQ(image.getPixelAt(120, 120).getAlpha(), 0) << "the tipped control stays clear";
    overlay->Hide();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(overlay->isAlwaysOnTop());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
