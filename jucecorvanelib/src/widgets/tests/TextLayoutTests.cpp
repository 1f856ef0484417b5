// The rich text layout built by the UI builder over recording controllers:
// the reflow of the XML text, inherited span styles, sizes at a display
// scale, parameter runs and their refresh, drawing, and markup errors.

#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/widgets/TextLayout.h"
#include "jucecorvanelib/src/widgets/tests/UtilityTestSupport.h"

#include <gmock/gmock.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds the layout widget from short markup and checks the attributed string it produces, run by
// run, or the pixels it paints. Each test sets up parameter values first, calls Build and then
// reads the result through Text, Run or DrawsAnything, which all use the layout of the latest
// Build. Markup that must fail goes through BuildFailure and is judged by its error message
// instead.
const juce::Colour kWhite(0xFFFFFFFFu);
const juce::Colour kRed(0xFFFF0000u);

// Wraps each markup in the same element, 300 by 60 with white text at size 14, so a test states
// only its content. Text, Run and DrawsAnything need a successful Build first, as they use the
// layout without a null check.
class TextLayoutTest : public UtilityBuildTest
{
protected:
    TextLayout* Build(const std::string& markup)
    {
        layout = BuildOne<TextLayout>(
            R"(<text-layout title="W" x="0" y="0" w="300" h="60" text-color="FFFFFFFF" fontsize="14">)" + markup +
                "</text-layout>",
            "W");
        return layout;
    }
    std::string Text() const { return layout->GetAttributedString().getText().toStdString(); }
    const juce::AttributedString::Attribute& Run(int i) const { return layout->GetAttributedString().getAttribute(i); }
    bool DrawsAnything()
    {
        // Starts fully transparent, so a single pixel with any alpha proves that something was
        // painted, whatever its colour.
        juce::Image image(juce::Image::ARGB, layout->getWidth(), layout->getHeight(), true);
        {
            juce::Graphics g(image);
            layout->Draw(g);
        }
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() != 0)
                    return true;
        return false;
    }

    // Not deleted here; each Build replaces it, with null if the build fails.
    TextLayout* layout = nullptr;
};

TEST_F(TextLayoutTest, LineEndsAndIndentationOfTheSourceVanish)
{
    struct Case
    {
        std::string markup;
        std::string expected;
    };
    // A line end vanishes together with the indentation after it, but a space before it stays:
    // "Hello" joins "world" unless the source has that space. Spaces with no line end beside them
    // are kept, and a break element gives a newline.
    const std::vector<Case> cases{
        {"<content>Hello\n        world</content>", "Helloworld"},
        {"<content>Hello \n        world</content>", "Hello world"},
        {"<content>\n    Two<br/>\n    lines</content>", "Two\nlines"},
        {"<content>  kept  </content>", "  kept  "},
        {"<content>a</content><content>b</content>", "ab"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.markup);
        ASSERT_NE(Build(c.markup), nullptr);
        EXPECT_EQ(Text(), c.expected);
    }
}

TEST_F(TextLayoutTest, NestedSpansInheritWhatTheyDoNotSetAndSizesFollowTheScale)
{
    ASSERT_NE(Build(R"(<content><font text-color="FFFF0000" fontsize="20" font="DejaVu Sans Mono">a<font fontsize="12">b</font></font>c</content>)"),
              nullptr);
    // One run for each change of style: "a" in the outer span, "b" in the inner, "c" after both.
    ASSERT_EQ(layout->GetAttributedString().getNumAttributes(), 3);
    EXPECT_EQ(Run(0).colour, kRed);
    EXPECT_FLOAT_EQ(Run(0).font.getHeightInPoints(), 20.0f);
    EXPECT_EQ(Run(1).colour, kRed) << "inherited from the outer span";
    EXPECT_FLOAT_EQ(Run(1).font.getHeightInPoints(), 12.0f);
    EXPECT_EQ(Run(1).font.getTypefaceName(), "DejaVu Sans Mono");
    // The outer span's typeface ends with the span and must not leak into the text after it.
    EXPECT_NE(Run(2).font.getTypefaceName(), "DejaVu Sans Mono");
    EXPECT_EQ(Run(2).colour, kWhite) << "outside the spans: the widget's text colour";
    const float baseSize = layout->GetTextDrawable().GetFont().getHeightInPoints();
    EXPECT_FLOAT_EQ(Run(2).font.getHeightInPoints(), baseSize);

    // The size declared for "b" is 12, and 12 × 1.5 is 18. The new size is checked after a
    // Rebuild.
    ScaleState scale(1.5f);
    layout->SetScaleSource(&scale);
    layout->Rebuild();
    EXPECT_FLOAT_EQ(Run(1).font.getHeightInPoints(), 18.0f);
    // The scale is a local object and the layout lives on after this test's scope, so it must not
    // keep the pointer.
    layout->SetScaleSource(nullptr);
}

TEST_F(TextLayoutTest, ParameterRunsShowTheirValueAndAChangeRebuildsTheLayout)
{
    generator.params[5].valueText = "42 %";
    // The zero after "ab" ends the text, so "cd" must not appear.
    Data(6, 5, {'a', 'b', 0, 'c', 'd'});
    // Lets the markup refer to parameter 6 by name, while the other run uses its number.
    names["Title"] = 6;
    ASSERT_NE(Build(R"(<content>Gain <param param="5"/>, <param param="Title"/>.</content>)"), nullptr);
    EXPECT_EQ(Text(), "Gain 42 %, ab.");
    // Kept as the count before the change, since the number of lines depends on the font.
    const int lines = layout->GetLayout().getNumLines();

    generator.params[5].valueText = std::string(80, 'x');
    generator.params[6].bytes = {'a', 'b', 'c', 'd'};
    // Only parameter 5 is reported as changed, yet the new text of parameter 6 appears too: the
    // whole string is read again.
    layout->UpdateViewFromModel(5);
    EXPECT_EQ(Text(), "Gain " + std::string(80, 'x') + ", abcd.") << "a block without a zero ends at its end";
    EXPECT_GT(layout->GetLayout().getNumLines(), lines) << "laid out again, wrapped";
}

TEST_F(TextLayoutTest, TextIsDrawnOnlyWhenThereIsContent)
{
    ASSERT_NE(Build("<content>Some words</content>"), nullptr);
    EXPECT_TRUE(DrawsAnything());
    // An element without content still builds; it just paints nothing, not even a background.
    ASSERT_NE(Build(""), nullptr);
    EXPECT_FALSE(DrawsAnything());
}

TEST_F(TextLayoutTest, UnknownMarkupStopsTheBuild)
{
    struct Case
    {
        std::string markup;
        std::string expected;
    };
    // An unknown element is named in the message. A break or parameter element refuses children,
    // whether text or another element, and the message names the child it found.
    const std::vector<Case> cases{
        {"<content><b>x</b></content>", "[TextLayout] found unknown node <b> !"},
        {"<content><br>x</br></content>", "[TextLayout] node <br> can't have child nodes ! (Found x)"},
        {R"(<content><param param="5"><i/></param></content>)",
         "[TextLayout] node <param> can't have child nodes ! (Found i)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(BuildFailure(R"(<text-layout title="W" x="0" y="0" w="300" h="60">)" + c.markup + "</text-layout>"),
                  c.expected);
    }
    // The parameter element lacks its attribute here; only the mention of "param" is required, not
    // the whole wording.
    EXPECT_THAT(BuildFailure(R"(<text-layout title="W" x="0" y="0" w="300" h="60"><content><param/></content></text-layout>)"),
                ::testing::HasSubstr("param"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
