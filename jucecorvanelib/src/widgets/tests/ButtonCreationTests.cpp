// "button" and "icon-button" elements built by the UI builder: the readers,
// the appliers and their errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/tests/ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::PngBytes;

// Each test writes its image files to a folder, builds one button from an XML snippet and inspects
// either the button or the error message.
class ButtonCreationTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        // The icon font under the name the look and feel's table gives it.
        std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::stringstream bytes;
        // Inserting the stream buffer copies the whole file in one step, and binary mode keeps the
        // bytes unchanged. If the font cannot be opened, nothing is inserted and the written file
        // is empty.
        bytes << font.rdbuf();
        Write("fonts/fontawesome-webfont.ttf", bytes.str());
    }

    std::string Png(const std::string& relative) { return Write(relative, PngBytes(juce::Colours::red, 8, 6)); }

    // Returns null if the build fails or if the element named B is not a Button. The attributes
    // are pasted into the XML as they are, so they must be well-formed. The caller does not own
    // the result.
    Button* BuildButton(const std::string& attributes, const std::string& tag = "button")
    {
        // The previous button is removed first, so that Find cannot return it. A pointer from an
        // earlier call must not be used after this.
        root.DeleteAllNamedChildren();
        if (!Build(Gui("<" + tag + " name=\"B\" title=\"B\" x=\"0\" y=\"0\" w=\"100\" h=\"30\" " + attributes + "/>")))
            return nullptr;
        return dynamic_cast<Button*>(Find("B"));
    }

    // Expects the build to fail, then returns the message for the caller to compare.
    std::string Failure(const std::string& attributes, const std::string& tag = "button")
    {
        EXPECT_EQ(BuildButton(attributes, tag), nullptr);
        return Message();
    }
};

// img-path is a prefix to which the state names are appended, so ".../play" gives "playOn.png".
// With no-hover-img the hover state falls back to the normal image. An image named explicitly wins
// over the prefix, while states not named, such as img-hover-off, still come from it.
TEST_F(ButtonCreationTest, ImagePathsNameTheStateImages)
{
    const std::string base = mFolder.Path() + "/b/play";
    for (const char* name : {"On.png", "Off.png"})
        Png(std::string("b/play") + name);
    Button* b = BuildButton("img-path=\"" + base + "\" no-hover-img=\"true\"");
    ASSERT_NE(b, nullptr) << Error();
    EXPECT_EQ(b->GetImageName("img-on"), base + "On.png");
    EXPECT_EQ(b->GetImageName("img-hover-on"), base + "On.png");

    const std::string x = Png("x.png");
    const std::string h = Png("h.png");
    for (const char* name : {"HoverOn.png", "HoverOff.png"})
        Png(std::string("b/play") + name);
    // Dropping the builder makes the second build start afresh, with nothing kept from the first.
    builder.reset();
    b = BuildButton("img-path=\"" + base + "\" img-on=\"" + x + "\" img-hover-on=\"" + h + "\"");
    ASSERT_NE(b, nullptr) << Error();
    EXPECT_EQ(b->GetImageName("img-on"), x);
    EXPECT_EQ(b->GetImageName("img-hover-on"), h);
    EXPECT_EQ(b->GetImageName("img-hover-off"), base + "HoverOff.png");
}

// Messages are compared in full, so any change in wording or spacing fails the test.
TEST_F(ButtonCreationTest, ReaderErrorsStopTheBuild)
{
    const std::string missing = mFolder.Path() + "/none.png";
    // The last case asks for "case.png" while only "Case.png" exists: a path that differs just in
    // letter case counts as not found.
    Png("Case.png");
    struct Case
    {
        std::string tag, attributes, message;
    };
    const Case cases[] = {
        {"button", "left-click-only=\"true\" right-click-only=\"1\"",
         "Does not support both left-click-only and right-click-only used together."},
        {"button", "hover-active-color=\"00FFFFFF\"",
         "Cannot use transparentwhite colour for attribute hover-active-color on component buttonas it is the "
         "default value"},
        {"icon-button", "icon-x=\"2\" vertical-icon=\"true\"",
         "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon."},
        {"icon-button", "icon-margin=\"2\" icon-margin-before=\"1\"",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {"button", "img-on=\"" + missing + "\"", "Can't find image for button B"},
        {"button", "img-on=\"" + mFolder.Path() + "/case.png\"", "Can't find image for button B"},
    };
    for (const Case& c : cases)
    {
        builder.reset();
        EXPECT_EQ(Failure(c.attributes, c.tag), c.message) << c.attributes;
    }
}

TEST_F(ButtonCreationTest, ARotationAbove360DegreesIsRefused)
{
    // rfind with position 0 matches only at the start of the string, so this is a prefix test and
    // the rest of the message is left open.
    EXPECT_EQ(Failure("icon-rotation=\"400\"", "icon-button").rfind("attribute icon-rotation too big: 400", 0), 0u)
        << Message();
}

// The defaults belong to the icon-button tag and apply only where the node is silent: the
// background is black until bg-color gives FF112233.
TEST_F(ButtonCreationTest, AnIconButtonHasItsDefaultLookUnlessTheNodeSaysOtherwise)
{
    Button* b = BuildButton("icon-text=\"A\" icon-rotation=\"90\"", "icon-button");
    ASSERT_NE(b, nullptr) << Error();
    EXPECT_EQ(GetAttribute(*b, "hover-color").ToColour(), juce::Colour(0x44FFFFFFu));
    EXPECT_EQ(b->GetBackground().GetInheritedColour(), juce::Colour(0xFF000000u));
    EXPECT_EQ(b->GetInheritedRoundedCorners(), 15);
    EXPECT_EQ(b->GetDisableColour(), juce::Colour(0x80FFFFFFu));
    EXPECT_EQ(b->GetIconAttributes().fontName, "fontawesome-webfont.ttf");
    // The attribute is in degrees and stored in radians: 90 becomes pi / 2, about 1.5707964.
    EXPECT_FLOAT_EQ(b->GetIconAttributes().rotation, 1.5707964f);
    EXPECT_TRUE(b->GetIconAttributes().enabled);

    builder.reset();
    b = BuildButton("icon-text=\"A\" bg-color=\"FF112233\"", "icon-button");
    ASSERT_NE(b, nullptr) << Error();
    EXPECT_EQ(b->GetBackground().GetInheritedColour(), juce::Colour(0xFF112233u));
}

// A monostable button is turned on by the press, so with the trigger on mouse down disabled
// neither the press nor the release changes its state.
TEST_F(ButtonCreationTest, AMonostableWithoutTriggerOnDownNeverTurnsOnByMouse)
{
    Button* b = BuildButton("monostable=\"true\" istrigonmousedown=\"false\"");
    ASSERT_NE(b, nullptr) << Error();
    SlotFunctionCall<void(int)>(*b, "DisplayHoverImage", 1);
    b->mouseDown(JuceCorvaneLib::Test::MouseOn(*b));
    EXPECT_FALSE(b->GetToggleState());
    b->mouseUp(JuceCorvaneLib::Test::MouseOn(*b));
    EXPECT_FALSE(b->GetToggleState());
}

TEST_F(ButtonCreationTest, SwitchesAndEffectStatesAreRead)
{
    Button* b = BuildButton("switch=\"1\"");
    ASSERT_NE(b, nullptr) << Error();
    // Only the switch itself is requested, so the width and both positions checked here are the
    // reader's defaults.
    const SwitchAttributes& s = b->GetSwitchAttributes();
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.width, 0.0f);
    EXPECT_EQ(s.position, 4);
    EXPECT_EQ(s.activePosition, 8);

    builder.reset();
    // GetToggleAttribute is called directly, without a build, so the builder it takes by reference
    // has to be created by hand.
    MakeBuilder();
    const XmlDocument document("<button fx1=\"drop-shadow\" fx3=\"drop-shadow\" fx1-on-state-on=\"0\"/>",
                               XmlParseMode::kDefault, "fx.xml");
    const ToggleAttributes a = Button::GetToggleAttribute(*document.Root(), *builder);
    // Effects are numbered from fx1 and reading stops at the first gap. As fx2 is absent, fx3 is
    // not read and one entry remains.
    ASSERT_EQ(a.effectStates.size(), 1u);
    // The pair is (off state, on state). fx1-on-state-on="0" clears the second flag, and the first
    // keeps its default of true.
    EXPECT_EQ(a.effectStates[0], std::make_pair(true, false));
}

// The inactive colours are taken from the drawable, so this must happen after bg-color and
// text-color have been applied. Captured any earlier, they would miss the blue background and
// green text expected here.
TEST_F(ButtonCreationTest, TheInactiveColoursComeFromTheDrawableAfterTheGenericAttributes)
{
    Button* b = BuildButton("text-color=\"FF00FF00\" bg-color=\"FF0000FF\" bg-active-color=\"FFFF0000\"");
    ASSERT_NE(b, nullptr) << Error();
    // The round trip is needed: switching on applies the active red, and only switching off again
    // shows which inactive colours were remembered.
    b->SetToggleState(true);
    b->SetToggleState(false);
    EXPECT_EQ(b->GetBackground().GetInheritedColour(), juce::Colour(0xFF0000FFu));
    EXPECT_EQ(b->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xFF00FF00u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
