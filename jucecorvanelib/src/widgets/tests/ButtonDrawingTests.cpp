// The button painted into images without a display, its hit test and its
// icon layout.

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;
using DeclarativeUI::Test::SetAttribute;
using DeclarativeUI::Test::SlotFunctionCall;

/** An installed typeface, so no font file is needed. */
std::string AnyFont()
{
    // Takes the first installed font, whichever it is, so the tests measure the glyphs they get
    // instead of assuming a width. The list must hold at least one font.
    return ZFont::GetInstance().GetSystemFonts().front();
}

bool IsClose(juce::Colour a, juce::Colour b, int tolerance = 8)
{
    // The channels widen to int before the subtraction, so a negative difference survives until
    // std::abs. The bound is strict: with the default tolerance of 8 a channel may differ by 7,
    // and a difference of 8 fails.
    return std::abs(a.getRed() - b.getRed()) < tolerance && std::abs(a.getGreen() - b.getGreen()) < tolerance
           && std::abs(a.getBlue() - b.getBlue()) < tolerance && std::abs(a.getAlpha() - b.getAlpha()) < tolerance;
}

/** A PNG of one colour, or with a given alpha per pixel. */
class ButtonImageTest : public ::testing::Test
{
protected:
    std::string Png(const std::string& name, juce::Colour colour, int w = 8, int h = 8)
    {
        return mFolder.WriteFile(name, PngBytes(colour, w, h));
    }
    std::string Svg(const std::string& name, const std::string& paths)
    {
        // The picture is 20 × 20, the size of the buttons that load it, so path coordinates can be
        // read directly as pixel positions in the painted image.
        return mFolder.WriteFile(name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)" + paths
                                           + "</svg>");
    }
    // A fixture member outlives the buttons, which are locals of each test body, so the image
    // files exist for as long as a button may read them.
    Corvane::Test::TempFolder mFolder;
};

TEST_F(ButtonImageTest, ADisabledImageIsTintedThroughItsAlphaAndTheOverlayAddsNothing)
{
    juce::Component parent;
    parent.setSize(20, 20);
    Button b("B", true);
    parent.addAndMakeVisible(b);
    b.setBounds(0, 0, 20, 20);
    ASSERT_TRUE(b.SetImage("img-disable", Png("d.png", juce::Colour(0xFF0000FFu)), true));
    b.SetDisableColour(juce::Colour(0x80FF0000u));
    // The button is disabled through its parent, because JUCE reports a component as disabled when
    // a parent is, and the disabled look has to follow that too.
    parent.setEnabled(false);
    // Half-transparent red (alpha 128) over opaque blue comes to about red 128, green 0, blue 127.
    // Painting the same blue again underneath leaves an opaque blue pixel unchanged, so it has no
    // part in the expected value.
    const juce::Colour pixel = PaintOf(b).getPixelAt(10, 10);
    // Blue, then blue again at the colour's opacity, then red at half alpha.
    EXPECT_TRUE(IsClose(pixel, juce::Colour(0xFF0000FFu).overlaidWith(juce::Colour(0x80FF0000u)), 12))
        << pixel.toDisplayString(true);
}

TEST_F(ButtonImageTest, AHoveredTransparentImageFillsTheWholeButtonUnlessAMouseButtonIsHeld)
{
    Button b("B", true);
    b.setSize(20, 20);
    ASSERT_TRUE(b.SetImage("img-off", Png("t.png", juce::Colour(0x00000000u)), true));
    ASSERT_TRUE(b.SetImage("img-hover-off", Png("t2.png", juce::Colour(0x00000000u)), true));
    SetAttribute(b, "hover-color", juce::Colour(0xFF00FF00u));
    SetAttribute(b, "alpha-hit-test", false);
    // The slot is called by name with 1 to enter the hover state, so no real pointer has to move
    // over the button.
    SlotFunctionCall<void(int)>(b, "DisplayHoverImage", 1);
    // The images are fully transparent, so a green pixel can come only from the hover tint. It is
    // read near the corner to show that the tint is not limited to the middle.
    EXPECT_TRUE(IsClose(PaintOf(b).getPixelAt(1, 1), juce::Colour(0xFF00FF00u)));

    Button held("H", true);
    held.setSize(20, 20);
    ASSERT_TRUE(held.SetImage("img-hover-on", Png("t3.png", juce::Colour(0x00000000u)), true));
    SetAttribute(held, "hover-color", juce::Colour(0xFF00FF00u));
    SlotFunctionCall<void(int)>(held, "DisplayHoverImage", 1);
    // The press comes after the hover state is set and is not released before painting, which is
    // the condition that must suppress the tint.
    held.mouseDown(MouseOn(held));
    // The hover drawable's background is the hover colour too; only the
    // image tint is tested: without a background colour nothing is drawn.
    held.GetHoverDrawable().GetBackground().ClearColour();
    // The only image loaded here belongs to the hovered on state, so the button has to be on for
    // that image to be the one painted.
    held.SetToggleState(true);
    EXPECT_EQ(PaintOf(held).getPixelAt(1, 1).getAlpha(), 0);
}

TEST_F(ButtonImageTest, SvgStateImagesAreDrawnInTheTextColourFromCopies)
{
    Button b("B", true);
    b.setSize(20, 20);
    const std::string black = Svg("black.svg", R"(<path d="M0 0 L20 0 L20 20 L0 20 Z" fill="#000000"/>)");
    ASSERT_TRUE(b.SetImage("img-off", black, true));
    b.SetTextColour(juce::Colour(0xFFFF0000u));
    EXPECT_TRUE(IsClose(PaintOf(b).getPixelAt(10, 10), juce::Colour(0xFFFF0000u)));

    Button two("T", true);
    two.setSize(20, 20);
    // The left half is black and the right half red, so one painted image shows both the part that
    // takes the text colour (x = 5) and the part that keeps its own (x = 15).
    const std::string mixed = Svg("mixed.svg", R"(<path d="M0 0 L10 0 L10 20 L0 20 Z" fill="#000000"/>)"
                                               R"(<path d="M10 0 L20 0 L20 20 L10 20 Z" fill="#FF0000"/>)");
    ASSERT_TRUE(two.SetImage("img-off", mixed, true));
    // Two colours in a row show that each recolouring starts from the original black. Had the
    // first pass replaced black with red in the source itself, the second would find no black left
    // and the left half would stay red instead of turning blue.
    for (const juce::uint32 colour : {0xFFFF0000u, 0xFF0000FFu})
    {
        two.SetTextColour(juce::Colour(colour));
        const juce::Image image = PaintOf(two);
        EXPECT_TRUE(IsClose(image.getPixelAt(5, 10), juce::Colour(colour)));
        EXPECT_TRUE(IsClose(image.getPixelAt(15, 10), juce::Colour(0xFFFF0000u)));
    }
    // The shared drawable still has its own colours.
    juce::Drawable* shared = CorvaneImageManager::GetInstance().GetDrawable(mixed);
    ASSERT_NE(shared, nullptr);
    juce::Image plain(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(plain);
    shared->drawWithin(g, {0.0f, 0.0f, 20.0f, 20.0f}, juce::RectanglePlacement::centred, 1.0f);
    // Drawn directly, the manager's drawable is still black on the left after both text colours,
    // so the button recoloured a copy and other users of the same file are unaffected.
    EXPECT_TRUE(IsClose(plain.getPixelAt(5, 10), juce::Colour(0xFF000000u)));
}

TEST(ButtonDrawingTest, TheIconGlowsOnlyWithTextGlow)
{
    // Paints the same icon with or without glow and counts the faint pixels, those with alpha 1 to
    // 39. A glow spreads many of them around the glyph, while a plain glyph has just those of its
    // smoothed edges.
    auto partlyTransparent = [](bool glow) {
        Button b("B", true);
        b.setSize(60, 30);
        b.SetTextColour(juce::Colour(0xFFFFFFFFu));
        b.GetTextDrawable().SetGlow(glow);
        IconAttributes icon;
        icon.enabled = true;
        icon.text = "I";
        icon.fontSize = 20.0f;
        icon.fontName = AnyFont();
        b.SetIconAttributes(icon);
        b.UpdateAfterChildrenLoading();
        // Background and hover colour are both made invisible, since a faint fill from either
        // would be counted as glow in the whole 60 × 30 area.
        b.GetBackground().ClearColour();
        SetAttribute(b, "hover-color", juce::Colour(0x00FFFFFFu));
        const juce::Image image = PaintOf(b);
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
            {
                const int alpha = image.getPixelAt(x, y).getAlpha();
                count += alpha > 0 && alpha < 40 ? 1 : 0;
            }
        return count;
    };
    // The glow follows a new colour (it is rendered once per look).
    {
        Button b("B", true);
        b.setSize(60, 30);
        b.SetTextColour(juce::Colour(0xFFFFFFFFu));
        b.GetTextDrawable().SetGlow(true);
        IconAttributes icon;
        icon.enabled = true;
        icon.text = "I";
        icon.fontSize = 20.0f;
        icon.fontName = AnyFont();
        b.SetIconAttributes(icon);
        b.UpdateAfterChildrenLoading();
        b.GetBackground().ClearColour();
        // This first paint renders the white glow. Without it there would be no earlier rendering
        // that could wrongly be used again after the colour changes.
        PaintOf(b);
        b.SetTextColour(juce::Colour(0xFFFF0000u));
        const juce::Image image = PaintOf(b);
        // White has full green and pure red has none, so a single pixel with green left in it
        // would come from the earlier white glow or text.
        int green = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x)
                green += image.getPixelAt(x, y).getGreen() > 0 ? 1 : 0;
        EXPECT_EQ(green, 0);
    }
    const int glow = partlyTransparent(true);
    const int plain = partlyTransparent(false);
    // The factor allows for smoothed edges and the constant keeps the check meaningful when there
    // are few: with 40 plain pixels the glow needs more than 170, and with none it still needs
    // more than 50.
    EXPECT_GT(glow, 3 * plain + 50) << plain;
}

TEST(ButtonDrawingTest, TheSwitchKnobSitsOnItsSide)
{
    struct Case
    {
        int position;
        // One point the knob must cover and one it must leave transparent. For position 4 the knob
        // spans 5 to 14 both ways, so (7, 7) is red and (32, 7) is empty; position 8 swaps the
        // two. Position 9 uses no margin, so (2, 2) is covered and (12, 2) is not.
        juce::Point<int> inside, outside;
    };
    // 40 × 20 button, 10 × 10 knob: margin 5.
    const Case cases[] = {{9, {2, 2}, {12, 2}}, {4, {7, 7}, {32, 7}}, {8, {32, 7}, {7, 7}}};
    for (const Case& c : cases)
    {
        Button b("B", true);
        b.setSize(40, 20);
        SwitchAttributes s;
        s.enabled = true;
        s.width = s.height = 10.0f;
        s.colour = juce::Colour(0xFFFF0000u);
        s.position = c.position;
        b.SetSwitchAttributes(s);
        const juce::Image image = PaintOf(b);
        EXPECT_TRUE(IsClose(image.getPixelAt(c.inside.x, c.inside.y), juce::Colour(0xFFFF0000u))) << c.position;
        EXPECT_EQ(image.getPixelAt(c.outside.x, c.outside.y).getAlpha(), 0) << c.position;
    }
    // With equal sides of 20, a last argument of 10, half the side, makes the knob a circle, and 9
    // falls short of it.
    EXPECT_TRUE(Button::IsCircularKnob(20.0f, 20.0f, 10.0f));
    EXPECT_FALSE(Button::IsCircularKnob(20.0f, 20.0f, 9.0f));
}

// -- Hit test ----------------------------------------------------------------------------

TEST(ButtonHitTest, OpaquePixelsAndBackgroundDecide)
{
    // The two alphas lie on either side of the 0.5 threshold: 127 / 255 is about 0.498 and misses,
    // 128 / 255 is about 0.502 and hits.
    for (const auto& [alpha, hit] : {std::pair{127, false}, std::pair{128, true}})
    {
        Corvane::Test::TempFolder folder;
        Button b("B", true);
        b.setSize(8, 8);
        const std::string file
            = folder.WriteFile("a.png", PngBytes(juce::Colour(static_cast<juce::uint8>(255), 0, 0,
                                                              static_cast<juce::uint8>(alpha)),
                                                 8, 8));
        ASSERT_TRUE(b.SetImage("img-off", file, true));
        SetAttribute(b, "alpha-hit-test-threshold", 0.5);
        EXPECT_EQ(b.hitTest(3, 3), hit) << alpha;
    }
    Button none("N", true);
    none.setSize(10, 10);
    // With neither image nor background there is no opaque pixel to hit. Turning the alpha test
    // off makes the same empty button clickable over its area.
    EXPECT_FALSE(none.hitTest(5, 5));
    SetAttribute(none, "alpha-hit-test", false);
    EXPECT_TRUE(none.hitTest(5, 5));
}

// -- Icon layout --------------------------------------------------------------------------

struct IconButton
{
    // Takes the attributes by value so that gaps can be filled in: an empty text becomes "I" and a
    // zero size 12, while enabled and the font are always set. The layout is read after
    // UpdateAfterChildrenLoading, so that call comes last.
    IconButton(int w, int h, const std::string& text, IconAttributes icon) : button("B", true)
    {
        button.setSize(w, h);
        button.SetText(text);
        icon.enabled = true;
        icon.fontName = AnyFont();
        icon.text = icon.text.empty() ? "I" : icon.text;
        icon.fontSize = icon.fontSize == 0.0f ? 12.0f : icon.fontSize;
        button.SetIconAttributes(icon);
        button.UpdateAfterChildrenLoading();
    }
    float GlyphWidth() const
    {
        // Measures with the font the button itself resolved, rounds up to whole pixels and divides
        // by the button's width: a glyph of 7.2 pixels on a 200 pixel button gives 8 / 200 = 0.04.
        const IconAttributes& icon = button.GetIconAttributes();
        return std::ceil(icon.font.getStringWidthFloat(juce::String(icon.text))) / button.getWidth();
    }
    Button button;
};

TEST(ButtonIconLayoutTest, IconBeforeTextLeavesEightPixelsBeforeTheText)
{
    IconButton b(200, 40, "Text", {});
    const float t = b.GlyphWidth();
    const IconAttributes& icon = b.button.GetIconAttributes();
    EXPECT_FLOAT_EQ(icon.x, 0.0f);
    // The icon's box is the glyph plus the smaller of 8 pixels and half the remaining width. With
    // a glyph fraction of 0.04 that is min(0.48, 0.04) + 0.04 = 0.08.
    EXPECT_NEAR(icon.width, std::min((1.0f - t) / 2.0f, 8.0f / 200.0f) + t, 1e-6);
    // Continuing that example, the box ends at 0.08 × 200 = 16 and the text starts 8 pixels
    // further on, at 24.
    EXPECT_NEAR(b.button.GetTextDrawable().GetDrawingBounds().getX(), icon.width * 200.0f + 8.0f, 1e-3);
}

TEST(ButtonIconLayoutTest, PixelMarginsBecomeFractionsAndSizesAreClamped)
{
    IconAttributes margins;
    margins.marginBefore = margins.marginAfter = 4.0f;
    margins.marginsRelative = false;
    IconButton b(100, 30, "Text", margins);
    // The 4 pixel margins are divided by the button's width of 100.
    EXPECT_FLOAT_EQ(b.button.GetIconAttributes().marginBefore, 0.04f);
    EXPECT_FLOAT_EQ(b.button.GetIconAttributes().marginAfter, 0.04f);

    // Sizes are held between 0.1 and 10000, so 20000 comes down to the upper limit and 0.001 goes
    // up to the lower one.
    for (const auto& [size, height] : {std::pair{20000.0f, 10000.0f}, std::pair{0.001f, 0.1f}})
    {
        IconButton c(100, 30, "", {});
        DeclarativeUI::Test::SetAttribute(c.button, "icon-fontsize", static_cast<double>(size));
        EXPECT_FLOAT_EQ(c.button.GetIconFont().getHeight(), height) << size;
    }
}

TEST(ButtonIconLayoutTest, AVerticalIconGoesBelowTheTextBeforeIt)
{
    IconAttributes vertical;
    vertical.vertical = true;
    vertical.textBeforeIcon = true;
    IconButton b(100, 50, "Text", vertical);
    // A fraction of the height: 0.45 × 50 puts the icon at 22.5 pixels, below the text, whose area
    // starts at 5.
    EXPECT_FLOAT_EQ(b.button.GetIconAttributes().y, 0.45f);
    EXPECT_FLOAT_EQ(b.button.GetTextDrawable().GetDrawingBounds().getY(), 5.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
