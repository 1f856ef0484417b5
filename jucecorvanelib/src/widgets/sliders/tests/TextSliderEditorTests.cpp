// The text view's keyboard focus and inline editor on a desktop window (the
// toolkit gives keyboard focus only to showing components), and a hidden bar
// that shows while one of its children has the focus.
#include "jucecorvanelib/src/widgets/sliders/tests/SliderViewTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithHideOnDefaultValue.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include "testsupport/XDisplayForJuce.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
const juce::Colour kWhite(0xFFFFFFFFu);

/** A press at (x, y) held from 0 to heldMs without moving. */
juce::MouseEvent Click(juce::Component& c, float x, float y, juce::int64 heldMs)
{
    // The event's time is heldMs and its press time is 0, so the press counts as heldMs long.
    // Position and press position are the same, and the dragged flag is false.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
                            juce::Time(heldMs), {x, y}, juce::Time(0), 1, false);
}

// Each test gets a window on the desktop, and Show puts a new slider into it. The slider is
// declared last, so it is destroyed before the components around it.
class TextEditorTest : public SliderViewTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be prepared before the initialiser starts the toolkit.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // The pointer is static, so without this reset the toolkit would be shut down only during
    // static destruction, after main has returned.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        window.setBounds(0, 0, 300, 60);
        // Lies to the right of the slider, which takes x 0 to 100, and gives the tests a component
        // that is not the slider to press on.
        other.setBounds(150, 0, 100, 20);
        window.addAndMakeVisible(other);
        window.addToDesktop(0);
        window.setVisible(true);
    }
    void TearDown() override
    {
        // The slider's destructor takes it out of the window, so it goes while the window is still
        // on the desktop.
        slider.reset();
        window.removeFromDesktop();
    }

    void Show(const std::string& attributes, float value = 0.0f)
    {
        generator.params[1].value = value;
        // The mapping from 0 to 10 makes typed numbers differ from stored ones: typing 5 stores
        // 0.5.
        slider = Make<TextSlider>(R"(<textslider param="1" mapping-min="0" mapping-max="10" )" + attributes + "/>");
        slider->SetTextColour(kWhite);
        window.addAndMakeVisible(*slider);
        slider->setBounds(0, 0, 100, 20);
    }
    void Press(juce::int64 heldMs = 0)
    {
        slider->mouseDown(Click(*slider, 50, 10, 0));
        slider->mouseUp(Click(*slider, 50, 10, heldMs));
    }
    /** Runs the message loop until everything posted so far has run. */
    static void Flush()
    {
        bool done = false;
        // Messages run in the order they were posted, so the flag is set after everything already
        // waiting. Capturing it by reference works because the function does not return before the
        // callback has run.
        juce::MessageManager::callAsync([&done] { done = true; });
        while (!done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    bool Key(const juce::KeyPress& key)
    {
        // The key goes where the focus would send it: to the editor once it is open, otherwise to
        // the slider. The toolkit's editor reports Return and Escape through posted messages, so
        // their effect is there only after Flush.
        const bool used = slider->IsEditorOpen() ? slider->GetEditor().keyPressed(key) : slider->keyPressed(key);
        Flush();
        return used;
    }
    // The character is given both as key code and as text, because the editor inserts the text
    // character.
    static juce::KeyPress Char(char c) { return juce::KeyPress(c, juce::ModifierKeys(), static_cast<juce::juce_wchar>(c)); }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    juce::Component window;
    juce::Component other;
    std::unique_ptr<TextSlider> slider;
};

TEST_F(TextEditorTest, APressFocusesAndDrawsBrackets)
{
    Show("");
    Press();
    EXPECT_TRUE(slider->IsFocused());
    EXPECT_TRUE(slider->hasKeyboardFocus(true));
    EXPECT_GT(PaintOf(*slider).getPixelAt(0, 1).getAlpha(), 0) << "the top-left bracket";

    // The slider keeps its focus here, so the missing bracket is due to the corners alone.
    slider->SetRoundedCornersSize(6.0f);
    slider->SetRoundedCorners(15);
    EXPECT_EQ(PaintOf(*slider).getPixelAt(0, 1).getAlpha(), 0) << "none with rounded corners";
}

TEST_F(TextEditorTest, TypingOpensTheEditorAndReturnApplies)
{
    Show("");
    Press();
    EXPECT_TRUE(Key(Char('5')));
    ASSERT_TRUE(slider->IsEditorOpen());
    EXPECT_EQ(slider->GetEditor().getText(), "5");
    EXPECT_FALSE(slider->GetEditor().getBounds().isEmpty());
    // The editor already holds the 5 that opened it. Five more digits fit, giving 512345, and the
    // 6 is dropped.
    for (const char c : std::string("123456"))
        Key(Char(c));
    EXPECT_EQ(slider->GetEditor().getText(), "512345") << "six characters at most";
    // Replaces the long text without telling listeners, so nothing is applied until Return. On the
    // mapping from 0 to 10 the 5 becomes 0.5.
    slider->GetEditor().setText("5", false);
    Key(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(slider->IsEditorOpen());
    EXPECT_FLOAT_EQ(generator.Value(1), 0.5f);
    EXPECT_FALSE(slider->IsFocused()) << "closing clears the focus look";
}

TEST_F(TextEditorTest, EscapeAndAPressElsewhereCloseWithoutApplying)
{
    Show("");
    Press();
    Key(Char('7'));
    ASSERT_TRUE(slider->IsEditorOpen());
    Key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(slider->IsEditorOpen());

    Press();
    Key(Char('7'));
    ASSERT_TRUE(slider->IsEditorOpen());
    // The slider receives an event that belongs to the other component, which it takes as a press
    // outside its editor.
    slider->mouseDown(MouseAt(other, 10, 10));
    EXPECT_FALSE(slider->IsEditorOpen());
    // Checked once at the end, so it covers both ways of closing.
    EXPECT_TRUE(generator.values.empty());
}

TEST_F(TextEditorTest, AStillLongClickOpensTheEditorWhenAsked)
{
    struct Case
    {
        const char* attributes;
        juce::int64 heldMs;
        bool opens;
    };
    // A press of 150 ms opens the editor and one of 100 ms does not, so the limit lies between
    // them. Without the attribute even the long press leaves it closed.
    for (const Case& c : {Case{R"(show-text-editor-on-click="1")", 150, true},
                          Case{R"(show-text-editor-on-click="1")", 100, false}, Case{"", 150, false}})
    {
        Show(c.attributes);
        Press(c.heldMs);
        // Anything the press posted has to run first, or a late opening would go unnoticed in the
        // cases that expect none.
        Flush();
        EXPECT_EQ(slider->IsEditorOpen(), c.opens) << c.attributes << " held " << c.heldMs;
        // Ends this case's focus and editor before the next slider is made.
        slider.reset();
    }
}

TEST_F(TextEditorTest, AHiddenBarShowsWhileAChildHasTheKeyboardFocus)
{
    generator.params[1].value = 0.5f;
    generator.params[1].defaultValue = 0.5f;
    auto bar = Make<ISlider>(R"(<softbar param="1" type="hiddenandvarying" horizontal="1"/>)", 100, 20);
    // The real button state is replaced by "not held", so the child's focus is the one thing that
    // changes between the two checks.
    bar->FindFeature<WithHideOnDefaultValue>()->SetButtonHeldSource([](const juce::Component&) { return false; });
    window.addAndMakeVisible(*bar);
    juce::Component child;
    child.setWantsKeyboardFocus(true);
    child.setBounds(0, 0, 10, 10);
    bar->addAndMakeVisible(child);
    // Draws into a new image on each call and probes the centre, away from the child at x 0 to 10.
    // The opaque grey there is the cover of a hidden bar.
    const auto covered = [&] {
        juce::Image image(juce::Image::ARGB, 100, 20, true);
        juce::Graphics g(image);
        bar->Draw(g);
        return image.getPixelAt(50, 10) == juce::Colour(0xFF555555u);
    };
    EXPECT_TRUE(covered()) << "hidden at its default";
    child.grabKeyboardFocus();
    ASSERT_TRUE(child.hasKeyboardFocus(false));
    EXPECT_FALSE(covered()) << "in use while a child is focused";
    // Adding a component does not pass its ownership, so the child and the bar are taken out of
    // their parents before these locals are destroyed.
    bar->removeChildComponent(&child);
    window.removeChildComponent(bar.get());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
