// The resize corners: limits and aspect ratio while dragging, the snap to
// the nearest declared resolution, the resizers' added width, following the
// parent, and the screen room from injected display areas.
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/widgets/WindowResizerButton.h"
#include "jucecorvanelib/src/widgets/editors/ResizableCornerComponent.h"
#include "jucecorvanelib/src/widgets/editors/ScaleCornerComponent.h"
#include "jucecorvanelib/src/widgets/editors/tests/EditorTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using Areas = std::vector<juce::Rectangle<int>>;

// The lambda holds its own copy of the areas, so it can outlive the temporary list a test passes
// in.
CornerSizeLimits::DisplayAreas Displays(Areas areas)
{
    return [areas] { return areas; };
}

/** Records the resolutions asked for instead of rebuilding the GUI. */
class ResolutionBuilder : public DeclarativeUI::Test::RecordingBuilder
{
public:
    using RecordingBuilder::RecordingBuilder;
    void SetResolution(const std::string& name) override { chosen.push_back(name); }
    std::vector<std::string> chosen;
};

/** Presses the corner, drags it by (dx, dy) from there, optionally releases. */
template <typename Corner>
void DragBy(Corner& corner, float dx, float dy, bool release = false)
{
    // The press point is arbitrary. What counts is the distance from it, because each event
    // carries both the current position and the press position.
    const float x = 5.0f;
    const float y = 5.0f;
    corner.mouseDown(MouseOn(corner, x, y, x, y));
    corner.mouseDrag(MouseOn(corner, x + dx, y + dy, x, y));
    // Without a release the corner stays in its drag, which lets a test look at the state before
    // the snap.
    if (release)
        corner.mouseUp(MouseOn(corner, x + dx, y + dy, x, y));
}

// Puts a 1000 by 600 view with a 20 by 20 corner at its bottom right next to three resolutions of
// the same 5:3 ratio. The builder only records the resolution chosen, so the view keeps the size
// the corner itself gave it.
class ScaleCornerTest : public EditorBuilderTest
{
protected:
    void SetUp() override
    {
        EditorBuilderTest::SetUp();
        resolutions = std::make_unique<ResolutionBuilder>(&presetManager, &midi, &root, 0, generator);
        resolutions->GetContext().resolutions = {{"50%", "", 500, 300}, {"75%", "", 750, 450}, {"100%", "", 1000, 600}};
        view.setBounds(0, 0, 1000, 600);
        corner = std::make_unique<ScaleCornerComponent>("SC", resolutions.get(), 0.5f, std::vector<std::string>{});
        view.addAndMakeVisible(*corner);
        corner->setBounds(980, 580, 20, 20);
        // Called once the corner has its parent and both have their bounds.
        corner->UpdateAfterChildrenLoading();
        // A fixed display area makes the limits independent of the screen the tests run on.
        corner->SetDisplayAreas(Displays({{0, 0, 1920, 1080}}));
    }
    void TearDown() override
    {
        // The corner was given a raw pointer to the builder, and the builder pointers to the
        // fixture's members, so they go in this order, before the base fixture is torn down.
        corner.reset();
        resolutions.reset();
        EditorBuilderTest::TearDown();
    }

    DeclarativeUI::ViewComp view{"V"};
    std::unique_ptr<ResolutionBuilder> resolutions;
    std::unique_ptr<ScaleCornerComponent> corner;
};

TEST_F(ScaleCornerTest, DragKeepsTheRatioBetweenMinimumScaleAndFullHeight)
{
    // The last two rows show which side leads. For (-250, -100) the width alone gives 750 by 450
    // and the height alone 833 by 500; for (-100, -300) the width gives 900 by 540 and the height
    // 500 by 300. In both the larger size is expected.
    const std::vector<std::tuple<float, float, int, int>> cases = {
        {-800.0f, -800.0f, 500, 300}, // stops at half size
        {500.0f, 0.0f, 1000, 600},    // never above full height
        {-250.0f, -100.0f, 833, 500}, // the height leads a mostly vertical drag
        {-100.0f, -300.0f, 900, 540}, // the width leads a mostly horizontal one
    };
    for (const auto& [dx, dy, w, h] : cases)
    {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        // Each case starts from the full size again, since the drag before it changed the view.
        view.setBounds(0, 0, 1000, 600);
        DragBy(*corner, dx, dy);
        EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, w, h));
    }
}

TEST_F(ScaleCornerTest, ScreenBottomLimitsTheHeight)
{
    // The view starts at the top of a display 400 high, so 400 is all the height there is. The
    // width follows at 5:3: 400 * 1000 / 600 = 666.7, rounded to 667.
    corner->SetDisplayAreas(Displays({{0, 0, 1920, 400}}));
    DragBy(*corner, 300, 300);
    EXPECT_EQ(view.getHeight(), 400);
    EXPECT_EQ(view.getWidth(), 667);
}

TEST_F(ScaleCornerTest, ReleaseSnapsToTheNearestResolutionAndResumesRendering)
{
    DragBy(*corner, -250, -150);
    EXPECT_FALSE(view.IsRenderingFrames()) << "frames stop while dragging";
    // The release is at 5 - 250 and 5 - 150, the same offset as the drag, so the size is 750 by
    // 450 and matches "75%" exactly.
    corner->mouseUp(MouseOn(*corner, -245, -145, 5, 5));
    EXPECT_TRUE(view.IsRenderingFrames());
    EXPECT_EQ(resolutions->chosen, std::vector<std::string>{"75%"});
    EXPECT_EQ(view.getWidth(), 740) << "nudged by -10 unless the first resolution is chosen";

    view.setBounds(0, 0, 1000, 600);
    // The drag alone leads to 520 by 312, since 520 * 0.6 = 312. That is nearest to "50%", the
    // first resolution, so the nudge goes the other way.
    DragBy(*corner, -480, -300, true);
    EXPECT_EQ(resolutions->chosen.back(), "50%");
    EXPECT_EQ(view.getWidth(), 536) << "nudged up, the ratio kept";
}

TEST_F(ScaleCornerTest, FollowsTheParentsBottomRightCorner)
{
    // No mouse event is involved: the change of the parent's size alone moves the corner to 640 -
    // 20 and 400 - 20.
    view.setSize(640, 400);
    EXPECT_EQ(corner->getBounds(), juce::Rectangle<int>(620, 380, 20, 20));
}

class CornerBuildTest : public EditorBuilderTest
{
};

TEST_F(CornerBuildTest, ResizersThatAreOnWidenTheReferenceWidth)
{
    // The list names a resizer that gets switched on, one that stays off and one that does not
    // exist. The last two must add nothing and must not stop the build.
    ASSERT_TRUE(BuildGui("<windowresizerbutton title=\"WR\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" width-resize=\"200\"/>"
                         "<windowresizerbutton title=\"Off\" x=\"20\" y=\"0\" w=\"20\" h=\"20\" width-resize=\"50\"/>"
                         "<scalecornercomponent title=\"SC\" x=\"780\" y=\"380\" w=\"20\" h=\"20\" "
                         "resizers=\"WR,Off,Nobody\" min-scale=\"0.5\"/>"))
        << Error();
    auto* corner = Find<ScaleCornerComponent>("SC");
    ASSERT_NE(corner, nullptr);
    EXPECT_FLOAT_EQ(corner->GetInitialParentWidth(), 800.0f);
    EXPECT_FLOAT_EQ(corner->GetReferenceWidth(), 800.0f);
    // The qualified call goes straight to the Button version, so nothing WindowResizerButton
    // defines under that name runs. The reference width then becomes 800 + 200, which shows that
    // it follows the current toggle state.
    Find<WindowResizerButton>("WR")->Button::SetToggleState(true);
    EXPECT_FLOAT_EQ(corner->GetReferenceWidth(), 1000.0f);
}

TEST_F(CornerBuildTest, ResizableCornerReadsModeAndLimits)
{
    ASSERT_TRUE(BuildGui("<resizablecornercomponent title=\"RC\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" mode=\"uniform\" "
                         "attached_comp=\"Panel\" resize-min-width=\"100.7\" resize-min-height=\"PH/4\"/>"))
        << Error();
    const auto* corner = Find<ResizableCornerComponent>("RC");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetSettings().mode, ResizableCornerComponent::Mode::Uniform);
    EXPECT_EQ(corner->GetSettings().attachedComponent, "Panel");
    // "100.7" loses its fraction, and "PH/4" is worked out as an expression, giving 100. The
    // maximum height is not in the markup and stays unlimited.
    EXPECT_EQ(corner->GetSettings().minWidth, 100);
    EXPECT_EQ(corner->GetSettings().minHeight, 100);
    EXPECT_EQ(corner->GetSettings().maxHeight, CornerSizeLimits::kUnlimited);
}

TEST(ResizableCornerTest, ModesChangeOnlyTheirSides)
{
    using Mode = ResizableCornerComponent::Mode;
    // All modes get the same drag of (100, 50) on a 400 by 200 parent. Uniform and Free agree
    // because that drag already has the parent's 2:1 ratio; the next test pulls them apart.
    const std::vector<std::tuple<Mode, int, int>> cases = {
        {Mode::Horizontal, 500, 200},
        {Mode::Vertical, 400, 250},
        {Mode::Uniform, 500, 250},
        {Mode::Free, 500, 250},
    };
    for (const auto& [mode, w, h] : cases)
    {
        SCOPED_TRACE(static_cast<int>(mode));
        DeclarativeUI::SmartComponent parent("P");
        parent.setBounds(0, 0, 400, 200);
        ResizableCornerComponent::Settings settings;
        settings.mode = mode;
        ResizableCornerComponent corner("RC", settings);
        parent.addAndMakeVisible(corner);
        corner.setBounds(390, 190, 10, 10);
        corner.UpdateAfterChildrenLoading();
        corner.SetDisplayAreas(Displays({{0, 0, 1920, 1080}}));
        DragBy(corner, 100, 50, true);
        EXPECT_EQ(parent.getWidth(), w);
        EXPECT_EQ(parent.getHeight(), h);
        EXPECT_EQ(corner.getBounds().getBottomRight(), juce::Point<int>(w, h)) << "the corner follows";
        parent.removeChildComponent(&corner);
    }
}

TEST(ResizableCornerTest, UniformKeepsTwoToOneAgainstTheLimits)
{
    DeclarativeUI::SmartComponent parent("P");
    parent.setBounds(0, 0, 400, 200);
    ResizableCornerComponent::Settings settings;
    settings.mode = ResizableCornerComponent::Mode::Uniform;
    settings.minHeight = 150;
    settings.maxHeight = 300;
    ResizableCornerComponent corner("RC", settings);
    parent.addAndMakeVisible(corner);
    corner.UpdateAfterChildrenLoading();
    corner.SetDisplayAreas(Displays({{0, 0, 1920, 1080}}));
    // The width alone would lead to 800 by 400. The height stops at its maximum of 300, and the
    // width falls back to 600 to keep 2:1.
    DragBy(corner, 400, 10);
    EXPECT_EQ(parent.getBounds().getWidth(), 600);
    EXPECT_EQ(parent.getBounds().getHeight(), 300);
    // Starts from the 600 by 300 left by the first drag and lands exactly on the minimum height of
    // 150.
    DragBy(corner, -300, -150);
    EXPECT_EQ(parent.getBounds().getWidth(), 300);
    EXPECT_EQ(parent.getBounds().getHeight(), 150);
    parent.removeChildComponent(&corner);
}

TEST(CornerSizeLimitsTest, AvailableHeightSpansTheUnionOfTheDisplays)
{
    // The second argument is the top edge to measure from. Without displays there is no room at
    // all; two displays stacked vertically count as one area, 2160 - 100 = 2060.
    EXPECT_EQ(CornerSizeLimits::AvailableHeight({}, 100), 0);
    EXPECT_EQ(CornerSizeLimits::AvailableHeight({{0, 0, 1920, 1080}}, 100), 980);
    EXPECT_EQ(CornerSizeLimits::AvailableHeight({{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}, 100), 2060);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
