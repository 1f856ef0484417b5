// The window's title bar and close button, and the about panel's texts,
// built from GUI files.

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/panels/AboutPanel.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/panels/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/panels/ZWindow.h"
#include "jucecorvanelib/src/widgets/panels/tests/PanelTestSupport.h"

#include "basictools/version/Version.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::EventOn;
using DeclarativeUI::Test::SlotFunctionCall;

// Builds windows and about panels from small GUI snippets, then checks their geometry, texts and
// reaction to clicks. The two fixtures wrap a snippet in its panel tag, build it in a parent and
// return the typed panel, or null when the build fails, so tests look at the pointer before going
// on. Painting is checked by rendering a window to an image and searching it for coloured pixels,
// with a fixed scale supplied by a stub render state. Clicks are sent straight to the components'
// mouse handlers, so a panel has to be shown again after a click that closed it.
class ScaleOnly : public IOpenGLRenderState
{
public:
    explicit ScaleOnly(float scale) : mScale(scale) {}
    float GetViewScale() const override { return mScale; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }
    juce::OpenGLContext* GetOpenGLContext() override { return nullptr; }

private:
    float mScale;
};

/** The first column from the left holding a reddish pixel in the row band. */
int FirstRedColumn(const juce::Image& image, int top, int bottom)
{
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row; bottom
    // is exclusive. The thresholds let softened glyph edges count: red half blended over black,
    // about 128 red and 0 green, still passes, while white or grey fails on green.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = top; y < bottom; ++y)
            if (const juce::Colour c = image.getPixelAt(x, y); c.getRed() > 120 && c.getGreen() < 60)
                return x;
    // With no red at all the result is -1, which also fails the tests' lower bounds, so a title
    // that was not drawn cannot pass as well placed.
    return -1;
}

// Fixture for a 150 by 100 window titled W; the expected pixel values in its tests derive from
// that size.
class WindowTest : public PanelBuilderTest
{
protected:
    ZWindow* Window(const std::string& attributes, const std::string& children = {})
    {
        // The attributes are pasted into the tag as they are, so they must be well-formed XML with
        // escaped quotes. A failed build returns null here, before the lookup by title.
        if (!BuildInParent("<window title=\"W\" x=\"0\" y=\"0\" w=\"150\" h=\"100\" " + attributes + ">" + children +
                           "</window>"))
            return nullptr;
        return Get<ZWindow>("W");
    }
};

TEST_F(WindowTest, TheCloseButtonSitsAtTheRightEndOfTheTitleBarWithEqualMargins)
{
    // Pairs the attributes under test with the button bounds expected in the window's own
    // coordinates.
    struct Case
    {
        const char* attributes;
        juce::Rectangle<int> button;
    };
    // The margin is half of the bar height minus the button size, and is used both above and to
    // the right. With a 26 pixel bar and a 40 pixel button it is (26 - 40) / 2 = -7, so x = 150 +
    // 7 - 40 = 117 and the button overhangs the bar. With 30 and 20 it is 5, so x = 150 - 5 - 20 =
    // 125.
    const Case cases[] = {
        {"window-title=\"Hello\"", {150 - 33, -7, 40, 40}},
        {"window-title=\"Hello\" close-button-size=\"20\" title-height=\"30\"", {150 - 25, 5, 20, 20}},
    };
    for (const Case& c : cases)
    {
        ZWindow* window = Window(c.attributes);
        ASSERT_NE(window, nullptr) << c.attributes << ": " << Error();
        ASSERT_NE(window->GetCloseButton(), nullptr);
        EXPECT_EQ(window->GetCloseButton()->getBounds(), c.button) << c.attributes;
        EXPECT_EQ(window->GetCloseButton()->getName(), "W_Close");
        EXPECT_EQ(window->GetCloseButton()->GetText(), "\xEE\xA4\x85");
        // The button has to be reachable by name as well as through its getter, and both must lead
        // to the same object.
        EXPECT_EQ(window->FindChildRecursive("W_Close", false), window->GetCloseButton());
        EXPECT_EQ(window->GetFlags(), ZTopLevelComponent::kCenterOnOpening);
    }
    EXPECT_EQ(Window("window-title=\"T\"")->GetTitleBarHeight(), 26);
}

TEST_F(WindowTest, TheTitleBarKeepsItsRatioAndTheCloseButtonClosesOrIsHiddenBySlot)
{
    ZWindow* window = Window("window-title=\"Hello\" close-on-escape=\"1\"");
    ASSERT_NE(window, nullptr) << Error();
    EXPECT_TRUE(window->HasFlag(ZTopLevelComponent::kCloseOnEscape)) << "the toplevel attributes apply";
    // Doubling the window from 150 by 100 to 300 by 200 doubles the 26 pixel bar to 52: the height
    // is kept as a proportion, not as a pixel count.
    window->setSize(300, 200);
    EXPECT_EQ(window->GetTitleBarHeight(), 52);

    Button& close = *window->GetCloseButton();
    // The slot's argument reads as "close": 1 hides the button and 0 brings it back. It must be
    // visible again before the click below.
    SlotFunctionCall<void(int)>(*window, "CloseOrOpenCloseButton", 1);
    EXPECT_FALSE(close.isVisible());
    SlotFunctionCall<void(int)>(*window, "CloseOrOpenCloseButton", 0);
    EXPECT_TRUE(close.isVisible());

    window->Show();
    ASSERT_TRUE(window->isVisible());
    // No real pointer rests on the button, so the hover state is set by hand before the press and
    // release are sent.
    close.SetSimulatedHover(true);
    close.mouseDown(EventOn(close, 5, 5));
    close.mouseUp(EventOn(close, 5, 5));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, TheTitleStartsAtTheScaledInsetAndATransparentSeparatorDrawsNoLine)
{
    // Red text on a black bar makes the first red column the start of the title, and hiding the
    // close button keeps its glyph out of the search.
    ZWindow* window = Window("window-title=\"HHHH\" title-text-x=\"10\" title-text-color=\"#FFFF0000\" "
                             "title-bg-color=\"#FF000000\" title-separator-color=\"#00000000\" "
                             "show-close-button=\"0\"");
    ASSERT_NE(window, nullptr) << Error();
    ScaleOnly twice(2.0f);
    // The source is passed by address, so the stub has to live through the paint that follows.
    static_cast<ZDrawable&>(*window).SetScaleSource(&twice);
    juce::Image image = DeclarativeUI::Test::PaintOf(*window);
    const int first = FirstRedColumn(image, 0, window->GetTitleBarHeight());
    // The inset of 10 at scale 2 gives 20. The few columns of slack allow for the blank space a
    // font leaves before the first letter.
    EXPECT_GE(first, 20);
    EXPECT_LT(first, 24);
    // Samples the row just below the bar, halfway across the window. The check uses the same red
    // thresholds as the column search, so a line drawn in the title's colour would be caught.
    const juce::Colour under = image.getPixelAt(75, window->GetTitleBarHeight());
    EXPECT_FALSE(under.getRed() > 120 && under.getGreen() < 60) << "no separator";

    // This second window gets no scale source and no title inset, so the bar is 26 pixels high and
    // the text falls back to being centred.
    window = Window("window-title=\"HHHH\" title-text-color=\"#FFFF0000\" title-separator-color=\"#FF00FF00\" "
                    "show-close-button=\"0\"");
    ASSERT_NE(window, nullptr) << Error();
    image = DeclarativeUI::Test::PaintOf(*window);
    EXPECT_GT(FirstRedColumn(image, 0, 26), 40) << "centred";
    EXPECT_EQ(image.getPixelAt(75, 26), juce::Colour(0xFF00FF00u)) << "separator under the bar";
}

TEST_F(WindowTest, WithoutATitleTheBuildFails)
{
    // A missing title is a build error, not an empty title bar: no window is returned, and the
    // message names both the component and the attribute.
    EXPECT_EQ(Window(""), nullptr);
    EXPECT_NE(Message().find("W: Attribute (window-title) required not defined"), std::string::npos) << Message();
}

// Fixture for an about panel whose children are supplied by each test; the panel finds its special
// children by their titles.
class AboutTest : public PanelBuilderTest
{
protected:
    AboutPanel* About(const std::string& children)
    {
        if (!BuildInParent("<aboutpanel title=\"AboutPanel\" x=\"0\" y=\"0\" w=\"150\" h=\"100\">" + children +
                           "</aboutpanel>"))
            return nullptr;
        return Get<AboutPanel>("AboutPanel");
    }
};

TEST_F(AboutTest, EmptyNamedChildrenGetTheBuildTextsAndGivenTextsStay)
{
    // The Name child carries its own text and the other three are empty, so one build covers both
    // the filling in and the leaving alone.
    AboutPanel* panel = About("<smartcomponent title=\"AboutPanel_Version\" x=\"0\" y=\"0\" w=\"50\" h=\"10\"/>"
                              "<smartcomponent title=\"AboutPanel_Name\" x=\"0\" y=\"10\" w=\"50\" h=\"10\" "
                              "text=\"Mine\"/>"
                              "<smartcomponent title=\"AboutPanel_BuildArch\" x=\"0\" y=\"20\" w=\"50\" h=\"10\"/>"
                              "<smartcomponent title=\"AboutPanel_BuildTime\" x=\"0\" y=\"30\" w=\"50\" h=\"10\"/>");
    ASSERT_NE(panel, nullptr) << Error();
    EXPECT_EQ(panel->GetFlags(), AboutPanel::kDefaultFlags);
    EXPECT_EQ(Find("AboutPanel_Version")->GetText(), Version::kFullText);
    EXPECT_EQ(Find("AboutPanel_Name")->GetText(), "Mine");
    EXPECT_EQ(Find("AboutPanel_BuildArch")->GetText(), "(x86_64)");
    const std::string time = Find("AboutPanel_BuildTime")->GetText();
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(time.rfind(std::to_string(Version::kBuild) + "_", 0), 0u) << time;
    // The layout is build number, underscore, 11 characters of date, dash, 8 characters of time,
    // the lengths of the compiler's date and time macros. For a one-digit build number that is 1 +
    // 1 + 11 + 1 + 8 = 22 characters, with the dash at index 22 - 9 = 13. The assertion also keeps
    // the index on the next line in range.
    ASSERT_EQ(time.size(), std::to_string(Version::kBuild).size() + 1 + 11 + 1 + 8) << time;
    EXPECT_EQ(time[time.size() - 9], '-') << time;

    panel = About("<smartcomponent title=\"Other\" x=\"0\" y=\"0\" w=\"50\" h=\"10\"/>");
    EXPECT_NE(panel, nullptr) << "no named children is no error: " << Error();
}

TEST_F(AboutTest, TheBuilderOpensItAndAClickOnTheContentClosesIt)
{
    AboutPanel* panel = About("<smartcomponent title=\"AboutPanel_Content\" x=\"0\" y=\"0\" w=\"150\" h=\"100\">"
                              "<smartcomponent title=\"AboutPanel_ScrollableContent\" x=\"0\" y=\"0\" w=\"50\" "
                              "h=\"50\"/></smartcomponent>");
    ASSERT_NE(panel, nullptr) << Error();
    builder->OpenAboutBox();
    EXPECT_TRUE(panel->isVisible());
    // P is the parent the panel was built in. A full click on it must leave the panel open,
    // although the panel watches that component.
    SmartComponent& parent = *Find("P");
    parent.mouseDown(EventOn(parent));
    parent.mouseUp(EventOn(parent));
    EXPECT_TRUE(panel->isVisible()) << "the watched parent's clicks are not the panel's";
    // The press by itself closes the panel here; no release is sent.
    panel->GetTransparentPanel().mouseDown(EventOn(panel->GetTransparentPanel(), 150, 150));
    EXPECT_FALSE(panel->isVisible()) << "a click around it";
    builder->OpenAboutBox();
    SmartComponent& content = *Find("AboutPanel_Content");
    content.mouseDown(EventOn(content));
    content.mouseUp(EventOn(content));
    EXPECT_FALSE(panel->isVisible());

    builder->OpenAboutBox();
    // The scrollable child lies inside the content, so a click on it has to close the panel in its
    // own right.
    SmartComponent& scrollable = *Find("AboutPanel_ScrollableContent");
    scrollable.mouseDown(EventOn(scrollable));
    scrollable.mouseUp(EventOn(scrollable));
    EXPECT_FALSE(panel->isVisible());

    // Watched components deleted first are forgotten.
    content.DeleteAllNamedChildren();
    // The nested child goes first, then the content itself. Both references above dangle from here
    // on, so the rest of the test uses the panel alone. Opening it again shows that it no longer
    // depends on the deleted components.
    panel->DeleteNamedChild(&content);
    builder->OpenAboutBox();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_TRUE(panel->GetTopLevelParent() != nullptr);
}

TEST_F(PanelBuilderTest, TheBlurablePageAndTheAnimatedImageAreBuiltFromTheirTags)
{
    // Both tags are built in one parent, the image with nothing but a title and bounds, to show
    // that these are enough for the builder.
    ASSERT_TRUE(BuildInParent("<blurable-component title=\"B\" x=\"0\" y=\"0\" w=\"200\" h=\"100\">"
                              "<smartcomponent title=\"Inside\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                              "</blurable-component>"
                              "<glanimatedimage title=\"G\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"))
        << Error();
    auto* page = Get<BlurableComponent>("B");
    ASSERT_NE(page, nullptr);
    // Being rendered through OpenGL and having OpenGL content are separate answers: the page gives
    // yes to the first, while the second depends on its children, here one plain component.
    EXPECT_TRUE(page->IsOpenGLRendered());
    EXPECT_FALSE(page->HasOpenGLContent()) << "its children need no OpenGL paint";
    auto* animated = Get<GLAnimatedImage>("G");
    ASSERT_NE(animated, nullptr);
    EXPECT_TRUE(animated->IsOpenGLRendered());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
