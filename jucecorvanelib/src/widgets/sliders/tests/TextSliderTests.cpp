// The text view without a display: its text, typed values, layout and the
// feature drawing hooks.
#include "jucecorvanelib/src/widgets/sliders/tests/SliderViewTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
const juce::Colour kTextRed(0xFFFF0000u);
const juce::Colour kTextNone(0x00000000u);

// These tests call the slider's handlers directly, so they need neither a window nor real keyboard
// focus.
class TextSliderTest : public SliderViewTest
{
protected:
    std::unique_ptr<TextSlider> Text(const std::string& attributes, float value = 0.5f)
    {
        generator.params[1].value = value;
        return Make<TextSlider>("<textslider param=\"1\" " + attributes + "/>", 100, 20);
    }
    /** Types the text into the open editor and presses Return. */
    static void Type(TextSlider& slider, const std::string& text)
    {
        // setText does not go through the editor's input filter, so text that could not be typed
        // by hand still reaches the parsing. Calling the Return handler directly avoids waiting
        // for a posted message.
        slider.SetEditorOpen(true);
        slider.GetEditor().setText(text, false);
        slider.textEditorReturnKeyPressed(slider.GetEditor());
    }
};

TEST_F(TextSliderTest, APressOnTheTextKeepsTheFeaturesOutOfThatGesture)
{
    auto slider = Text("");
    std::vector<std::string> log;
    slider->AddFeature(std::make_unique<ScriptedFeature>("f", &log));
    // The press has to land on the text itself, so its place is taken from the layout instead of
    // being a fixed point.
    const juce::Rectangle<float> text = slider->GetTextDrawable().GetDrawingBounds();
    ASSERT_FALSE(text.isEmpty());
    const juce::Point<float> on = text.getCentre();
    slider->mouseDown(MouseAt(*slider, on.x, on.y, 0, on.x, on.y));
    slider->mouseDrag(MouseAt(*slider, on.x, on.y - 5.0f, 0, on.x, on.y));
    slider->mouseUp(MouseAt(*slider, on.x, on.y - 5.0f, 0, on.x, on.y));
    // The mouse-event fold is gated; the drag's value fold is not.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find(":mouse") != std::string::npos; }),
              0);
    EXPECT_FALSE(log.empty()) << "the drag did reach the value fold";
}

// The generator's changes add up from line to line: the unit Hz set halfway is still there when
// the value names are read at the end.
TEST_F(TextSliderTest, TheTextFollowsTheDisplaySettings)
{
    EXPECT_EQ(Text(R"(display-mapping="0" text-prefix="P ")")->GetText(), "P 0.500");
    // A text given for a value replaces the number together with its unit, so dB is missing while
    // the prefix stays.
    EXPECT_EQ(Text(R"(text-for-value="0.5;Half" text-prefix="Gain " display-unit="1" unit="dB")")->GetText(),
              "Gain Half");
    // The key 1/2 is read as a fraction and equals 0.5, so it replaces the first entry. The split
    // is at the first semicolon, which leaves the second one in the text.
    EXPECT_EQ(Text(R"(text-for-value="0.5;Half" text-for-value="1/2;Halved;x")")->GetText(), "Halved;x")
        << "a later entry with the same key wins";
    EXPECT_EQ(Text(R"(display-unit="1")")->GetText(), "0.500") << "no unit, no blank";
    generator.extras[1].unit = "Hz";
    EXPECT_EQ(Text(R"(display-unit="1" precision-displayed="1")")->GetText(), "0.5 Hz");
    // The element's own unit goes before the Hz of the parameter.
    EXPECT_EQ(Text(R"(display-unit="1" unit="kHz" precision-displayed="1")")->GetText(), "0.5 kHz");
    generator.params[1].valueText = "own text";
    EXPECT_EQ(Text(R"(display-param-text="1" display-unit="1")")->GetText(), "own text");
    // With three names 0.5 is index 1, "mid". A value name keeps the unit, unlike a text given for
    // a value, and the parameter's own text is ignored without display-param-text.
    generator.params[1].items = {"low", "mid", "high"};
    EXPECT_EQ(Text(R"(display-unit="1")")->GetText(), "mid Hz");

    auto tooltip = Text(R"(display-tooltip="1" text-prefix="P ")");
    std::vector<ParamInfo> records;
    tooltip->AppendParamInfo(records);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(tooltip->GetText(), records.front().text) << "the record's text, without prefix";

    // The entry has no semicolon, so there is no text to go with the value. Arrows likewise need a
    // colour, as they have no default to fall back on.
    EXPECT_EQ(ErrorOf(R"(<textslider param="1" text-for-value="0.5"/>)"),
              "text-for-value attribute malformed in K. Should be 'value_in_float;text'.");
    EXPECT_EQ(ErrorOf(R"(<textslider param="1" display-arrows="1"/>)"),
              "K: Attribute (arrows-color) required not defined");
}

TEST_F(TextSliderTest, SlotsSwitchTheMappingAndColourTheArrows)
{
    auto slider = Text(R"(mapping-min="0" mapping-max="10" precision-displayed="1")", 0.5f);
    EXPECT_EQ(slider->GetText(), "5.0");
    // Switching the mapping off shows the stored 0.5 instead of the mapped 5.0, although the value
    // itself did not change.
    CallSlot<void(int)>(*slider, "DisplayMapping", 0);
    EXPECT_EQ(slider->GetText(), "0.5") << "the text follows at once";
    CallSlot<void(const std::string&)>(*slider, "SetArrowsColor", std::string("FF00FF00"));
    EXPECT_EQ(slider->mArrowsColour, juce::Colour(0xFF00FF00u));
    // The word none is accepted as a colour and gives one with zero alpha, which hides the arrows.
    CallSlot<void(const std::string&)>(*slider, "SetArrowsColor", std::string("none"));
    EXPECT_EQ(slider->mArrowsColour, juce::Colour(0x00FFFFFFu));
}

TEST_F(TextSliderTest, OnlyAChangedValueOrAnEmptyTextRebuilds)
{
    auto slider = Text("", 0.5f);
    // The qualified call writes the text through the base class and leaves the value alone. A text
    // the slider would not build itself shows whether an update rebuilt it.
    slider->ZDrawable::SetText("kept");
    slider->UpdateViewFromModel(1);
    EXPECT_EQ(slider->GetText(), "kept");
    generator.params[1].value = 0.25f;
    slider->UpdateViewFromModel(1);
    EXPECT_EQ(slider->GetText(), "0.250");
    // The value is still 0.25, so it is the empty text that causes the rebuilding here.
    slider->ZDrawable::SetText("");
    slider->UpdateViewFromModel(1);
    EXPECT_EQ(slider->GetText(), "0.250");
}

TEST_F(TextSliderTest, TheElementsTextStyleKeepsTheValueText)
{
    // The builder reads an element's generic attributes, its text style
    // among them, after the slider showed its first value.
    generator.params[1].value = 0.5f;
    generator.params[1].items = {"low", "mid", "high"};
    JuceCorvaneLib::Test::XmlText xml(
        R"(<textslider param="1" x="0" y="0" w="60" h="14" text-fontsize="9" text-color="#FFFFFFFF"/>)");
    // Creation shows the first value, reading the generic attributes applies the text style, and
    // the last call finishes the loading. The text must come through all three in this order.
    std::unique_ptr<SmartComponent> made = Sliders::CreateSlider(nullptr, xml.Root(), "K", context);
    ASSERT_NE(made, nullptr);
    SmartComponent::GetSmartComponentAttribute(xml.Root(), *made, context);
    made->UpdateAfterChildrenLoading();
    EXPECT_EQ(made->GetText(), "mid");
}

TEST_F(TextSliderTest, TypedValuesSelectValueNames)
{
    struct Case
    {
        std::vector<std::string> names;
        const char* typed;
        float expected; // -1: nothing written, the editor stays open
    };
    // Rising or falling names take the first one at or past the typed number: 3 gives 4 in 1, 2, 4
    // but 2 in 4, 2, 1. Numbers beyond the ends take the end name. Unordered names need an exact
    // match. Names that are not numbers are picked by index, held within the list: 7 gives the
    // last and -2 the first.
    const std::vector<Case> cases{
        {{"1", "2", "4"}, "3", 1.0f},      {{"1", "2", "4"}, "9", 1.0f},       {{"1", "2", "4"}, "0", 0.0f},
        {{"4", "2", "1"}, "3", 0.5f},      {{"1", "4", "2"}, "3", -1.0f},      {{"1", "4", "2"}, "2", 1.0f},
        {{"one", "two", "three"}, "1", 0.5f}, {{"one", "two", "three"}, "7", 1.0f},
        {{"one", "two", "three"}, "-2", 0.0f},
    };
    for (const Case& c : cases)
    {
        generator.params[1].items = c.names;
        auto slider = Text("", 0.5f);
        // Cleared after the slider is built, so whatever is recorded comes from the typing.
        generator.values.clear();
        Type(*slider, c.typed);
        const std::string label = c.names[0] + c.names[1] + c.names[2] + " typed " + c.typed;
        if (c.expected < 0.0f)
        {
            EXPECT_TRUE(generator.values.empty()) << label;
            EXPECT_TRUE(slider->IsEditorOpen()) << label;
            EXPECT_EQ(slider->GetEditor().getText(), juce::String(c.typed)) << label;
            continue;
        }
        ASSERT_FALSE(generator.values.empty()) << label;
        EXPECT_FLOAT_EQ(generator.values.back().value, c.expected) << label;
        EXPECT_FALSE(slider->IsEditorOpen()) << label;
    }

    // Without names the typed number is read on the slider's mapping: 25 between 0 and 100 is
    // 0.25.
    generator.params[1].items.clear();
    auto own = Text(R"(mapping-min="0" mapping-max="100")", 0.0f);
    Type(*own, "25");
    EXPECT_FLOAT_EQ(generator.Value(1), 0.25f) << "a plain value of the slider's own mapping";
}

TEST_F(TextSliderTest, TypedTextMustBeANumberWithAtMostTheUnitTheSliderShows)
{
    const std::string ms = R"(display-unit="1" unit="ms" mapping-min="0" mapping-max="100")";
    const std::string dB = R"(display-unit="1" unit="dB" mapping-min="-60" mapping-max="0")";
    struct Case
    {
        std::string attributes;
        std::string typed;
        float expected; // -1: nothing written, the text stays selected in the open editor
    };
    // On the ms slider 12 of 100 gives 0.12, with or without the unit. On the dB slider -6 lies 54
    // above -60 in a range of 60, which gives 0.9. The text "nan" is refused although number
    // parsers commonly accept it.
    const std::vector<Case> cases{
        {ms, "abc", -1.0f},      {ms, "12abc", -1.0f}, {ms, "", -1.0f},     {ms, "12 dB", -1.0f},
        {ms, "nan", -1.0f},      {ms, "12", 0.12f},    {ms, "12 ms", 0.12f}, {ms, "12ms", 0.12f},
        {dB, "-6 dB", 0.9f},     {dB, "-6", 0.9f},     {dB, "-6 ms", -1.0f},
    };
    for (const Case& c : cases)
    {
        auto slider = Text(c.attributes, 0.0f);
        generator.values.clear();
        Type(*slider, c.typed);
        const std::string label = c.attributes + " typed \"" + c.typed + "\"";
        if (c.expected < 0.0f)
        {
            EXPECT_TRUE(generator.values.empty()) << label;
            EXPECT_TRUE(slider->IsEditorOpen()) << label;
            EXPECT_EQ(slider->GetEditor().getText().toStdString(), c.typed) << label;
            // The whole refused text is selected, so the next key typed replaces it.
            EXPECT_EQ(slider->GetEditor().getHighlightedRegion(), juce::Range<int>(0, static_cast<int>(c.typed.size())))
                << label;
            continue;
        }
        ASSERT_FALSE(generator.values.empty()) << label;
        EXPECT_NEAR(generator.values.back().value, c.expected, 1e-5f) << label;
        EXPECT_FALSE(slider->IsEditorOpen()) << label;
    }

    // The editor takes the unit's letters after the number; other letters not.
    auto slider = Text(ms, 0.0f);
    slider->SetEditorOpen(true);
    // Unlike setText, insertTextAtCaret goes through the input filter. In the second text the x
    // and z are dropped, while the digits and the blank stay.
    slider->GetEditor().insertTextAtCaret("12 ms");
    EXPECT_EQ(slider->GetEditor().getText(), "12 ms");
    slider->GetEditor().setText("", false);
    slider->GetEditor().insertTextAtCaret("12 xz");
    EXPECT_EQ(slider->GetEditor().getText(), "12 ");
}

/** Parameters with one value more than they have names. */
class ShortNamesGenerator : public SliderGenerator
{
public:
    class Controller : public SliderController
    {
    public:
        using SliderController::SliderController;
        // The names are left as they are and just the count grows, so the last value has no name
        // to go with it.
        int GetNbItems() const override { return SliderController::GetNbItems() + 1; }
    };
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        // The override builds its own controller, so it also has to fill in the parameter and the
        // view before passing ownership to the caller.
        auto controller = std::make_unique<Controller>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
};

TEST_F(TextSliderTest, FewerNamesThanValuesReadOnlyTheNames)
{
    ShortNamesGenerator shortNames;
    shortNames.params[1].items = {"1", "2", "4"};
    // From here the slider reads and writes through the local generator. Text still sets its value
    // on the fixture's one, so the results are read from shortNames.
    context.controllerGenerator = &shortNames;
    auto slider = Text("", 0.0f);
    // The names 1, 2, 4 rise, and this is recorded as order 1.
    EXPECT_EQ(slider->mTextOrder, 1);
    Type(*slider, "3");
    // Four values lie at 0, 1/3, 2/3 and 1. Typing 3 picks the name 4 at index 2, and 2 divided by
    // 3 steps is 2/3.
    EXPECT_FLOAT_EQ(shortNames.Value(1), 2.0f / 3.0f) << "the name 4 is index 2 of four values";
    Type(*slider, "9");
    EXPECT_FLOAT_EQ(shortNames.Value(1), 2.0f / 3.0f) << "the last name, never a fourth";
}

TEST_F(TextSliderTest, LayoutOfArrowsAndValueMarker)
{
    auto arrows = Text(R"(display-arrows="1" arrows-color="FFFFFFFF" arrow-icon="v" arrows-font="DejaVu Sans")");
    // Of the 100 pixels of width the arrows take 10 from the text. The marker below takes its room
    // from the height, leaving 10.5 of 20.
    EXPECT_FLOAT_EQ(arrows->GetTextDrawable().GetDrawingBounds().getWidth(), 90.0f);
    auto marker = Text(R"(value-marker="1")");
    EXPECT_FLOAT_EQ(marker->GetTextDrawable().GetDrawingBounds().getHeight(), 10.5f);
}

TEST_F(TextSliderTest, BottomSpansAndFuzzyRanges)
{
    // The height is a fraction of the view: 0.2 of 20 is 4 pixels.
    auto slider = Text(R"(span-height="0.2")");
    {
        Canvas c(*slider);
        slider->DrawValueSpan(c.g, 0.0f, 0.5f, kTextRed, kTextNone, true);
        // Height 4 from y 15 on the right, the mirror 2 high from y 17 on the left.
        EXPECT_TRUE(Near(c.At(70, 16), kTextRed));
        // Row 16 is inside the full span but above the lower mirror, so it tells the two heights
        // apart. Row 12 is above both.
        EXPECT_EQ(c.At(30, 16).getAlpha(), 0);
        EXPECT_TRUE(Near(c.At(30, 18), kTextRed));
        EXPECT_EQ(c.At(70, 12).getAlpha(), 0);
    }
    slider->mFuzzyMarkerSpan = true;
    {
        Canvas c(*slider);
        // A range that starts at 0.7 and ends at 0.3 draws nothing, which leaves the canvas blank
        // for the full range drawn next.
        slider->DrawValueRange(c.g, {0.7f, 0.3f, 0.5f, 1.0f, 1.0f}, kTextRed, kTextNone, 1);
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(c.At(x, 17).getAlpha(), 0) << x;
        slider->DrawValueRange(c.g, {0.0f, 1.0f, 0.5f, 1.0f, 1.0f}, kTextRed, kTextNone, 1);
        // Probes close to both ends show that the full range reaches the edges of the view.
        EXPECT_TRUE(Near(c.At(1, 17), kTextRed));
        EXPECT_TRUE(Near(c.At(98, 17), kTextRed));
    }
}

TEST_F(TextSliderTest, APostedRegistrationOutlivedByItsSliderDoesNothing)
{
    auto slider = Text("");
    slider->mouseDown(MouseAt(*slider, 50, 10, 0, 50, 10));
    slider->mouseUp(MouseAt(*slider, 50, 10, 0, 50, 10));
    // The slider is destroyed before the message loop has run, so whatever the press posted
    // arrives when it no longer exists.
    slider.reset();
    bool flushed = false;
    // Posted last, so the flag is set after the messages left by the press have been handled.
    // Getting that far without a crash is the result being tested.
    juce::MessageManager::callAsync([&flushed] { flushed = true; });
    while (!flushed)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    SUCCEED();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
