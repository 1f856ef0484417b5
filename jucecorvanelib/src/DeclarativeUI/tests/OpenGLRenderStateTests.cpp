// The render state's arithmetic without a display: the paired viewport and
// clip stacks and the off-screen image that only grows.

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

TEST(OpenGLRenderStateStacks, ClipIsTheIntersectionWithTheClipBelow)
{
    OpenGLRenderState state;
    juce::Rectangle<int> outer(0, 0, 100, 100);
    state.PushScaledViewport(outer);
    juce::Rectangle<int> inner(50, 20, 100, 20);
    state.PushScaledViewport(inner);
    EXPECT_EQ(state.GetClipStack().back(), juce::Rectangle<int>(50, 20, 50, 20));

    juce::Rectangle<int> outside(150, 0, 20, 20);
    state.PushScaledViewport(outside);
    EXPECT_EQ(state.GetClipStack().back(), juce::Rectangle<int>(0, 0, 0, 0));
    EXPECT_EQ(state.GetViewportStack().back(), juce::Rectangle<int>(150, 0, 20, 20));
    EXPECT_FALSE(state.IsClipUsable());

    state.PopViewport();
    EXPECT_TRUE(state.IsClipUsable());
    EXPECT_EQ(state.GetViewportStack().size(), state.GetClipStack().size());
}

TEST(OpenGLRenderStateStacks, TouchingRectanglesGiveAnEmptyClipWithTheirEdge)
{
    OpenGLRenderState state;
    juce::Rectangle<int> first(0, 0, 100, 100);
    state.PushScaledViewport(first);
    juce::Rectangle<int> touching(100, 10, 20, 20);
    state.PushScaledViewport(touching);
    EXPECT_EQ(state.GetClipStack().back(), juce::Rectangle<int>(100, 10, 0, 20));
}

TEST(OpenGLRenderStateStacks, ScaledRectangleIsWrittenBackToWholePixels)
{
    OpenGLRenderState state;
    state.SetScale(1.5f);
    juce::Rectangle<int> rect(1, 1, 3, 3);
    state.PushScaledViewport(rect);
    EXPECT_EQ(rect, juce::Rectangle<int>(1, 1, 5, 5)); // (1.5, 1.5) to (6, 6), enlarged
    EXPECT_EQ(state.GetViewportStack().back(), rect);
}

// The size a read-back needs follows the scaled view and never shrinks; no
// memory is made for it before a read-back asks (an OpenGL editor whose
// widgets read nothing back holds no image as large as itself).
TEST(OpenGLRenderStateImage, TheReadBackSizeGrowsWithTheScaledViewAndNoImageIsMadeForIt)
{
    OpenGLRenderState state;
    SmartComponent view("view");
    state.SetView(&view);
    state.SetScale(1.5f);
    state.UpdateOffscreenImage();
    EXPECT_TRUE(state.GetOffscreenSize().isEmpty()) << "a view without size needs nothing";
    view.setBounds(0, 0, 100, 50);
    state.UpdateOffscreenImage();
    EXPECT_EQ(state.GetOffscreenSize(), juce::Rectangle<int>(150, 75));

    view.setBounds(0, 0, 40, 20);
    state.UpdateOffscreenImage();
    EXPECT_EQ(state.GetOffscreenSize(), juce::Rectangle<int>(150, 75));

    view.setBounds(0, 0, 40, 60);
    state.UpdateOffscreenImage();
    EXPECT_EQ(state.GetOffscreenSize(), juce::Rectangle<int>(150, 90));
    EXPECT_FALSE(state.GetOffscreenImage().isValid());
    EXPECT_EQ(state.GetOffscreenImageBytes(), 0u);

    state.SetActive(false);
    EXPECT_FALSE(state.GetOffscreenImage().isValid());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
