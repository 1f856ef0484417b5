// The OpenGL walk's viewport arithmetic and skipping rules, against a render
// state that records what the walk asks of it (no OpenGL context needed).

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Stands in for the renderer: it has no shader program or context to offer, answers scale and root
// queries from public fields, and stores viewports and overlays in call order so that a test can
// compare whole sequences.
class RecordingState : public IOpenGLRenderState
{
public:
    float GetViewScale() const override { return scale; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }
    juce::OpenGLContext* GetOpenGLContext() override { return nullptr; }
    float GetDesktopScale() const override { return desktopScale; }
    juce::Component* GetRootView() const override { return root; }
    bool HasOpenGLContent() const override { return hasContent; }
    void SetHasOpenGLContent(bool on) override { hasContent = on; }
    void PushViewport(juce::Rectangle<int> viewport) override { viewports.push_back(viewport); }
    void DrawOverlay(int w, int h, juce::Colour colour) override
    {
        // Only the overlay's size is passed in, so the stored rectangle sits at 0, 0. The colour
        // field keeps just the latest call's value.
        overlays.push_back(juce::Rectangle<int>(w, h));
        overlayColour = colour;
    }

    float scale = 1.0f;
    float desktopScale = 1.0f;
    juce::Component* root = nullptr;
    bool hasContent = false;
    std::vector<juce::Rectangle<int>> viewports;
    std::vector<juce::Rectangle<int>> overlays;
    juce::Colour overlayColour;
};

// Marks itself as OpenGL-rendered while it is constructed, so the mark is in place before AddChild
// attaches it, and counts its render calls.
class GLWidget : public SmartComponent
{
public:
    explicit GLWidget(const std::string& name) : SmartComponent(name) { SetOpenGLRendered(true); }
    void RenderOpenGL() override { ++renders; }
    int renders = 0;
};

// Only the root is given the render state, so attaching comes last, once the child is joined to
// its parent. The returned pointer is the one passed in, which allows the casts in the test.
SmartComponent* AddChild(SmartComponent& parent, SmartComponent* child, juce::Rectangle<int> bounds)
{
    child->setBounds(bounds);
    parent.addAndMakeVisible(child);
    parent.AddNamedChild(child);
    child->AttachOpenGLContext();
    return child;
}

TEST(SmartComponentOpenGLTest, ViewportsCountRowsFromTheBottomOfTheView)
{
    RecordingState state;
    SmartComponent root("RootWindow");
    root.setSize(300, 200);
    state.root = &root;
    root.SetScaleSource(&state);
    SmartComponent* panel = AddChild(root, new SmartComponent("panel"), {10, 20, 100, 80});
    auto* knob = static_cast<GLWidget*>(AddChild(*panel, new GLWidget("knob"), {5, 5, 10, 10}));
    SmartComponent* hidden = AddChild(root, new GLWidget("hidden"), {0, 0, 5, 5});
    // Hidden only after attaching, so the render walk itself has to skip it.
    hidden->setVisible(false);
    panel->SetOpenGLOverlayColour(juce::Colour(0x80FF0000u));

    EXPECT_TRUE(state.HasOpenGLContent()) << "attaching an OpenGL widget marks the state";
    EXPECT_TRUE(root.HasOpenGLContent());

    root.RenderOpenGLHierarchy({});
    // OpenGL counts y from the bottom of the 200 high root. The panel ends at row 20 + 80 = 100,
    // giving y = 200 - 100 = 100. The knob starts at 20 + 5 = 25 and ends at 35, giving 165; its x
    // is 10 + 5 = 15. Neither the root nor the hidden widget pushes a viewport.
    EXPECT_EQ(state.viewports, (std::vector<juce::Rectangle<int>>{{10, 100, 100, 80}, {15, 165, 10, 10}}));
    EXPECT_EQ(knob->renders, 1);
    EXPECT_EQ(static_cast<GLWidget*>(hidden)->renders, 0);
    EXPECT_EQ(state.overlays, std::vector<juce::Rectangle<int>>{juce::Rectangle<int>(100, 80)});

    state.viewports.clear();
    // Refreshing the buffered image must leave the render count at 1; only the next walk raises it
    // to 2.
    panel->SetBufferToImage(true, false);
    root.RefreshBufferedImages();
    EXPECT_EQ(knob->renders, 1) << "the buffered image holds the software paint only: no OpenGL here";
    root.RenderOpenGLHierarchy({});
    EXPECT_EQ(knob->renders, 2) << "a buffered subtree's OpenGL layers are drawn by the render walk";
}

// Scaled children are multiplied by the view scale of 2, so 10 becomes 20 and 20 becomes 40.
// Desktop-scaled ones use half the desktop scale, 3 / 2 = 1.5, giving 15 and 30 although the
// parent doubled.
TEST(SmartComponentOpenGLTest, TheRenderStateScalesTheLayout)
{
    RecordingState state;
    state.scale = 2.0f;
    state.desktopScale = 3.0f;
    SmartComponent root("root");
    root.SetScaleSource(&state);
    root.setSize(100, 100);
    SmartComponent* scaled = AddChild(root, new SmartComponent("s"), {10, 10, 20, 20});
    // The modes are set after adding but before the root is resized, since that resize applies
    // them.
    scaled->SetPositionMode(SmartComponent::kScaled);
    SmartComponent* desktop = AddChild(root, new SmartComponent("d"), {10, 10, 20, 20});
    desktop->SetPositionMode(SmartComponent::kDesktopScaled);
    root.setSize(200, 200);
    EXPECT_EQ(scaled->getBounds(), juce::Rectangle<int>(20, 20, 40, 40));
    EXPECT_EQ(desktop->getBounds(), juce::Rectangle<int>(15, 15, 30, 30));
    EXPECT_FLOAT_EQ(scaled->GetScale(), 2.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
