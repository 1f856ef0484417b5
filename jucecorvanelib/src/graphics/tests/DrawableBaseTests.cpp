// Style inheritance along the parent chain, scaled lengths, the set rule,
// bounds and the hexadecimal colour reader.

#include "jucecorvanelib/src/graphics/HexColour.h"
#include "jucecorvanelib/src/graphics/ZDrawable.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <map>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Goes through the attribute's getter, which gives the effective value: inherited from a parent
// where the drawable has none, and in scaled units for lengths.
AttributeValue Read(const ZDrawable& drawable, const std::string& name)
{
    return drawable.GetAttributesDescription().GetAttribute(name).getter(drawable);
}
// Goes through the attribute's setter, so it follows the same change and scaling rules as the
// direct setters.
void Write(ZDrawable& drawable, const std::string& name, const AttributeValue& value)
{
    drawable.GetAttributesDescription().GetAttribute(name).setter(drawable, value);
}

TEST(DrawableInheritanceTest, AnOrphanDrawableReadsEveryDefault)
{
    // Effective values, which differ from some declared defaults: no text
    // colour is transparent black, and an unset gradient is the default one
    // (size 0, top to bottom).
    const std::string gradientDirection = "0.000000,0.000000,0.000000,1.000000";
    // Builds the seven rows that the background, foreground and border parts have in common, with
    // the part's prefix put before each name.
    const auto partDefaults = [&](const std::string& p, juce::Colour colour) {
        return std::map<std::string, AttributeValue>{{p + "color", colour},
                                                     {p + "gradient", false},
                                                     {p + "gradient-size", 0.0},
                                                     {p + "gradient-type", 0},
                                                     {p + "mirror-gradient", false},
                                                     {p + "gradient-color", ""},
                                                     {p + "gradient-direction", gradientDirection}};
    };
    // The literal's type is part of the expectation: 0.0, 0 and false stand for different kinds of
    // value, so a new row needs the literal that matches its attribute.
    std::map<std::string, AttributeValue> expected{
        {"title", ""},
        {"border", false},
        {"border-style", 15},
        {"rounded-corners", 0},
        {"rounded-corners-size", 0.0},
        {"border-offset", 0.0},
        {"border-thickness", 0.0},
        {"border-dash-length", 0.0},
        {"text", ""},
        {"ellipsize", false},
        {"text-x", 0.0},
        {"text-y", 0.0},
        {"text-w", 0.0},
        {"text-h", 0.0},
        {"text-color", juce::Colour()},
        {"text-justify", 36},
        {"text-display", true},
        {"fitted-max-lines", 1000},
        {"fitted-horizontal-squeeze", 0.0},
        {"fontsize", 14.0},
        {"font", "<Sans-Serif>"},
        {"underline", false},
        {"uppercase", false},
        {"text-ellipsize", false},
        {"text-font", "<Sans-Serif>"},
        {"text-fontsize", 14.0},
        {"text-rotate", 0.0},
        {"text-rotate-style", 0},
        {"text-multiline", false},
        {"text-fitted", false},
        {"text-fitted-max-lines", 1000},
        {"text-fitted-max-amount", 0.0},
        {"text-auto-reduce-fontsize", false},
        {"text-uppercase", false},
        {"text-lowercase", false},
        {"text-titlecase", false},
        {"text-char-spacing", 0.0},
        {"text-glow", false},
        {"text-underline", false},
        {"text-flip-horizontally", false},
    };
    // Adds 3 x 7 = 21 rows to the 40 above, 61 in all. merge() keeps a row that is already there,
    // so a name listed twice would keep its first value.
    for (const auto& [p, colour] : {std::pair<std::string, juce::Colour>{"bg-", {}}, {"fg-", {}}, {"border-", {}}})
        expected.merge(partDefaults(p, colour));

    const ZDrawable drawable;
    const AttributesDescription& description = drawable.GetAttributesDescription();
    EXPECT_EQ(description.name, "drawable");
    for (const auto& [name, entry] : description.attributes)
    {
        const auto wanted = expected.find(name);
        if (wanted == expected.end())
        {
            // Reports the unknown name and goes on, since wanted must not be dereferenced at
            // end().
            ADD_FAILURE() << "no expectation for " << name;
            continue;
        }
        const AttributeValue value = entry.getter(drawable);
        EXPECT_TRUE(value.IsSameKind(wanted->second) && value == wanted->second)
            << name << " reads " << value.Describe() << ", expected " << wanted->second.Describe();
    }
    // The loop finds attributes without an expectation; the equal sizes then rule out expectations
    // without an attribute.
    EXPECT_EQ(description.attributes.size(), expected.size());
    EXPECT_EQ(description.Find("color"), nullptr) << "only the parts' prefixed colours";
}

TEST(DrawableInheritanceTest, LengthsScaleWithTheViewScaleOfTheDrawableThatHoldsThem)
{
    // Only the topmost drawable has a scale source. It is declared before the drawables that use
    // it and so outlives them.
    ScaleState twice(2.0f);
    XmlText xml(R"(<w border-thickness="3" rounded-corners-size="4"/>)");
    TableShared context;
    ZDrawable grandParent;
    grandParent.SetScaleSource(&twice);
    grandParent.InitFromXML(&xml.Root(), nullptr, context, "", false);
    ZDrawable parent;
    parent.SetParent(&grandParent);
    ZDrawable child;
    child.SetParent(&parent);

    // The XML value 3 is unscaled and is read as 3 x 2 = 6 from two levels down. The corner size
    // likewise gives 4 x 2 = 8.
    EXPECT_FLOAT_EQ(child.GetBorder().GetInheritedThickness(), 6.0f) << "the ancestor's scale, not the child's";
    EXPECT_FLOAT_EQ(child.GetInheritedRoundedCornersSize(), 8.0f);
    EXPECT_FLOAT_EQ(child.GetTextDrawable().GetInheritedFontSize(), 28.0f) << "14 at the top's scale";

    // Unlike the XML value, a value written through the setter is already scaled: 3 is divided by
    // 2, stored as 1.5 and read back as 3.
    Write(grandParent, "border-thickness", 3.0);
    EXPECT_FLOAT_EQ(Read(grandParent, "border-thickness").ToFloat(), 3.0f) << "written and read in scaled units";
    EXPECT_FLOAT_EQ(child.GetBorder().GetInheritedThickness(), 3.0f) << "stored as 1.5";
}

TEST(DrawableInheritanceTest, OnlyChangesAskTheNearestHandlerForARepaint)
{
    // The handlers are declared first, so they are still alive when the drawables that point to
    // them are destroyed.
    CountingHandler far;
    CountingHandler near;
    ZDrawable top;
    top.SetRepaintHandler(&far);
    ZDrawable middle;
    middle.SetParent(&top);
    ZDrawable drawable;
    drawable.SetParent(&middle);

    // The first call changes the offset from 0 to 2 and is reported once. Repeating the value,
    // directly or through the attribute, must not raise the count.
    drawable.SetBorderOffset(2.0f);
    EXPECT_EQ(far.count, 1) << "found two parents up";
    EXPECT_EQ(far.last, &drawable);
    drawable.SetBorderOffset(2.0f);
    Write(drawable, "border-offset", 2.0);
    EXPECT_EQ(far.count, 1) << "an unchanged value";

    // From here the search upwards stops at middle, so far keeps its count of 1.
    middle.SetRepaintHandler(&near);
    Write(drawable, "bg-color", juce::Colour(0xFF112233u));
    EXPECT_EQ(near.count, 1) << "the part asks the nearest handler";
    // The handler receives the part that changed, not the composite that holds it.
    EXPECT_EQ(near.last, &drawable.GetBackground());
    EXPECT_EQ(far.count, 1);

    ZDrawable alone;
    alone.SetRoundedCorners(3);
    EXPECT_EQ(alone.GetInheritedRoundedCorners(), 3) << "stored without any handler";
}

TEST(DrawableInheritanceTest, TitleAndTextPartValuesAreNotInheritedWhereTheyShouldNotBe)
{
    ZDrawable parent;
    parent.SetName("parent");
    parent.SetTextColour(juce::Colours::white);
    ZDrawable child;
    child.SetParent(&parent);
    EXPECT_EQ(Read(child, "title").ToString(), "") << "the name is the drawable's own";
    EXPECT_EQ(Read(child, "text-color").ToColour(), juce::Colours::white) << "the text part follows its parent";
    // Clearing the parent must also unlink the inner parts. If the text part kept its link, it
    // would still read white.
    child.SetParent(nullptr);
    EXPECT_EQ(Read(child, "text-color").ToColour(), juce::Colour()) << "unlinked parts";
}

TEST(DrawableBoundsTest, AbsoluteBoundsBecomeFractionsOfALaterReference)
{
    FilledDrawable drawable;
    drawable.SetBounds({10.0f, 20.0f, 0.0f, 30.0f});
    EXPECT_EQ(drawable.GetDrawingBounds(), juce::Rectangle<float>(10.0f, 20.0f, 0.0f, 30.0f)) << "no reference yet";

    // The bounds become fractions of 200 x 100: x 0.05, y 0.2, height 0.3, and the zero width
    // becomes 1.
    drawable.SetReferenceBounds({0.0f, 0.0f, 200.0f, 100.0f});
    EXPECT_TRUE(SameRect(drawable.GetDrawingBounds(), {10.0f, 20.0f, 200.0f, 30.0f}))
        << "a width of 0 is the full width";
    // The same fractions applied to 400 x 50 give 20, 10, 400 and 15. The reference's own origin
    // of (5, 5) is not added.
    drawable.SetReferenceBounds({5.0f, 5.0f, 400.0f, 50.0f});
    EXPECT_TRUE(SameRect(drawable.GetDrawingBounds(), {20.0f, 10.0f, 400.0f, 15.0f})) << "fractions";

    TableShared context;
    XmlText xml(R"(<w x="30"/>)");
    FilledDrawable onlyX;
    onlyX.InitBoundsFromXML(&xml.Root(), nullptr, context, "");
    // With no reference the missing width reads as 0 - 30 = -30, so a caller cannot count on a
    // positive width before a reference is set.
    EXPECT_EQ(onlyX.GetDrawingBounds(), juce::Rectangle<float>(30.0f, 0.0f, -30.0f, 0.0f));
    onlyX.SetReferenceBounds({0.0f, 0.0f, 200.0f, 100.0f});
    // The missing width and height become the full 200 and 100. The width is not cut by x, so the
    // right edge lies at 230, outside the reference.
    EXPECT_TRUE(SameRect(onlyX.GetDrawingBounds(), {30.0f, 0.0f, 200.0f, 100.0f}));

    FilledDrawable inherits;
    inherits.SetParent(&drawable);
    // This drawable has no bounds or reference of its own and so reads its parent's 20, 10, 400,
    // 15.
    EXPECT_EQ(inherits.GetDrawingBounds(), drawable.GetDrawingBounds()) << "reference and fractions inherited";
}

TEST(HexColourTest, ReadsAWholeHexadecimalNumberOfAtMost32Bits)
{
    // Short input is not padded: "12" becomes 0x00000012, with alpha 0. Nine digits exceed 32
    // bits, and spaces, trailing text or a sign make the whole string invalid, so "-1" does not
    // wrap round to 0xFFFFFFFF.
    const std::vector<std::pair<std::string, juce::uint32>> rows{
        {"ff00ff00", 0xFF00FF00u},  {"0x80FF0000", 0x80FF0000u}, {"12", 0x00000012u},
        {"xyz", 0x00FFFFFFu},       {"", 0x00FFFFFFu},           {"1FFFFFFFF", 0x00FFFFFFu},
        {"  0x80FF0000 tail", 0x00FFFFFFu}, {"ff00ff00 ", 0x00FFFFFFu}, {"-1", 0x00FFFFFFu}};
    for (const auto& [text, argb] : rows)
    {
        // A new sink for each row keeps one row's message from satisfying the next.
        Corvane::Test::CapturingLogSink log;
        EXPECT_EQ(ColourFromHexString(text).getARGB(), argb) << text;
        // What a colour slot turns junk into is said, not silent.
        EXPECT_EQ(log.Contains("is not a hexadecimal ARGB colour"), argb == 0x00FFFFFFu) << text;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
