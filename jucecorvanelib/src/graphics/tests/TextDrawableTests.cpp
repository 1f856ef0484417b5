// Text layout and drawing with a font of the test's own resources, and the
// font registry.

#include "jucecorvanelib/src/graphics/TextDrawable.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/TestFonts.h"

#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Spaces have glyphs of their own in the arrangement, so the result can be compared with the
// source text character by character.
std::string Characters(const juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (const juce::PositionedGlyph& glyph : glyphs)
        text += juce::String::charToString(glyph.getCharacter());
    return text.toStdString();
}

// Glyphs of one font on one line share their top, so each distinct top is a line. The cut to whole
// pixels lets tops of 20.1 and 20.4 count once; it needs a single font height and lines more than
// a pixel apart.
std::size_t CountLines(const juce::GlyphArrangement& glyphs)
{
    std::set<int> tops;
    for (const juce::PositionedGlyph& glyph : glyphs)
        tops.insert(static_cast<int>(glyph.getTop()));
    return tops.size();
}

class TextTest : public ::testing::Test
{
protected:
    // The registry hands out the font at height 14; the size set after it is the glyph height the
    // tests then expect.
    TextDrawable& Text(juce::Rectangle<float> area, float size)
    {
        mText.SetFont(mFonts.Font());
        mText.SetFontSize(size);
        mText.SetReferenceBounds(area);
        return mText;
    }

    // Declared before the drawable, so it is destroyed after it, and the font file and registry
    // outlive the text that uses them.
    TestFontFolder mFonts;
    TextDrawable mText;
};

TEST_F(TextTest, TextIsDrawnInItsColourInsideItsBoundsAndNotWithoutAColour)
{
    Text({0.0f, 0.0f, 100.0f, 50.0f}, 30.0f).SetText("Hi");
    // Neither the drawable nor a parent has a colour yet, and the text must then be left out, not
    // drawn in some default.
    Canvas uncoloured(100, 50);
    mText.Draw(uncoloured.g);
    EXPECT_TRUE(uncoloured.IsUntouched()) << "no text colour anywhere in the chain";

    mText.SetColour(juce::Colours::white);
    Canvas canvas(100, 50);
    mText.Draw(canvas.g);
    const juce::Rectangle<int> painted = canvas.PaintedArea();
    ASSERT_FALSE(painted.isEmpty());
    // Antialiasing can touch a pixel just outside the computed bounds, hence the margin of one.
    EXPECT_TRUE(mText.GetTextBounds("Hi", true).expanded(1.0f).toNearestInt().contains(painted));
    // At height 30 the strokes are wide enough to cover whole pixels, and at least one must have
    // the pure text colour, not a blend with the background.
    bool opaqueWhite = false;
    for (int y = painted.getY(); y < painted.getBottom(); ++y)
        for (int x = painted.getX(); x < painted.getRight(); ++x)
            opaqueWhite = opaqueWhite || canvas.At(x, y) == juce::Colours::white;
    EXPECT_TRUE(opaqueWhite);
    EXPECT_GT(painted.getWidth(), 10);
}

TEST_F(TextTest, AHorizontalOffsetMovesTheTextAreaAndIsInheritedAlongTheChain)
{
    Text({0.0f, 0.0f, 100.0f, 50.0f}, 30.0f).SetText("Hi");
    mText.SetColour(juce::Colours::white);
    // Taken before the offset is set, as the reference for the moved bounds and for the return to
    // zero at the end.
    const juce::Rectangle<float> centred = mText.GetTextBounds("Hi", true);
    Canvas before(100, 50);
    mText.Draw(before.g);

    // The child has no text, font, colour or bounds of its own, so all it measures and draws comes
    // from its parent.
    TextDrawable child;
    child.SetParent(&mText);
    mText.SetHorizontalOffset(-24.0f);
    EXPECT_EQ(mText.GetTextArea(), juce::Rectangle<float>(-24.0f, 0.0f, 100.0f, 50.0f));
    EXPECT_FLOAT_EQ(child.GetInheritedHorizontalOffset(), -24.0f);
    EXPECT_EQ(child.GetTextBounds("Hi", true), centred.translated(-24.0f, 0.0f));
    Canvas after(100, 50);
    child.Draw(after.g);
    // The offset is a whole number of pixels, so the glyphs are rasterised alike and the areas can
    // match exactly. The moved text must also stay inside the canvas, or clipping would shrink its
    // area.
    EXPECT_EQ(after.PaintedArea(), before.PaintedArea().translated(-24, 0));

    mText.SetHorizontalOffset(0.0f);
    EXPECT_EQ(child.GetTextBounds("Hi", true), centred);
}

TEST_F(TextTest, AutoReduceHalvesTheHeightOfATextTwiceAsWideAsItsArea)
{
    // The area is derived from the measured width, so the ratio is one half whatever the font's
    // metrics: a height of 20 must become 10.
    const float width = mFonts.Font().withHeight(20.0f).getStringWidthFloat("Hello");
    Text({0.0f, 0.0f, width / 2.0f, 40.0f}, 20.0f);
    juce::GlyphArrangement kept;
    mText.ArrangeGlyphs(kept, "Hello", false);
    EXPECT_FLOAT_EQ(kept.getGlyph(0).getBounds().getHeight(), 20.0f) << "off: the height stays";

    mText.SetAutoReduceFontSize(true);
    juce::GlyphArrangement reduced;
    mText.ArrangeGlyphs(reduced, "Hello", false);
    EXPECT_NEAR(reduced.getGlyph(0).getBounds().getHeight(), 10.0f, 1e-3f);
    EXPECT_NEAR(reduced.getBoundingBox(0, -1, true).getWidth(), width / 2.0f, 0.5f);
}

TEST_F(TextTest, AMultiLineTextThatOverflowsEndsItsLastLineWithAnEllipsisAtAWordBoundary)
{
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    const juce::Font font = mFonts.Font();
    // Two and a half line heights leave room for two whole lines, which is the count expected once
    // the text is cut.
    Text({0.0f, 0.0f, 110.0f, font.getHeight() * 2.5f}, font.getHeight());
    mText.SetLayoutMode(TextDrawable::kMultiLine);
    mText.SetJustification(juce::Justification::topLeft);

    juce::GlyphArrangement full;
    mText.ArrangeGlyphs(full, words, true);
    // With fewer lines nothing would overflow, and the ellipsis checks below would have nothing to
    // test.
    ASSERT_GE(CountLines(full), 3u) << "the text needs at least three lines";
    EXPECT_EQ(Characters(full), words) << "no ellipsis unless asked";

    mText.SetEllipsize(true);
    juce::GlyphArrangement cut;
    mText.ArrangeGlyphs(cut, words, true);
    const std::string shown = Characters(cut);
    // Keeps the subtraction of the three dots from wrapping below zero.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    const std::string kept = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(words.substr(0, kept.size()), kept);
    // Either side of the cut may hold the space: "alpha beta " and "alpha beta" both pass, while
    // "alpha bet" fails because an "a" follows.
    EXPECT_TRUE(kept.back() == ' ' || words[kept.size()] == ' ') << "cut inside a word: " << shown;
    EXPECT_EQ(CountLines(cut), 2u);
    EXPECT_LE(cut.getBoundingBox(0, -1, true).getRight(), 110.0f + 0.5f);
    EXPECT_GE(cut.getBoundingBox(0, -1, true).getY(), -0.5f) << "moved down into the area";
}

TEST_F(TextTest, FittedTextShrinksByTenthsWhileItHasTooManyLines)
{
    Text({0.0f, 0.0f, 200.0f, 100.0f}, 12.0f);
    mText.SetLayoutMode(TextDrawable::kFitted);
    mText.SetFittedMaxLines(2);
    juce::GlyphArrangement fits;
    // One line is within the limit of two, so the height must not change at all.
    mText.ArrangeGlyphs(fits, "One", true);
    EXPECT_FLOAT_EQ(fits.getGlyph(0).getBounds().getHeight(), 12.0f);

    // Line breaks of the text itself always give three lines: the height
    // goes down to 8 and stops there.
    juce::GlyphArrangement three;
    mText.ArrangeGlyphs(three, "One\nTwo\nThree", true);
    EXPECT_EQ(CountLines(three), 3u);
    // Forty steps of 0.1 lead from 12 to 8, but a tenth has no exact float value. The sum may end
    // just off 8 or take one more step to about 7.9, and the two bounds allow for both.
    const float height = three.getGlyph(0).getBounds().getHeight();
    EXPECT_LE(height, 8.0f);
    EXPECT_GT(height, 7.85f);
}

TEST_F(TextTest, FittedTextBreaksALongPathOnlyAfterItsSeparators)
{
    Text({0.0f, 0.0f, 90.0f, 80.0f}, 12.0f);
    mText.SetLayoutMode(TextDrawable::kFitted);
    mText.SetFittedMaxLines(5);
    const std::string text = "Kept as /home/someone/.local/share/Corvane/trellion_plugin/db.db3 now";
    juce::GlyphArrangement glyphs;
    mText.ArrangeGlyphs(glyphs, text, true);
    // Keyed by the top, so the loop below meets the lines from the top down.
    std::map<int, std::string> lines;
    for (const juce::PositionedGlyph& glyph : glyphs)
        lines[static_cast<int>(glyph.getTop())] += juce::String::charToString(glyph.getCharacter()).toStdString();
    ASSERT_GE(lines.size(), 2u) << Characters(glyphs);
    std::size_t at = 0;
    // Each line is looked up from the end of the one before, which keeps the order and prevents a
    // match on earlier text. A line starting at "db.db3" passes because "/" comes before it; one
    // starting at "plugin" would fail, as "_" does.
    for (const auto& [top, line] : lines)
    {
        const std::size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" is not a piece of the text";
        EXPECT_TRUE(found == 0 || text[found - 1] == ' ' || text[found - 1] == '/')
            << "a line starts inside a word: \"" << line << "\"";
        at = found + line.size();
    }
    EXPECT_EQ(at, text.size()) << "nothing is left out";
}

TEST_F(TextTest, RotationTurnsTheTextAQuarterTurnAboutTheCentre)
{
    // The area is square, so the text has the same room after a quarter turn.
    Text({0.0f, 0.0f, 80.0f, 80.0f}, 20.0f).SetText("Wide text");
    mText.SetColour(juce::Colours::white);
    Canvas flat(80, 80);
    mText.Draw(flat.g);
    EXPECT_GT(flat.PaintedArea().getWidth(), flat.PaintedArea().getHeight());

    TableShared context;
    XmlText xml(R"(<w text-rotate="90"/>)");
    // Only the rotation is its own; the text, font, colour and bounds are inherited. The 90
    // degrees of the attribute are kept as radians.
    TextDrawable rotated;
    rotated.SetParent(&mText);
    rotated.InitFromXML(&xml.Root(), nullptr, context, "", false);
    EXPECT_NEAR(rotated.GetInheritedRotation(), juce::MathConstants<float>::halfPi, 1e-5f);
    Canvas turned(80, 80);
    rotated.Draw(turned.g);
    EXPECT_GT(turned.PaintedArea().getHeight(), turned.PaintedArea().getWidth());
    // A turn about a corner would also make the text tall, but would move it away from the middle
    // at 40.
    EXPECT_NEAR(turned.PaintedArea().toFloat().getCentreX(), 40.0f, 3.0f);
}

TEST(TextCaseTest, CaseModesWorkByteByByte)
{
    // Title case also lowers the rest of each word, and a tab starts a new word as a space does.
    // The double space shows that white space is kept as it is.
    const std::vector<std::tuple<int, std::string, std::string>> rows{
        {TextDrawable::kAsWritten, "mIxed case", "mIxed case"},
        {TextDrawable::kUpperCase, "mIxed case 1", "MIXED CASE 1"},
        {TextDrawable::kLowerCase, "mIxed CASE", "mixed case"},
        {TextDrawable::kTitleCase, "mIxed  CASE\tthird", "Mixed  Case\tThird"}};
    for (const auto& [mode, text, expected] : rows)
        EXPECT_EQ(TextDrawable::ApplyCase(text, mode), expected) << mode;
}

TEST(FontRegistryTest, AFileFontIsReadOnceAndAMissingOneNamesTheFolder)
{
    TestFontFolder fonts;
    ZFont& registry = fonts.Registry();
    const juce::Font font = registry.GetFont(TestFontFolder::kFontName);
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
    // The name is found for a height other than the one the font was handed out with.
    EXPECT_EQ(registry.GetName(font.withHeight(30.0f)), TestFontFolder::kFontName);

    // With the file gone, the same typeface can only come from the registry's memory.
    std::filesystem::remove(fonts.FontPath());
    EXPECT_EQ(registry.GetFont(TestFontFolder::kFontName).getTypefacePtr(), font.getTypefacePtr())
        << "kept in memory";
    EXPECT_EQ(::Corvane::Test::MessageOf([&] { registry.GetFont("Nowhere.ttf"); }), "Font Nowhere.ttf not existing on folder fonts/");
    EXPECT_EQ(::Corvane::Test::MessageOf([&] { registry.GetFont("Nowhere.ttf"); }), "Font Nowhere.ttf not existing on folder fonts/")
        << "nothing remembered for a failed name";

    const std::string sans = juce::Font::getDefaultSansSerifFontName().toStdString();
    EXPECT_EQ(registry.GetName(registry.GetFont(sans)), sans) << "a toolkit name needs no file";
}

TEST(FontRegistryTest, BytesThatHoldNoFontGiveTheDefaultFontUnremembered)
{
    TestFontFolder fonts;
    std::filesystem::copy_file(TRELLION_TEST_FONT, fonts.FontsFolder() + "/Broken.ttf");
    // A hundred bytes are too few for a usable font, yet the file exists, so this takes another
    // path than the missing file above: a default font and no error.
    std::filesystem::resize_file(fonts.FontsFolder() + "/Broken.ttf", 100);
    const juce::Font font = fonts.Registry().GetFont("Broken.ttf");
    EXPECT_EQ(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    // The answer is the typeface's own name and not "Broken.ttf", so the failed file was not tied
    // to the default font.
    EXPECT_EQ(fonts.Registry().GetName(font), font.getTypefaceName().toStdString());
}

TEST(FontRegistryTest, TheTextFontAttributeGoesThroughTheProcessRegistry)
{
    TestFontFolder fonts;
    // The attribute does not use the registry of this test's folder, so the folder must be made
    // known to the process-wide resources before the element is read.
    Resources::GetInstance().AddNewResourcesPath(fonts.FontsFolder() + "/..");
    TableShared context;
    XmlText xml(std::string("<w font=\"") + TestFontFolder::kFontName + "\" fontsize=\"18\"/>");
    ZDrawable drawable;
    drawable.InitFromXML(&xml.Root(), nullptr, context, "", false);
    const AttributesDescription& description = drawable.GetAttributesDescription();
    // Both attribute names read the same font, though only "font" was written in the element.
    EXPECT_EQ(description.GetAttribute("font").getter(drawable).ToString(), TestFontFolder::kFontName);
    EXPECT_EQ(description.GetAttribute("text-font").getter(drawable).ToString(), TestFontFolder::kFontName);
    EXPECT_FLOAT_EQ(drawable.GetTextDrawable().GetFont().getHeight(), 18.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
